# Bitmap-font descriptions: the reader behind the bitmap-font label.
rz_add_fuzzer(bmfont ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmfont.cpp e2d)
