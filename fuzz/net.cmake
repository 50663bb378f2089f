# Fuzz target of the socket's packet cutting.
rz_add_fuzzer(net_packets ${CMAKE_CURRENT_LIST_DIR}/fuzz_net_packets.cpp vxframework)
target_link_libraries(net_packets PRIVATE vxframework_internal)
