# Line splitting of the text file reader, and the byte queue of the serial download.
velmora_add_fuzzer(filetext_lines SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/FileTextLinesFuzzer.cpp LIBS velmora_core)
velmora_add_fuzzer(buffer SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/BufferFuzzer.cpp LIBS velmora_core)
