# Touch, keypad and text-input dispatch.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTouch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTouchHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTouchDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCKeypadDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCIMEDispatcher.cpp)
