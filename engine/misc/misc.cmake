# The render texture: drawing into a texture through a framebuffer. The special
# nodes: parallax scrolling, progress timer, motion streak, clipping.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCRenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParallaxNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCProgressTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMotionStreak.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCClippingNode.cpp)
