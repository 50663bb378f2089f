# Table-file loader fed with fuzzed ".sql" images (first byte: which record struct).
rz_add_fuzzer(tabledb ${CMAKE_CURRENT_LIST_DIR}/fuzz_tabledb.cpp vxframework)
target_link_libraries(tabledb PRIVATE vxframework_internal)
