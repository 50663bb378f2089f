# The GL view on EGL: the context, the framebuffer objects, the platform view with
# its X11 window and input injection, frame read-back and screenshots, the text
# field laid over it, and the engine's view classes.
pkg_check_modules(E2D_X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(E2D_LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(e2d PUBLIC PkgConfig::E2D_X11 PkgConfig::E2D_LIBPNG)

target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCEGLContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCES2Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCX11Window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLSurfaceView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLSurfaceViewInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextInputField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextInputFieldDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCEGLViewProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCEGLViewTouches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCEGLView.cpp)
