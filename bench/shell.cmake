# Shell: the logic tick's own cost against a bare pcall of OnProcess, and game-server
# frame encoding and checking against memcpy.
rz_add_bench(bench_shell_tick SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_shell_tick.cpp LIBS rozshell rzpackbuild)
rz_add_bench(bench_net_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_net_frame.cpp LIBS rozshell)
