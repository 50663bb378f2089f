// The binding modules of this layer and the one call that hands their openers to the
// shell's Lua stack. The platform makes that call at start-up; a test that needs the
// bound classes in its states links rozbindings and makes the same call.
#pragma once

struct lua_State;

// Opens the engine's core binding module; the result is not used.
int tolua_EngineBinding_open(lua_State* L);
// Opens the binding module of the script proxies and extended widgets.
int tolua_EngineExtends_open(lua_State* L);
// Adds the table-view and scroll-view script functions to the bound classes.
void registerTableViewScriptGlue(lua_State* L);

// Every main Lua state built after this call opens the core module, the extension
// module and the table-view glue, in that order. Calling it again changes nothing.
void registerBindingModules();
