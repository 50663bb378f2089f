# The GL view tests join the GL executable: they render and count GL calls too.
target_sources(test_engine_gl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCEGLViewProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCEGLViewTouches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGLSurfaceView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGLSurfaceViewInput.cpp)
target_include_directories(test_engine_gl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gl)
