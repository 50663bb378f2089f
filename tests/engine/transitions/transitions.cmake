# test_engine_transitions: scene transitions through a director on the offscreen
# EGL view. Its own executable: the director is process-wide.
rz_add_test_exe(test_engine_transitions e2d e2d_glcount)
target_sources(test_engine_transitions PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTransitionScene.cpp)
target_sources(test_engine_transitions PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTransitionKinds.cpp)
target_sources(test_engine_transitions PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTransitionProgress.cpp)
target_sources(test_engine_transitions PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTransitionLoops.cpp)
