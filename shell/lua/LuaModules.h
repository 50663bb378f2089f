// Openers of the extra Lua modules the host opens into the main state: the
// project's own xml, base64 and struct, and the Debian-packaged C modules.
#pragma once

struct lua_State;

// The table xml with load, eval and encode; returns 1.
int luaopen_xml(lua_State* L);
// The table base64 with encode, decode and version; returns 1.
int luaopen_base64(lua_State* L);
// The table struct with pack, unpack and size; returns 1.
int luaopen_struct(lua_State* L);

extern "C" {
int luaopen_bit(lua_State* L);          // LuaBitOp
int luaopen_cjson(lua_State* L);        // lua-cjson
int luaopen_lpeg(lua_State* L);         // LPeg
int luaopen_mime_core(lua_State* L);    // LuaSocket's mime core
int luaopen_socket_core(lua_State* L);  // LuaSocket's socket core
}
