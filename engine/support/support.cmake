target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZipUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNotificationCenter.cpp)
