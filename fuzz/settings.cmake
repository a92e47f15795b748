velmora_add_fuzzer(settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings.cpp LIBS velmora_core)
