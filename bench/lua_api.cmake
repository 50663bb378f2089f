# The framework's script API: bound member calls and collector-owned values against
# plain Lua C functions and userdata doing the same work.
rz_add_bench(bench_lua_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lua_api.cpp LIBS rozshell)
