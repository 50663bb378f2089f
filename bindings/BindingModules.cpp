// Hands the binding modules' openers to the shell's Lua stack.
#include "BindingModules.h"

#include "script/CCLuaStack.h"

namespace {

int openTableViewScriptGlue(lua_State* L) {
    registerTableViewScriptGlue(L);
    return 0;
}

}  // namespace

void registerBindingModules() {
    e2d::CCLuaStack::setModuleOpeners({tolua_EngineBinding_open, tolua_EngineExtends_open, openTableViewScriptGlue});
}
