# Sockets: shared socket helpers, the non-blocking TCP socket and the socket service.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxSockOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxNetwork.cpp)
