target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_ZipUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNotificationCenter.cpp)
