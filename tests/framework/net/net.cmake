# Tests of the socket service (its own executable: the service is a process-wide singleton).
rz_add_test_exe(test_net vxframework)
target_sources(test_net PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_Network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Socket.cpp)
target_link_libraries(test_net PRIVATE vxframework_internal)
target_include_directories(test_net PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework)
