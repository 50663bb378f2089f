# Brace text forms of points, sizes and rectangles.
rz_add_fuzzer(geometry_text ${CMAKE_CURRENT_LIST_DIR}/fuzz_geometry_text.cpp e2d)
