# The help archive reader and the two topic-text readers (RTF and the styled-run record).
velmora_add_fuzzer(help_archive SOURCES ${CMAKE_CURRENT_LIST_DIR}/help/HelpArchiveFuzzer.cpp LIBS velmora_help)
