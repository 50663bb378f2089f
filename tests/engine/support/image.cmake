# Images: decoding, saving, raw pixels, text rendering.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCImageText.cpp)
