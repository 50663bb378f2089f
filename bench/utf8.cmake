# Text conversion: short GBK to UTF-8 conversions through the shared buffer against iconv.
rz_add_bench(bench_utf8 SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_utf8.cpp LIBS vxframework)
