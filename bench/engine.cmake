# Engine hot paths: the scheduler's frame against a std::function loop, and the 4 x 4
# product and matrix-stack cycle against a plain product; prints the ratios.
rz_add_bench(bench_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sched.cpp
             ${CMAKE_CURRENT_LIST_DIR}/bench_kmmath.cpp LIBS e2d)
