# The whole open of an hour-long 100 Hz device file, launch to painted session window, beside reading its bytes:
# bench_open launches open_session_probe (the program's start-up with one document) once per iteration. The
# probe runs beside the program, where the pictures are.
velmora_add_benchmark(open SOURCES ${CMAKE_CURRENT_LIST_DIR}/open/WholeOpenBench.cpp LIBS velmora_fixtures)
if(TARGET bench_open AND TARGET velmora_window AND TARGET velmora_prefs)
  add_executable(open_session_probe ${CMAKE_CURRENT_LIST_DIR}/open/OpenProbe.cpp)
  target_link_libraries(open_session_probe PRIVATE velmora_window velmora_prefs velmora_app velmora_gpslog
                        velmora_import velmora_readers)
  set_target_properties(open_session_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMORA_RUNTIME_DIR})
  add_dependencies(open_session_probe velmora_resources)
  add_dependencies(bench_open open_session_probe)
  target_compile_definitions(bench_open PRIVATE OPEN_SESSION_PROBE="$<TARGET_FILE:open_session_probe>")
endif()
