# Scene files: reading a generated document of 1,000 sheet sprites with timelines
# against building the same tree and actions with direct calls.
rz_add_bench(bench_ccb SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ccb.cpp LIBS e2d)
target_include_directories(bench_ccb PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
