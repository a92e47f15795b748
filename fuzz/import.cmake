velmora_add_fuzzer(import_delimited SOURCES ${CMAKE_CURRENT_LIST_DIR}/import/DelimitedImportFuzz.cpp LIBS velmora_import)
