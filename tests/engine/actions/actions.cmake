target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCAction.cpp)
target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionProperties.cpp)
