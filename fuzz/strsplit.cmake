# String splitting and editing over received bytes.
rz_add_fuzzer(strsplit ${CMAKE_CURRENT_LIST_DIR}/fuzz_strsplit.cpp vxframework)
