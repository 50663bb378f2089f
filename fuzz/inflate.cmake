# The engine's decoders of packed resource data: zlib/gzip streams, CCZ and gzip
# files, base64 text.
rz_add_fuzzer(inflate ${CMAKE_CURRENT_LIST_DIR}/fuzz_inflate.cpp e2d)
rz_add_fuzzer(inflate_ccz ${CMAKE_CURRENT_LIST_DIR}/fuzz_inflate_ccz.cpp e2d)
rz_add_fuzzer(base64_decode ${CMAKE_CURRENT_LIST_DIR}/fuzz_base64_decode.cpp e2d)
