# The render texture and the special nodes run with the grids' executable (a
# director on a GL view).
target_sources(test_engine_effects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCRenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParallaxNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCProgressTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCMotionStreak.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCClippingNode.cpp)
