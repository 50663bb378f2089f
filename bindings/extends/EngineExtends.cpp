// The binding module of the script proxies and extended widgets, and the table-view
// script glue. The generated proxies fill them; until then they add nothing.
#include <tolua++.h>

#include "BindingModules.h"

int tolua_EngineExtends_open(lua_State* L) {
    tolua_open(L);
    return 1;
}

void registerTableViewScriptGlue(lua_State* L) { (void)L; }
