# Framework base: allocator and log writer against plain references.
rz_add_bench(bench_vxbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_vxbase.cpp LIBS vxframework)
target_include_directories(bench_vxbase PRIVATE ${CMAKE_SOURCE_DIR}/framework)
