# The GL view on EGL: the context, the framebuffer objects, the view classes.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCEGLContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCES2Renderer.cpp)
