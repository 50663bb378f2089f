# Package reader fed with fuzzed package files.
rz_add_fuzzer(package_reader ${CMAKE_CURRENT_SOURCE_DIR}/package_reader.cpp vxframework)
target_include_directories(package_reader PRIVATE ${CMAKE_SOURCE_DIR}/framework)
