# The closing steps of a session load (auto-crop, maxima, beacons) over one hour at 100 Hz.
velmora_add_benchmark(data SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/LoadClosingBench.cpp LIBS velmora_data)
if(TARGET bench_data)
  target_include_directories(bench_data PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
