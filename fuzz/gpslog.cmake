velmora_add_fuzzer(nmea_sentence SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpslog/NMEASentenceFuzz.cpp LIBS velmora_gpslog)
velmora_add_fuzzer(recorded_gps SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpslog/RecordedGpsFuzz.cpp LIBS velmora_gpslog)
