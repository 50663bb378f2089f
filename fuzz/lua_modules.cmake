# Fuzz targets of the Lua modules that read outside bytes: the xml tokenizer and
# tables, and struct.unpack with hostile formats.
rz_add_fuzzer(lua_xml ${CMAKE_CURRENT_LIST_DIR}/fuzz_lua_xml.cpp rozshell)
rz_add_fuzzer(lua_struct ${CMAKE_CURRENT_LIST_DIR}/fuzz_lua_struct.cpp rozshell)
