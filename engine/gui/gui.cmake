# GUI controls: the control base with its event dispatch, the nine-slice sprite,
# the push button, the colour pickers, the slider, stepper, potentiometer and
# switch, and the controls' support functions.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCInvocation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScale9Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlHuePicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlSaturationBrightnessPicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlColourPicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlStepper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlPotentiometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlSwitchSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlSwitch.cpp)
# The scroll view and the table view built on it.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScrollClipping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSorting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTableView.cpp)
# The edit box and its platform side on the text-input field.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCEditBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCEditBoxImplLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCEditBoxFieldController.cpp)
