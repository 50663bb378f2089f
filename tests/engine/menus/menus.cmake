# The menu and its items join the layer executable (a running scene, touches
# through the view, the recording script engine).
target_sources(test_engine_layers PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCMenuItem.cpp)
