# Platform: the client's cold start to its first drawn frame against LOVE's, and the
# frame pacer's tick timing against a plain 60 Hz loop.
rz_add_bench(bench_client_start SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_client_start.cpp LIBS rozplatform)
target_compile_definitions(bench_client_start PRIVATE RZ_CLIENT_EXE="$<TARGET_FILE:rozodaru>")
add_dependencies(bench_client_start rozodaru)
rz_add_bench(bench_pacing SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_pacing.cpp LIBS rozplatform)
