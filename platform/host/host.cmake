# Stand-ins for the phone's platform: the command line, the device and bundle facts,
# the lifecycle control surface and its keyboard for text fields, the log echo on
# standard error.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CHostOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHostDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLifecycleControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTextEntryControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLogEcho.cpp)
