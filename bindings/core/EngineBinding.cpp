// The engine's core binding module. The generated bindings of the engine classes
// fill it; until then it only starts the binding run time in the state.
#include <tolua++.h>

#include "BindingModules.h"

int tolua_EngineBinding_open(lua_State* L) {
    tolua_open(L);
    return 1;
}
