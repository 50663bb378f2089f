# test_engine_effects: grids and grid effects, the render texture, on an offscreen
# EGL view with a director. Its own executable: the director is process-wide.
rz_add_test_exe(test_engine_effects e2d e2d_glcount)
target_sources(test_engine_effects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionGrid3D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionTiledGrid.cpp)
