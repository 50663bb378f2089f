target_sources(test_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CHostOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CHostDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CLifecycleControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CTextEntryControl.cpp)
