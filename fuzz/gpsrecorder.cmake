# The live GPS receiver: received chunks cut into lines and interpreted as the GPS Status window does.
velmora_add_fuzzer(gpsrecorder_live SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpsrecorder/LiveReceiverFuzz.cpp LIBS velmora_gpsrecorder)
