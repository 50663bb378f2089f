# Fuzz target of the HTTP response reader.
rz_add_fuzzer(http_response ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_response.cpp vxframework)
target_link_libraries(http_response PRIVATE vxframework_internal)
