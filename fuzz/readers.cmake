# One target per device reader; each feeds the input to its reader's test and, when
# recognised, its load.
foreach(reader gtp_export grr edelbrock traqmate gtac)
  velmora_add_fuzzer(readers_${reader} SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderFuzzer.cpp LIBS velmora_readers)
  target_compile_definitions(fuzz_readers_${reader} PRIVATE VELMORA_FUZZ_READER_${reader})
endforeach()
