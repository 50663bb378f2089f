# Grid effects on the offscreen EGL view: a full-screen 32 x 24 Waves3D grid against
# the same picture drawn without a grid.
rz_add_bench(bench_effects SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_effects.cpp LIBS e2d)
