# Stand-ins for the phone's platform: the command line, the device and bundle facts.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CHostOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHostDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLifecycleControl.cpp)
