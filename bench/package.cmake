# Resource packages: reads through the package API against loose fread, and the name hash.
rz_add_bench(bench_package SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_package.cpp LIBS vxframework rzpackbuild)
