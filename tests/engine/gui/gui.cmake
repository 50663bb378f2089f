# test_engine_gui: the controls and the nine-slice sprite in a scene on an
# offscreen EGL view, touches injected through the view, the recording script
# engine. Its own executable: the director and the script engine are process-wide.
rz_add_test_exe(test_engine_gui e2d e2d_glcount)
target_sources(test_engine_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScale9Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlStepper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlPotentiometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCControlSwitch.cpp)
target_sources(test_engine_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCControlColourPicker.cpp)
# The scroll and table views.
target_sources(test_engine_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTableView.cpp)
target_sources(test_engine_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCEditBox.cpp)
# The colour picker's sheet comes from the sample bundle.
target_compile_definitions(test_engine_gui PRIVATE RZ_SAMPLE_BUNDLE="${CMAKE_SOURCE_DIR}/samples/bundle")
