# Scene files: the ".ccbi" reader over arbitrary bytes, with the default loader library
# and nested documents served from memory, from C++ and from a script through a hooked
# layer proxy (the seed documents come from the scene-file writer in tools/ccb:
# gen_ccb_seeds fuzz/corpus/ccb_reader).
rz_add_fuzzer(ccb_reader ${CMAKE_CURRENT_LIST_DIR}/fuzz_ccb_reader.cpp e2d rozbindings)
target_link_libraries(ccb_reader PRIVATE rzccbwriter)
# Scene-file timelines played over the trees read from arbitrary bytes.
rz_add_fuzzer(ccb_timeline ${CMAKE_CURRENT_LIST_DIR}/fuzz_ccb_timeline.cpp e2d)
