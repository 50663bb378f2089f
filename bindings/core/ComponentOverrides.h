// Component and clipping node bindings: a component's owner is not held by it, so an
// owner a script set is remembered by object id and given back only while it lives;
// delete refuses a component or clipping node the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "misc/CCClippingNode.h"
#include "nodes/CCComponent.h"
#include "nodes/CCNode.h"

using namespace e2d;

namespace rzbind {

// registry[kScriptOwnersTable][component id] = { owner id, owner address }.
constexpr const char* kScriptOwnersTable = "rz_component_script_owners";
// The shell's table of live pushed objects: object id -> address.
constexpr const char* kPushedObjectsTable = "toluafix_refid_ptr_mapping";

inline void pushRegistryTable(lua_State* L, const char* pszKey) {
    lua_getfield(L, LUA_REGISTRYINDEX, pszKey);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, pszKey);
}

inline void setOwner(CCComponent* self, lua_State* L, CCNode* pOwner) {
    self->setOwner(pOwner);
    pushRegistryTable(L, kScriptOwnersTable);
    lua_pushnumber(L, self->m_uID);
    if (pOwner != nullptr) {
        lua_createtable(L, 2, 0);
        lua_pushnumber(L, pOwner->m_uID);
        lua_rawseti(L, -2, 1);
        lua_pushlightuserdata(L, pOwner);
        lua_rawseti(L, -2, 2);
    } else {
        lua_pushnil(L);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The owner, or null when the owner a script set has been destroyed since (the
// component still points at it). An owner the engine set (attaching the component
// to a node) is cleared by the engine when it detaches.
inline CCNode* getOwner(const CCComponent* self, lua_State* L) {
    CCNode* pOwner = self->getOwner();
    if (pOwner == nullptr) return nullptr;
    const int nTop = lua_gettop(L);
    bool bLive = true;
    pushRegistryTable(L, kScriptOwnersTable);
    lua_pushnumber(L, self->m_uID);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 2);
        const bool bSetByScript = lua_touserdata(L, -1) == pOwner;
        lua_pop(L, 1);
        if (bSetByScript) {
            lua_rawgeti(L, -1, 1);
            pushRegistryTable(L, kPushedObjectsTable);
            lua_pushvalue(L, -2);
            lua_rawget(L, -2);
            bLive = lua_touserdata(L, -1) == pOwner;
        }
    }
    lua_settop(L, nTop);
    return bLive ? pOwner : nullptr;
}

}  // namespace rzbind

using namespace rzbind;

#define TOLUA_DISABLE_tolua_EngineBinding_CCComponent_delete00
static int tolua_EngineBinding_CCComponent_delete00(lua_State* tolua_S) {
    return deleteObject<CCComponent>(tolua_S, "CCComponent");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCClippingNode_delete00
static int tolua_EngineBinding_CCClippingNode_delete00(lua_State* tolua_S) {
    return deleteObject<CCClippingNode>(tolua_S, "CCClippingNode");
}
