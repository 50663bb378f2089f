# Scene files: reading a generated document of 1,000 sheet sprites with timelines
# against building the same tree and actions with direct calls.
rz_add_bench(bench_ccb SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ccb.cpp LIBS e2d)
target_link_libraries(bench_ccb PRIVATE rzccbwriter)
# Scene files read by a script: a 500-node document with 60 callbacks through a layer
# proxy with a Lua hook, against the same read with a native resolver.
rz_add_bench(bench_ccb_script SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ccb_script.cpp LIBS rozbindings)
target_link_libraries(bench_ccb_script PRIVATE rzccbwriter)
