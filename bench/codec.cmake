# Codecs: BlockLZ level 1 against zlib level 1 and memcpy.
rz_add_bench(bench_blocklz SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_blocklz.cpp LIBS vxframework)
