# The strip chart's redraw and the g-g plot's playback step with three sessions of an hour at 100 Hz.
velmora_add_benchmark(charts SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartsBenchmark.cpp
  LIBS velmora_charts velmora_analysis velmora_data)
if(TARGET bench_charts)
  # The session fake of the tests is header-only; the chart owner is the picture tool's.
  target_include_directories(bench_charts PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools/chartshot)
endif()
