# The track map of an hour at 100 Hz in a session window: a repaint at 100 % and 800 %,
# one replay step, one hover search.
velmora_add_benchmark(map SOURCES ${CMAKE_CURRENT_LIST_DIR}/MapBenchmark.cpp
  LIBS velmora_window velmora_map velmora_app)
if(TARGET bench_map)
  # The generated tracks and the temporary home of the tests are header-only.
  target_include_directories(bench_map PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
