# Scene files: the ".ccbi" reader over arbitrary bytes.
rz_add_fuzzer(ccb_reader ${CMAKE_CURRENT_LIST_DIR}/fuzz_ccb_reader.cpp e2d)
