# Table database: record lookup by key against std::unordered_map on the same keys, and
# the load of a 10 MB table file against a plain read of it.
rz_add_bench(bench_tabledb SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tabledb.cpp LIBS vxframework rztabledbbuild rzpackbuild)
target_link_libraries(bench_tabledb PRIVATE vxframework_internal)
