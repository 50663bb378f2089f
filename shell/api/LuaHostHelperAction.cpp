// MakeCallback: a Lua function wrapped in a shared callable, handed to the scripts as a
// reference that the collector deletes.
#include "api/LuaHostHelperAction.h"

#include <tolua++.h>

#include "IVxMemery.h"
#include "VxSharedPtr.h"
#include "lua/CallableLua.h"

namespace {

const char kRefType[] = "Vx::Scene::CallableRef";
typedef VxSharedPtr<Vx::Scene::Callable> CallableRef;

// Collector of a reference: deleting the shared pointer drops its count.
int collectRef(lua_State* L) {
    CallableRef* pRef = static_cast<CallableRef*>(tolua_tousertype(L, 1, 0));
    VX_DELETE(pRef);
    return 0;
}

// Registers the reference type with its collector (once per state).
void registerRefType(lua_State* L) {
    tolua_usertype(L, kRefType);
    luaL_getmetatable(L, kRefType);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, collectRef);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace

int LuaMakeCallback(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertable(L, 1, "VxHostHelperAction", 0, &err) || tolua_isvaluenil(L, 2, &err) ||
        !CheckFunctionArg(L, 2, &err) || !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'MakeCallback'.", &err);
        return 0;
    }
    CallableRef* pRef = nullptr;
    {
        CallableRef local;
        MakeCallableLua(local, L, 2);
        if (local.get() != nullptr) pRef = VX_NEW(CallableRef, local);
    }
    if (pRef == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    tolua_pushusertype(L, pRef, kRefType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

void RegisterHostHelperAction(lua_State* L) {
    Vx::Scene::CallableLua::OpenRegistry(L);
    registerRefType(L);
    lua_pushcfunction(L, LuaMakeCallback);
    lua_setglobal(L, "tolua_LuaExport_VxHostHelperAction_MakeCallback00");
}
