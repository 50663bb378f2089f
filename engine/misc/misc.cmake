# The render texture: drawing into a texture through a framebuffer.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCRenderTexture.cpp)
