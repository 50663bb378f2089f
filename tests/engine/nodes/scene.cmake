# test_engine_scene: the scene graph, input dispatch, actions and the director.
# The director is process-wide, so these tests share one executable of their own.
rz_add_test_exe(test_engine_scene e2d)
target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNodeRGBA.cpp)
