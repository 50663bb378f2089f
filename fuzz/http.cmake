# Fuzz target of the HTTP response reader.
rz_add_fuzzer(http_response ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_response.cpp vxframework)
target_include_directories(http_response PRIVATE ${CMAKE_SOURCE_DIR}/framework)
