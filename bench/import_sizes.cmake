velmora_add_benchmark(import_sizes SOURCES ${CMAKE_CURRENT_LIST_DIR}/import/ImportSizesBench.cpp LIBS velmora_import)
