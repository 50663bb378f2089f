# Framework base: allocator and log writer against plain references.
rz_add_bench(bench_vxbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_vxbase.cpp LIBS vxframework)
target_link_libraries(bench_vxbase PRIVATE vxframework_internal)
