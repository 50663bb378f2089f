// What every generated function of the engine module is written against: the engine's
// namespace, handler ids, and the one push and collect rule for engine objects.
// Included first by the generated unit only.
#pragma once

#include <tolua++.h>

#include <stdio.h>

#include <new>
#include <type_traits>

#include "base/CCObject.h"
#include "core/BindingChecks.h"
#include "script/tolua_fix.h"
#include "script/tolua_references.h"

using namespace e2d;

// A Lua function handed to the engine arrives as its handler id.
typedef int LUA_FUNCTION;

// The registry table (weak keys) from the values of engine objects' parts to their
// objects, so that a field taken from such a part becomes a part of the same object.
constexpr const char* kEnginePartOwners = "rz_tolua_engine_part_owner";

// Pushes part (a struct or base part inside the engine object pOwner) under type: the
// value is cleared with the object's own when the object dies.
inline void rz_tolua_push_part(lua_State* L, CCObject* pOwner, void* part, const char* type) {
    toluafix_push_ccobject_part(L, static_cast<int>(pOwner->m_uID), &pOwner->m_nLuaID, pOwner, part, type);
    if (lua_type(L, -1) != LUA_TUSERDATA) return;
    rz_tolua_push_weak_table(L, kEnginePartOwners);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, pOwner);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The engine object the value at lo is a part of; null when it is none (or no longer).
inline CCObject* rz_tolua_part_owner(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA || *static_cast<void**>(lua_touserdata(L, lo)) == nullptr) return nullptr;
    lua_pushvalue(L, lo);
    rz_tolua_push_weak_table(L, kEnginePartOwners);
    lua_insert(L, -2);
    lua_rawget(L, -2);
    CCObject* pOwner = static_cast<CCObject*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return pOwner;
}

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
            rz_tolua_push_part(L, pOwner, pPart, type);
        } else {
            tolua_pushusertype(L, pPart, type);
        }
    } else {
        tolua_pushusertype(L, const_cast<void*>(static_cast<const void*>(p)), type);
    }
}

// A struct inside what a method's or a getter's self (the value at index 1) holds: a
// field of a value, or a struct an object returns by reference (its colour, its size).
// Of an engine object, or of a part of one, the script's value follows the field while
// the object lives and is cleared with the object's own value when it dies; of any
// other value, it keeps that value alive (and dies with it when the script deletes
// it), so it never reads freed memory. Engine objects and base parts go as
// rz_tolua_push_object sends them.
template <class O, class T>
inline void rz_tolua_push_member(lua_State* L, O* owner, T* p, const char* type) {
    using Owner = std::remove_const_t<O>;
    using Value = std::remove_const_t<T>;
    if constexpr (!std::is_base_of<CCObject, Value>::value && !std::is_polymorphic<Value>::value) {
        void* pField = const_cast<void*>(static_cast<const void*>(p));
        if (owner != nullptr && p != nullptr) {
            CCObject* pObject = nullptr;
            if constexpr (std::is_base_of<CCObject, Owner>::value) pObject = const_cast<Owner*>(owner);
            if (pObject == nullptr) pObject = rz_tolua_part_owner(L, 1);
            if (pObject != nullptr) {
                rz_tolua_push_part(L, pObject, pField, type);
                return;
            }
            tolua_pushusertype(L, pField, type);
            rz_tolua_tie_field(L, 1, -1);
            return;
        }
    }
    rz_tolua_push_object(L, p, type);
}

// The whole bound method for a getter whose pointer result lies inside self, an engine
// object (its buffer, its vector): checks as the generated code does, then pushes the
// result as a part of self (nil for null), dead when self dies.
template <class Self, class Get>
inline int rz_tolua_inner_result(lua_State* L, const char* selfType, const char* name, Get get, const char* type) {
    Self* self = static_cast<Self*>(rzbind::checkSelfOnly(L, selfType, name));
    if (!self) return 0;
    rz_tolua_push_member(L, self, get(self), type);
    return 1;
}

// A collector: an engine object gives back the references the script still holds
// (the engine may hold it longer); a value is freed.
template <class T>
inline void rz_tolua_collect_object(lua_State* L, T* self) {
    if constexpr (std::is_base_of<CCObject, T>::value) {
        toluafix_release_references(L, static_cast<void*>(self));
    } else if (!rz_tolua_is_inline(L, 1, self)) {
        // (a value living in its handle goes with the handle's memory)
        delete self;
    }
}

// Whether the value at lo belongs to a class with a collector of its own (one whose
// objects the module may free).
inline bool rz_tolua_has_collector(lua_State* L, int lo) {
    if (!lua_getmetatable(L, lo)) return false;
    lua_pushliteral(L, ".collector");
    lua_rawget(L, -2);
    const bool bHas = lua_isfunction(L, -1) != 0;
    lua_pop(L, 2);
    return bHas;
}

// Pushes a pointer result that carries a reference for the caller (a new object, a
// copy): an engine object's reference becomes the script's own, which its release may
// give back and its value's collection releases.
// A value the script made with new (a struct) lives in its handle, as new_local's does:
// it is freed with the handle when the script lets it go (and by delete where the class
// has one), instead of staying allocated for good.
template <class T>
inline void rz_tolua_push_made(lua_State* L, T* p, const char* type) {
    if constexpr (std::is_base_of<CCObject, T>::value) {
        rz_tolua_push_object(L, p, type);
        if (p != nullptr && !lua_isnil(L, -1)) toluafix_add_made_reference(L, static_cast<void*>(p));
    } else if constexpr (!std::is_polymorphic<T>::value && !std::is_const<T>::value &&
                         rz_tolua_inline_value<T, const T&>::value) {
        void* pWhere = p != nullptr ? rz_tolua_push_inline(L, sizeof(T), type) : nullptr;
        if (pWhere == nullptr) {
            rz_tolua_push_object(L, p, type);
            return;
        }
        new (pWhere) T(*p);
        rz_tolua_disown(L, p);
        delete p;
    } else {
        rz_tolua_push_object(L, p, type);
        // A delegate (a script proxy) the engine keeps by pointer without retaining it:
        // the script's new is what keeps it alive, until the script's delete (new_local
        // and the class call make one Lua collects). Any other value new made goes with
        // its value, through its class's collector, as new_local's does; a class
        // without one keeps it.
        if constexpr (!std::is_polymorphic<T>::value) {
            if (p != nullptr && lua_isuserdata(L, -1) && rz_tolua_has_collector(L, -1)) {
                tolua_register_gc(L, lua_gettop(L));
            }
        }
    }
}

// As rz_tolua_push_made when bMade (a call that hands the caller a reference only in some
// cases, such as a texture made without a key), else as rz_tolua_push_object.
template <class T>
inline void rz_tolua_push_made_if(lua_State* L, bool bMade, T* p, const char* type) {
    if (bMade) rz_tolua_push_made(L, p, type);
    else rz_tolua_push_object(L, p, type);
}

// A reference the engine hands the caller other than through a new object's push (a
// copy, an image made for the caller, an object an array lets go of without releasing
// it): the object is made known to this state and the reference becomes the script's
// own. Answers p.
template <class T>
inline T* rz_tolua_given(lua_State* L, T* p) {
    if (p == nullptr) return p;
    rz_tolua_push_object(L, p, "CCObject");
    if (!lua_isnil(L, -1)) toluafix_add_made_reference(L, static_cast<void*>(p));
    lua_pop(L, 1);
    return p;
}

// Takes back one of the references the script holds of self (for its release or
// autorelease); a Lua error, with nothing changed, when it holds none: what the engine
// holds is not the script's to give up.
inline void rz_tolua_take_reference(lua_State* L, CCObject* self, const char* pszFunction) {
    if (toluafix_take_reference(L, static_cast<void*>(self))) return;
    luaL_error(L, "%s: the script holds no reference of its own to this %s (only its new, copy or retain give one)",
               pszFunction, tolua_typename(L, 1));
}

// A script's release, retain and autorelease: it gives back only what it holds itself,
// and its retain keeps its value alive until it is given back.
inline void rz_tolua_release(lua_State* L, CCObject* self) {
    rz_tolua_take_reference(L, self, "release");
    self->release();
}

inline void rz_tolua_retain(lua_State* L, CCObject* self) {
    self->retain();
    rz_tolua_push_object(L, self, "CCObject");
    toluafix_add_kept_reference(L, static_cast<void*>(self), -1);
    lua_pop(L, 1);
}

inline CCObject* rz_tolua_autorelease(lua_State* L, CCObject* self) {
    rz_tolua_take_reference(L, self, "autorelease");
    return self->autorelease();
}

// The purge of a shared object (a cache, a centre, a library): the references the
// script holds of it go first, so that the purge destroys it unless the engine still
// holds it elsewhere; the script's old value then raises the self error, and the
// shared getter makes a new object.
template <class T>
inline void rz_tolua_purge_shared(lua_State* L, T* (*shared)(), void (*purge)()) {
    toluafix_release_references(L, static_cast<void*>(shared()));
    purge();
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
