# The GL view tests join the GL executable: they render and count GL calls too.
target_sources(test_engine_gl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCEGLViewProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCEGLViewTouches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGLSurfaceView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGLSurfaceViewInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTextInputField.cpp)
target_include_directories(test_engine_gl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gl)

# The headless end-to-end frame: the director, an application and the stepped frame
# clock over the offscreen view; its own executable for the process-wide director.
rz_add_test_exe(test_engine_headless e2d e2d_glcount)
target_sources(test_engine_headless PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_HeadlessFrame.cpp)
target_include_directories(test_engine_headless PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gl)

# The view in an X11 window on the test's own Xvfb server.
rz_add_test_exe(test_engine_window e2d e2d_glcount)
target_sources(test_engine_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_WindowView.cpp)
target_include_directories(test_engine_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gl)

# The view without any EGL driver.
rz_add_test_exe(test_engine_noegl e2d)
target_sources(test_engine_noegl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_NoEGL.cpp)
