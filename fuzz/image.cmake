# The image decoder entry: PNG, JPEG, TIFF, WebP.
rz_add_fuzzer(image ${CMAKE_CURRENT_LIST_DIR}/fuzz_image.cpp e2d)
