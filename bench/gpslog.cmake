velmora_add_benchmark(gpslog SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpslog/NMEALogBench.cpp LIBS velmora_app velmora_gpslog)
