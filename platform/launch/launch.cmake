# Start-up and lifecycle: the application delegate and the root view controller.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CAppController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CKeyboardRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRootViewController.cpp)
