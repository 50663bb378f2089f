// The host helper installed beside the script API: MakeCallback turns a Lua function
// into a framework callable held by a collector-owned reference.
#pragma once

struct lua_State;

// Opens the framework's script API into the state (every class, constant and global).
int tolua_LuaExport_open(lua_State* L);
// Makes the registry table of callables anew and sets the global
// "tolua_LuaExport_VxHostHelperAction_MakeCallback00"; registers the reference type.
void RegisterHostHelperAction(lua_State* L);
// VxHostHelperAction:MakeCallback(fn): a "Vx::Scene::CallableRef" owned by the collector.
int LuaMakeCallback(lua_State* L);
