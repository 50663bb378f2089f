# Labels: bitmap-font layout with wrap and centring against plain quad placing; a
# TrueType label's text changes against CCImage text rendering alone.
rz_add_bench(bench_labels SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_labels.cpp LIBS e2d)
