# Scene files: the ".ccbi" reader over arbitrary bytes.
rz_add_fuzzer(ccb_reader ${CMAKE_CURRENT_LIST_DIR}/fuzz_ccb_reader.cpp e2d)
# Scene-file timelines played over the trees read from arbitrary bytes.
rz_add_fuzzer(ccb_timeline ${CMAKE_CURRENT_LIST_DIR}/fuzz_ccb_timeline.cpp e2d)
