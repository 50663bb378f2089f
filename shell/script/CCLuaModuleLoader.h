// The engine's Lua module loader: finds "a.b" as the file "a/b.lua" through the
// engine's file utilities (and so through the resource packages).
#pragma once

struct lua_State;

// A package.loaders entry: the compiled chunk, or the module name as the reason.
int ccLuaModuleLoader(lua_State* L);
