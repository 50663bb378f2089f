# Scene graph hot paths: visit and transform of a node tree, touch dispatch, the
# action manager's frame; each against a plain loop making the same calls.
rz_add_bench(bench_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_scene.cpp LIBS e2d)
