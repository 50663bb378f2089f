// The binding module of the script proxies and extended widgets. The generated
// proxies fill it; until then it adds nothing. The table-view script glue is in
// TableViewScriptGlue.cpp.
#include <tolua++.h>

#include "BindingModules.h"

int tolua_EngineExtends_open(lua_State* L) {
    tolua_open(L);
    return 1;
}
