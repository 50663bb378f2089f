# Interval actions through the action manager: eased moves and turns on 10,000
# nodes against a plain loop computing the same.
rz_add_bench(bench_actions SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_actions.cpp LIBS e2d)
