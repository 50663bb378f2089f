# The engine binding module: bound node calls against hand-written Lua C functions
# making the same engine calls.
rz_add_bench(bench_engine_binding SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_binding.cpp LIBS rozbindings)
