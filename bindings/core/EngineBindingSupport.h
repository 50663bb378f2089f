// What every generated function of the engine module is written against: the engine's
// namespace, handler ids, and the one push and collect rule for engine objects.
// Included first by the generated unit only.
#pragma once

#include <tolua++.h>

#include <stdio.h>

#include <type_traits>

#include "base/CCObject.h"
#include "script/tolua_fix.h"

using namespace e2d;

// A Lua function handed to the engine arrives as its handler id.
typedef int LUA_FUNCTION;

// Pushes a pointer result: an engine object (not const) by its id, so that Lua holds
// one value per object and the engine clears it when the object dies; a base part of
// an engine object plainly, cleared with the object; anything else as a plain bound
// value. Null is nil.
template <class T>
inline void rz_tolua_push_object(lua_State* L, T* p, const char* type) {
    if constexpr (std::is_base_of<CCObject, T>::value && !std::is_const<T>::value) {
        if (p == nullptr) {
            lua_pushnil(L);
            return;
        }
        toluafix_push_ccobject(L, static_cast<int>(p->m_uID), &p->m_nLuaID, static_cast<void*>(p), type);
    } else if constexpr (std::is_polymorphic<T>::value) {
        // A base part of an engine object (its colour protocol, say): pushed plainly,
        // and cleared with the object's own value when the object dies.
        void* pPart = const_cast<void*>(static_cast<const void*>(p));
        CCObject* pOwner = p != nullptr ? dynamic_cast<CCObject*>(const_cast<std::remove_const_t<T>*>(p)) : nullptr;
        if (pOwner != nullptr) {
            toluafix_push_ccobject_part(L, static_cast<int>(pOwner->m_uID), &pOwner->m_nLuaID, pOwner, pPart, type);
        } else {
            tolua_pushusertype(L, pPart, type);
        }
    } else {
        tolua_pushusertype(L, const_cast<void*>(static_cast<const void*>(p)), type);
    }
}

// A collector: an engine object loses Lua's reference (the engine may still hold it);
// a value is freed.
// A struct an engine object holds and returns by reference (its colour, its size): the
// script's value follows the field while the object lives and is cleared with the
// object's own value when it dies, so it never reads freed memory. Anything else, or a
// struct of an object that is no engine object, goes as rz_tolua_push_object sends it.
template <class O, class T>
inline void rz_tolua_push_member(lua_State* L, O* owner, T* p, const char* type) {
    using Owner = std::remove_const_t<O>;
    using Value = std::remove_const_t<T>;
    if constexpr (std::is_base_of<CCObject, Owner>::value && !std::is_base_of<CCObject, Value>::value &&
                  !std::is_polymorphic<Value>::value) {
        Owner* pOwner = const_cast<Owner*>(owner);
        if (pOwner != nullptr && p != nullptr) {
            toluafix_push_ccobject_part(L, static_cast<int>(pOwner->m_uID), &pOwner->m_nLuaID, pOwner,
                                        const_cast<void*>(static_cast<const void*>(p)), type);
            return;
        }
    }
    rz_tolua_push_object(L, p, type);
}

template <class T>
inline void rz_tolua_collect_object(T* self) {
    if constexpr (std::is_base_of<CCObject, T>::value) {
        if (self != nullptr) self->release();
    } else {
        delete self;
    }
}

// Raises the function error of name for the argument at lo, as a failed check would:
// what a script must not pass although the check lets it through (a nil the engine
// would dereference, an index past the end).
inline void rz_tolua_argument_error(lua_State* L, int lo, const char* name, const char* expected) {
    char szMessage[160];
    snprintf(szMessage, sizeof szMessage, "#ferror in function '%s'.", name);
    tolua_Error err;
    err.index = lo;
    err.array = 0;
    err.type = expected;
    tolua_error(L, szMessage, &err);
}

// Makes the scripts' value of p (a plain bound value of type's class tree) forget it:
// its methods raise their self error from then on. For objects the engine destroys
// without telling the scripts.
inline void rz_tolua_forget_value(lua_State* L, void* p, const char* type) {
    int nTop = lua_gettop(L);
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
    }
    if (!lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        if (void** ppBox = static_cast<void**>(lua_touserdata(L, -1))) *ppBox = nullptr;
        lua_pop(L, 1);
        lua_pushlightuserdata(L, p);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, nTop);
}
