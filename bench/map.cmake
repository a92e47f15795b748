# The track map of an hour at 100 Hz in a session window shown at 1596 x 950 and maximised on a 1600 x 1000
# screen: a full repaint at 100 % and 800 %, a minute of playback at 800 %, a scroll step, a hover search.
velmora_add_benchmark(map SOURCES ${CMAKE_CURRENT_LIST_DIR}/MapBenchmark.cpp
  LIBS velmora_window velmora_map velmora_app)
if(TARGET bench_map)
  # The generated tracks and the temporary home of the tests are header-only.
  target_include_directories(bench_map PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
