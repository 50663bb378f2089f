# Fuzz target of the game-server frames: stream cutting and unit checks.
rz_add_fuzzer(net_frames ${CMAKE_CURRENT_LIST_DIR}/fuzz_net_frames.cpp vxframework_internal)
target_sources(net_frames PRIVATE ${CMAKE_SOURCE_DIR}/shell/net/NetFrame.cpp)
target_include_directories(net_frames PRIVATE ${CMAKE_SOURCE_DIR}/shell)
