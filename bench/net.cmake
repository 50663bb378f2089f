# HTTP download throughput against curl, and socket-service round trips against a
# plain blocking echo loop; both on loopback, printing the ratios.
rz_add_bench(bench_http_download SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_http_download.cpp LIBS vxframework_internal)
target_include_directories(bench_http_download PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common ${CMAKE_SOURCE_DIR}/tests/framework/http)
rz_add_bench(bench_net_roundtrip SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_net_roundtrip.cpp LIBS vxframework)
target_include_directories(bench_net_roundtrip PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
