# Fails when the plug-in library needs a shared library other than the C++ standard library and the C
# runtime beneath it (or a sanitizer runtime in sanitizer builds): it must load beside any host.
# Usage: cmake -DLIBRARY=<path> -P LinksStandardLibraryOnly.cmake
execute_process(COMMAND readelf -d --wide ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed_lines "${dynamic}")
if(NOT needed_lines)
  message(FATAL_ERROR "no NEEDED entries read from ${LIBRARY}")
endif()
set(allowed "^(libstdc\\+\\+|libc\\+\\+|libc\\+\\+abi|libgcc_s|libc|libm|ld-linux-[^.]*|libasan|libubsan|libtsan)\\.so")
foreach(line IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${line}")
  if(NOT library MATCHES "${allowed}")
    message(FATAL_ERROR "${LIBRARY} needs ${library}")
  endif()
  message(STATUS "needs ${library}")
endforeach()
