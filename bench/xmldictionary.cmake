velmora_add_benchmark(xmldictionary SOURCES ${CMAKE_CURRENT_LIST_DIR}/xmldictionary.cpp LIBS velmora_core)
