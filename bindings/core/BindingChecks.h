// Checks the class bindings make before handing script values to the engine: a value
// the engine would read through or an index past what it holds raises a Lua error
// naming the function, instead of reaching the engine.
#pragma once

#include <tolua++.h>

#include "base/CCObject.h"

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

// The bound delete of an engine class: destroys the object at once, as long as no
// more than one reference is held (the one new gave, or an autoreleased one); an
// object retained beyond that (a child in a tree, a value in an array) is refused
// with a Lua error instead of being freed under its holders.
template <class T>
int deleteObject(lua_State* L, const char* pszType) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, pszType, 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'delete'.", &err);
        return 0;
    }
    T* self = static_cast<T*>(tolua_tousertype(L, 1, 0));
    if (!self) tolua_error(L, "invalid 'self' in function 'delete'", NULL);
    const unsigned int uRefs = self->retainCount();
    if (uRefs > 1)
        luaL_error(L, "delete: the engine still holds this %s (%d references)", pszType, static_cast<int>(uRefs));
    delete self;
    return 0;
}

}  // namespace rzbind

using namespace rzbind;
