# test_engine_gl: GL programs, shader cache, state cache, primitives, configuration
# and the GL view, rendering for real on an offscreen EGL context. Its own
# executable: it links the GL call-counting layer in front of the driver.
rz_add_test_exe(test_engine_gl e2d e2d_glcount)
target_sources(test_engine_gl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_ccGLStateCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGLProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCShaderCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCDrawingPrimitives.cpp)
