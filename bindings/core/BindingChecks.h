// Checks the class bindings make before handing script values to the engine: a value
// the engine would read through or an index past what it holds raises a Lua error
// naming the function, instead of reaching the engine; and the new and delete of the
// engine classes a script may destroy.
#pragma once

#include <stdio.h>
#include <tolua++.h>

#include "base/CCArray.h"
#include "base/CCObject.h"
#include "script/tolua_fix.h"
#include "script/tolua_references.h"

namespace rzbind {

// Raises "<function>: <what>" unless bOk.
inline void require(lua_State* L, bool bOk, const char* pszFunction, const char* pszWhat) {
    if (!bOk) luaL_error(L, "%s: %s", pszFunction, pszWhat);
}

// Raises unless index + amount stays within limit (no wrap-around).
inline void requireRange(lua_State* L, unsigned int uIndex, unsigned int uAmount, unsigned int uLimit,
                         const char* pszFunction) {
    if (static_cast<unsigned long long>(uIndex) + uAmount <= uLimit) return;
    luaL_error(L, "%s: %u item(s) from index %u pass the limit %u", pszFunction, uAmount, uIndex, uLimit);
}

// A number that stands for a value of an engine enumeration: one outside [nMin, nMax]
// (the range the enumeration can hold) raises a Lua error instead of reaching the
// engine as a value its type cannot take.
inline int requireEnum(lua_State* L, int nValue, int nMin, int nMax, const char* pszFunction) {
    if (nValue < nMin || nValue > nMax) luaL_error(L, "%s: %d is outside %d..%d", pszFunction, nValue, nMin, nMax);
    return nValue;
}

// A number argument as an int: truncated toward zero, NaN 0, clamped to the range.
inline int toInt(lua_State* L, int nIndex, int nDefault) {
    const double d = lua_gettop(L) < nIndex ? nDefault : lua_tonumber(L, nIndex);
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

// Engine objects the script made itself (new, new_local, a call of the class), by
// object id, in a registry table of the state. The module's own record of what the
// script owns goes by address, which a later object may take over once the first is
// released; an object id is never given twice.
constexpr const char* kScriptMadeTable = "rz_script_made";

inline void pushScriptMadeTable(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kScriptMadeTable);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kScriptMadeTable);
}

inline void setScriptMade(lua_State* L, unsigned int uID, bool bMade) {
    pushScriptMadeTable(L);
    lua_pushnumber(L, uID);
    if (bMade) lua_pushboolean(L, 1);
    else lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

inline bool isScriptMade(lua_State* L, unsigned int uID) {
    pushScriptMadeTable(L);
    lua_pushnumber(L, uID);
    lua_rawget(L, -2);
    const bool bMade = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return bMade;
}

// The bound new and new_local (and the class call) of an engine class: a new object
// pushed by its id, remembered as the script's own; new_local hands it to the
// collector.
template <class T>
int newObject(lua_State* L, const char* pszType, bool bLocal) {
    tolua_Error err;
    if (!tolua_isusertable(L, 1, pszType, 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'new'.", &err);
        return 0;
    }
    T* p = rz_tolua_own(L, new T());
    setScriptMade(L, p->m_uID, true);
    toluafix_push_ccobject(L, static_cast<int>(p->m_uID), &p->m_nLuaID, p, pszType);
    toluafix_add_made_reference(L, static_cast<void*>(p));
    if (bLocal) tolua_register_gc(L, lua_gettop(L));
    return 1;
}

// The argument check of a bound method that takes nothing but self (a getter, a
// delete): one value of the named type and nothing after it. Gives self, or raises the
// generated code's Lua error naming the function (a wrong argument, a value whose
// object is gone); a null return only follows a raised error.
inline void* checkSelfOnly(lua_State* L, const char* pszType, const char* pszFunction) {
    char szMessage[160];
    tolua_Error err;
    if (!tolua_isusertype(L, 1, pszType, 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        snprintf(szMessage, sizeof szMessage, "#ferror in function '%s'.", pszFunction);
        tolua_error(L, szMessage, &err);
        return NULL;
    }
    void* self = tolua_tousertype(L, 1, 0);
    if (!self) {
        snprintf(szMessage, sizeof szMessage, "invalid 'self' in function '%s'", pszFunction);
        tolua_error(L, szMessage, NULL);
    }
    return self;
}

// The argument check every bound delete opens with.
inline void* checkDeleteSelf(lua_State* L, const char* pszType) { return checkSelfOnly(L, pszType, "delete"); }

// The bound delete of an engine class: destroys the object at once, as long as its one
// reference is the script's own (the one its new gave, or its retain of an object
// nothing else holds any more); an object retained beyond that (a child in a tree, a
// value in an array) or held only by the engine (an autoreleased object the script
// never retained) is refused with a Lua error instead of being freed under its
// holders.
template <class T>
int deleteObject(lua_State* L, const char* pszType) {
    T* self = static_cast<T*>(checkDeleteSelf(L, pszType));
    if (!self) return 0;
    const unsigned int uRefs = self->retainCount();
    if (uRefs > 1)
        luaL_error(L, "delete: the engine still holds this %s (%d references)", pszType, static_cast<int>(uRefs));
    if (toluafix_script_references(L, static_cast<void*>(self)) < 1)
        luaL_error(L, "delete: the script holds no reference of its own to this %s (only its new, copy or retain give one)",
                   pszType);
    toluafix_drop_references(L, static_cast<void*>(self));
    setScriptMade(L, self->m_uID, false);
    rz_tolua_disown(L, self);
    delete self;
    return 0;
}

// delete of a class whose new goes through newObject: besides the rule of
// deleteObject, an object the engine made (a cached program, a node from create),
// which may be held where no count shows it, is refused.
template <class T>
int deleteScriptObject(lua_State* L, const char* pszType) {
    tolua_Error err;
    T* self = lua_gettop(L) == 1 && tolua_isusertype(L, 1, pszType, 0, &err)
                  ? static_cast<T*>(tolua_tousertype(L, 1, 0))
                  : nullptr;
    if (self && !isScriptMade(L, self->m_uID))
        luaL_error(L, "delete: this %s was not made by the script (new)", pszType);
    return deleteObject<T>(L, pszType);
}

}  // namespace rzbind

using namespace rzbind;
