velmora_add_benchmark(readers SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReadersBench.cpp
  LIBS velmora_readers velmora_fixtures)
