# The session window with three sessions of one hour at 100 Hz: one replay step and one live-resize step,
# each against a 16.7 ms frame, and the window's peak memory.
velmora_add_benchmark(window SOURCES ${CMAKE_CURRENT_LIST_DIR}/window/SessionWindowBench.cpp
  LIBS velmora_window velmora_app)
if(TARGET bench_window)
  # The session fake of the tests is header-only.
  target_include_directories(bench_window PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
