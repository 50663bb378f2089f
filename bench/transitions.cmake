# Scene transitions on the offscreen EGL view: a running cross-fade and a page turn
# between two scenes of 500 sprites each, against both scenes drawn without one.
rz_add_bench(bench_transitions SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_transitions.cpp LIBS e2d)
