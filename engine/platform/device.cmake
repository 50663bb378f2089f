# Device services: accelerometer feed, DPI, message box.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCAccelerometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMessageBox.cpp)
