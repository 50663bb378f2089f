# Device services: DPI, accelerometer, message box.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCDevice.cpp)
