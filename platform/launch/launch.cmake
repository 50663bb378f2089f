# Start-up and lifecycle: the application delegate (its start-up, frame loop, options,
# bundle checks and control commands), the root view controller and the keyboard relay.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BundleChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAppController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAppControllerRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CControlCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CKeyboardRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRootViewController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTouchPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchOptions.cpp)
