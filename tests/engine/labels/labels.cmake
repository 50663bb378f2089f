# The char-map label joins the sprite executable (it draws through the sprite
# fixtures), the default label font the texture executable.
target_sources(test_engine_sprites PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelAtlas.cpp)
target_sources(test_engine_textures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelTTFDefaultFont.cpp)

# test_engine_labels: the TrueType label and text field, the bitmap-font description
# and label, drawn on an offscreen EGL view and read back. Its own executable: the
# default font, the font-description cache and the input-method dispatcher.
rz_add_test_exe(test_engine_labels e2d e2d_glcount)
target_sources(test_engine_labels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_ccUTF16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBMFontConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelBMFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelTTF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTextFieldTTF.cpp)
