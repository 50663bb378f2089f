// The binding modules the Lua stack opens into the main state. They are defined in
// the bindings layer (rozbindings), which links above the shell.
#pragma once

struct lua_State;

// Opens the engine's core binding module; the result is not used.
int tolua_EngineBinding_open(lua_State* L);
// Opens the binding module of the script proxies and extended widgets.
int tolua_EngineExtends_open(lua_State* L);
// Adds the table-view and scroll-view script functions to the bound classes.
void registerTableViewScriptGlue(lua_State* L);
