# Tests of the game-server connection: framing, and the connection's deliveries to Lua.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_NetFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CNetMgr.cpp)
target_include_directories(test_shell PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/net)
