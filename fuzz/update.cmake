# The update service's reply and the download name taken from the address it offers.
velmora_add_fuzzer(update_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/update/UpdateReplyFuzzer.cpp LIBS velmora_update)
