velmora_add_benchmark(import SOURCES ${CMAKE_CURRENT_LIST_DIR}/import/DelimitedImportBench.cpp LIBS velmora_import)
