# Lua: a handler call through the engine's Lua stack against a bare pcall, and require
# through the host's package searcher against Lua's own file searcher.
rz_add_bench(bench_lua_handler SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lua_handler.cpp LIBS rozshell)
rz_add_bench(bench_lua_require SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lua_require.cpp LIBS rozshell rzpackbuild)
