# The BlockLZ block and stream decoders, fed server-side bytes, and their round trip.
rz_add_fuzzer(blocklz ${CMAKE_CURRENT_LIST_DIR}/fuzz_blocklz.cpp vxframework)
