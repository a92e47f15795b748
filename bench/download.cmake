velmora_add_benchmark(download SOURCES ${CMAKE_CURRENT_LIST_DIR}/download/DownloadBench.cpp
  LIBS velmora_download velmora_fixtures)
