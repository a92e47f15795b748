# A full cache build of one hour at 100 Hz, against one plain pass over the samples.
velmora_add_benchmark(analysis SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisBenchmark.cpp
  LIBS velmora_analysis velmora_data)
if(TARGET bench_analysis)
  # The session fake of the tests is header-only.
  target_include_directories(bench_analysis PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
