# Switches: 50 dragged every frame (each move renders its strip again) against the
# same 50 masked pictures drawn with their strips unchanged.
rz_add_bench(bench_switch SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_switch.cpp LIBS e2d)
