// Reading a global from C++ outside any protected call. A plain lookup would run the
// globals' __index metamethod unprotected, and scripts in strict mode raise errors
// there for undefined names, which would abort the process.
#pragma once

struct lua_State;

// Pushes the global of that name: a raw read, then, only when that gives nil and the
// globals have a metatable, a protected read that honours __index (an error there
// reads as nil).
void LuaPushGlobalSafe(lua_State* L, const char* pszName);
// The fall-back of a raw read that gave nil (on top): when the globals have a
// metatable, replaces the nil by the protected read of the name.
void LuaRetryGlobalSafe(lua_State* L, const char* pszName);
