# GUI: 500 nine-slice sprites resized every frame against 500 batch nodes of nine
# plain sprites laid out by hand to the same rectangles.
rz_add_bench(bench_gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gui.cpp LIBS e2d)
