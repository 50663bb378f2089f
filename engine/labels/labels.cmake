# The TrueType label and text field, the bitmap-font description and its label.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCLabelTTF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextFieldTTF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBMFontConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccUTF16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLabelBMFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLabelBMFontLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLabelBMFontWrap.cpp)
