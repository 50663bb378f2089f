# Tests of the HTTP client (its own executable: the client is a process-wide singleton).
rz_add_test_exe(test_http vxframework)
target_sources(test_http PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpResponseParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpBounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_HttpNginx.cpp)
target_link_libraries(test_http PRIVATE vxframework_internal)
target_include_directories(test_http PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework)
