// The plain Lua globals the shell gives every script: table-database lookups, the
// game-server send, the string codecs, whole-file reads, the scrambler and the packet
// hash. Strings cross with their full length, zero bytes included.
#pragma once

struct lua_State;

// Sets the thirteen globals (KFDBGetRecord ... BPHash) in the state.
void RegisterLuaGlobals(lua_State* L);
