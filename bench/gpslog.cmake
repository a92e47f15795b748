# Opening generated NMEA logs: each first open runs in nmea_open_probe, a process of its own, as a user's does.
velmora_add_benchmark(gpslog SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpslog/NMEALogBench.cpp LIBS velmora_app velmora_gpslog)
if(TARGET bench_gpslog)
  add_executable(nmea_open_probe ${CMAKE_CURRENT_LIST_DIR}/gpslog/NMEAOpenProbe.cpp)
  target_link_libraries(nmea_open_probe PRIVATE velmora_app velmora_gpslog benchmark::benchmark)
  add_dependencies(bench_gpslog nmea_open_probe)
  target_compile_definitions(bench_gpslog PRIVATE NMEA_OPEN_PROBE="$<TARGET_FILE:nmea_open_probe>")
endif()
