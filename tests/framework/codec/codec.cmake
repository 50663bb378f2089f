# Tests of the codecs and digests, in an executable of their own.
rz_add_test_exe(test_codec vxframework)
target_link_libraries(test_codec PRIVATE vxframework_internal)
target_include_directories(test_codec PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework)
target_sources(test_codec PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_BlockLZ.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_BlockLZMutation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Zlib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Utf8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Md5.cpp)
