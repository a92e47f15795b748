# The G-Tech Pro RR block exchange: whatever arrives on the port, cut into reads as the input says.
velmora_add_fuzzer(download_exchange SOURCES ${CMAKE_CURRENT_LIST_DIR}/download/ExchangeFuzzer.cpp
  LIBS velmora_download)
