# The socket service's bound on undelivered packets against a flooding peer.
target_sources(test_net PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_NetworkFlood.cpp)
