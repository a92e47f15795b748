# The plug-in's proxy exception matcher and the no_proxy / http_proxy reading that feeds it.
velmora_add_fuzzer(proxy_exceptions SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProxyExceptionsFuzzer.cpp LIBS tavelin_proxy)
