# Package reader fed with fuzzed package files.
rz_add_fuzzer(package_reader ${CMAKE_CURRENT_SOURCE_DIR}/package_reader.cpp vxframework)
target_link_libraries(package_reader PRIVATE vxframework_internal)
