// Checks the class bindings make before handing script values to the engine: a value
// the engine would read through or an index past what it holds raises a Lua error
// naming the function, instead of reaching the engine.
#pragma once

#include <lua.hpp>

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

// A number argument as an int: truncated toward zero, NaN 0, clamped to the range.
inline int toInt(lua_State* L, int nIndex, int nDefault) {
    const double d = lua_gettop(L) < nIndex ? nDefault : lua_tonumber(L, nIndex);
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

}  // namespace rzbind

using namespace rzbind;
