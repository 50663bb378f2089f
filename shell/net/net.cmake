# The game-server connection: packet framing and the network and HTTP callbacks into Lua.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NetFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CNetMgr.cpp)
