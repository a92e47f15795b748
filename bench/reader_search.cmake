velmora_add_benchmark(reader_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderSearchBench.cpp LIBS velmora_app velmora_import)
