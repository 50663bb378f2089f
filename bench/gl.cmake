# GL drawing on the offscreen EGL view: the director's 5,000 solid rectangles against
# a raw GLES2 loop, the view's cold start against bare EGL + GLES2, and the GL calls
# of an unchanged frame (through the GL call-counting layer, linked in for all).
rz_add_bench(bench_gl SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gl.cpp LIBS e2d e2d_glcount)
