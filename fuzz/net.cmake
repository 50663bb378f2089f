# Fuzz target of the socket's packet cutting.
rz_add_fuzzer(net_packets ${CMAKE_CURRENT_LIST_DIR}/fuzz_net_packets.cpp vxframework)
target_include_directories(net_packets PRIVATE ${CMAKE_SOURCE_DIR}/framework)
