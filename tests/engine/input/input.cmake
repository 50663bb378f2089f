target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTouchDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCIMEDispatcher.cpp)
