// The extra modules the Lua host opens into the main state, in their fixed order.
#pragma once

struct lua_State;

// base64, bit, cjson, xml, lpeg, mime core, socket core, struct, then the fenv table.
// A module whose opener fails is logged and skipped.
void OpenHostModules(lua_State* L);
// The global table fenv with getfenv and setfenv; returns 1.
int luaopen_fenv(lua_State* L);
