# test_engine_layers: layers and menus in a scene on an offscreen EGL view, driven
# by a stepped clock and touches injected through the view. Its own executable:
# the director, the script engine and the accelerometer are process-wide.
rz_add_test_exe(test_engine_layers e2d e2d_glcount)
target_sources(test_engine_layers PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLayerColor.cpp)
