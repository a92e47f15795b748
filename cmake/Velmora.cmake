# Helpers that keep every subsystem's build file to a line or two.

set(VELMORA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# velmora_add_library(<name> [GUI] [RECURSE] [DEPS <targets>...])
# A static library velmora_<name> from the sources of the calling folder (and its
# subfolders with RECURSE). GUI libraries link Qt Widgets and are skipped when
# VELMORA_GUI is off (the fuzz build), so non-GUI libraries must never depend on them.
function(velmora_add_library name)
  cmake_parse_arguments(ARG "GUI;RECURSE" "" "DEPS" ${ARGN})
  if(ARG_GUI AND NOT VELMORA_GUI)
    return()
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
  else()
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
  endif()
  add_library(velmora_${name} STATIC ${sources})
  target_include_directories(velmora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(velmora_${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(velmora_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  if(ARG_GUI)
    target_link_libraries(velmora_${name} PUBLIC Qt6::Gui Qt6::Widgets)
  endif()
  set_target_properties(velmora_${name} PROPERTIES AUTOMOC ON)
endfunction()

# velmora_add_test_suite(<label> [LIBS <targets>...])
# The real files the tests read in place; a checkout outside the usual layout names them.
set(VELMORA_REALDATA_DIR "${PROJECT_SOURCE_DIR}/../shared/realdata" CACHE PATH "Folder of the real data files")

# One GoogleTest executable test_<label> from tests/<label>/*.cpp, its cases
# registered with CTest under the label <label>. Widgets run offscreen.
function(velmora_add_test_suite label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      return() # a GUI library left out of this build
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
  add_executable(test_${label} ${sources})
  target_compile_options(test_${label} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(test_${label} PRIVATE ${ARG_LIBS} velmora_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${label} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_REALDATA_DIR="${VELMORA_REALDATA_DIR}")
  set_target_properties(test_${label} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(test_${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# velmora_add_benchmark(<name> SOURCES <files>... [LIBS <targets>...])
function(velmora_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# velmora_add_fuzzer(<name> SOURCES <files>... [LIBS <targets>...])
# A libFuzzer target fuzz_<name> and a short CTest run of it over the seed
# corpus fuzz/corpus/<name> (new inputs go to a scratch folder in the build tree).
function(velmora_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  set(seeds ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  add_test(NAME fuzz_${name}
    COMMAND sh -c "mkdir -p '${scratch}' && exec '$<TARGET_FILE:fuzz_${name}>' -max_total_time=5 -timeout=10 -rss_limit_mb=2048 '${scratch}' '${seeds}'")
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
endfunction()
