// Registry mapping tables for bound engine objects and Lua handler functions.
#include "script/tolua_fix.h"

#include "script/tolua_references.h"
#include "base/CCObject.h"

#include <cxxabi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <initializer_list>
#include <string>
#include <typeinfo>

namespace {

// A mapping table of the registry: kept under its name, which scripts and tools read
// through debug.getregistry, and under the address of its entry here, a key found
// without hashing a string on every push and removal.
struct RegistryTable {
    const char* pszName;
};

const RegistryTable kPtrMapping{"toluafix_refid_ptr_mapping"};
const RegistryTable kTypeMapping{"toluafix_refid_type_mapping"};
const RegistryTable kFunctionMapping{"toluafix_refid_function_mapping"};
// Object id -> the set (weak keys) of the values of an object's parts. Keyed by the
// values, not by address: a struct and its first field share one address.
const RegistryTable kPartMapping{"toluafix_refid_part_mapping"};

// One counter for the whole process: ids survive a rebuilt state and are never reused.
int s_nFunctionRefId = 0;

// Pushes the table: through its address key, else under its name (nil when neither
// holds it).
void pushRegistryTable(lua_State* L, const RegistryTable& table) {
    lua_pushlightuserdata(L, const_cast<RegistryTable*>(&table));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_pushstring(L, table.pszName);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// A new empty table under both keys.
void newRegistryTable(lua_State* L, const RegistryTable& table) {
    lua_newtable(L);
    lua_pushstring(L, table.pszName);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, const_cast<RegistryTable*>(&table));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// registry[key][id] = nil; the table must exist.
void clearEntry(lua_State* L, const RegistryTable& key, int id) {
    pushRegistryTable(L, key);
    if (lua_istable(L, -1)) {
        lua_pushinteger(L, id);
        toluafix_clear_key(L, -2);
    }
    lua_pop(L, 1);
}

// Pushes the ubox table of a bound type (its metatable's, else the registry's one).
void pushUbox(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
}

// True when this state's pointer table holds the object id.
bool isRecorded(lua_State* L, int uid) {
    pushRegistryTable(L, kPtrMapping);
    lua_pushinteger(L, uid);
    lua_rawget(L, -2);
    bool bRecorded = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return bRecorded;
}

// A value Lua owned owns nothing once its object is gone: the run time's collection
// table and the modules' table of what the scripts made (the generated code's
// "rz_tolua_owned") forget the address, or a later object built there would be
// released by the collector of a value that never owned it, or freed by a script's
// delete. (An object the script made and let go is destroyed by its value's
// collection before the module's collector could forget it itself.)
void forgetCollection(lua_State* L, void* ptr) {
    for (const char* pszTable : {"tolua_gc", "rz_tolua_owned"}) {
        lua_pushstring(L, pszTable);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_istable(L, -1)) {
            lua_pushlightuserdata(L, ptr);
            toluafix_clear_key(L, -2);
        }
        lua_pop(L, 1);
    }
}

// Records the object's id, pointer and first type unless this state knows it. An
// object first pushed into an earlier state (before a reload) carries its id already;
// this state must still learn it, or the object's destruction could not clear the
// scripts' handle here and they would hold a dangling pointer.
void record(lua_State* L, int uid, int* pLuaID, void* ptr, const char* type) {
    if (*pLuaID != 0 && isRecorded(L, uid)) return;
    *pLuaID = uid;
    pushRegistryTable(L, kPtrMapping);
    lua_pushinteger(L, uid);
    lua_pushlightuserdata(L, ptr);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    pushRegistryTable(L, kTypeMapping);
    lua_pushinteger(L, uid);
    lua_pushstring(L, type);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Leaves the box at the top of the stack (if any) dead: no pointer, no peer.
void killBox(lua_State* L) {
    if (void** ppBox = static_cast<void**>(lua_touserdata(L, -1))) {
        lua_pushvalue(L, LUA_REGISTRYINDEX);
        lua_setfenv(L, -2);
        *ppBox = nullptr;
    }
}

// Leaves the value at lo dead and out of its class's table of live values (when that
// table still maps its address to it), so the address can be pushed anew.
void forgetValue(lua_State* L, int lo) {
    void** ppBox = static_cast<void**>(lua_touserdata(L, lo));
    if (ppBox == nullptr || *ppBox == nullptr) return;
    if (lua_getmetatable(L, lo)) {
        toluafix_push_live_values(L);
        if (lua_istable(L, -1)) {
            lua_pushlightuserdata(L, *ppBox);
            lua_rawget(L, -2);
            const bool bSame = lua_rawequal(L, -1, lo) != 0;
            lua_pop(L, 1);
            if (bSame) {
                lua_pushlightuserdata(L, *ppBox);
                lua_pushnil(L);
                lua_rawset(L, -3);
            }
        }
        lua_pop(L, 2);
    }
    lua_pushvalue(L, lo);
    killBox(L);
    lua_pop(L, 1);
}

// Clears the values of the object's parts and forgets them.
void forgetParts(lua_State* L, int uid) {
    pushRegistryTable(L, kPartMapping);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushinteger(L, uid);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {  // part value -> true
            lua_pop(L, 1);
            forgetValue(L, lua_gettop(L));
        }
    }
    lua_pop(L, 1);
    lua_pushinteger(L, uid);
    toluafix_clear_key(L, -2);
    lua_pop(L, 1);
}

// Pushes the set of the values of the object's parts, made on first use.
void pushPartSet(lua_State* L, int uid) {
    pushRegistryTable(L, kPartMapping);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        newRegistryTable(L, kPartMapping);
        pushRegistryTable(L, kPartMapping);
    }
    lua_pushinteger(L, uid);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "__mode");
        lua_pushliteral(L, "k");
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
        lua_pushinteger(L, uid);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

}  // namespace

void toluafix_open_mappings(lua_State* L) {
    newRegistryTable(L, kPtrMapping);
    newRegistryTable(L, kTypeMapping);
    newRegistryTable(L, kFunctionMapping);
    newRegistryTable(L, kPartMapping);
}

// True when a value of the type can be pushed for the object; else pushes nil. A type
// the bindings never registered has no metatable: the run time would push nothing and
// unbalance the caller's stack.
static bool canPushAs(lua_State* L, bool bHaveObject, const char* type) {
    bool bKnownType = false;
    if (bHaveObject) {
        luaL_getmetatable(L, type);
        bKnownType = lua_istable(L, -1);
        lua_pop(L, 1);
    }
    if (!bKnownType) lua_pushnil(L);
    return bKnownType;
}

void toluafix_push_live_values(lua_State* L) {
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
}

int toluafix_push_ccobject(lua_State* L, int uid, int* pLuaID, void* ptr, const char* type) {
    if (!canPushAs(L, ptr != nullptr && pLuaID != nullptr, type)) return -1;
    record(L, uid, pLuaID, ptr, type);
    tolua_pushusertype(L, ptr, type);
    return 0;
}

int toluafix_push_ccobject_part(lua_State* L, int uid, int* pLuaID, void* ptr, void* part, const char* type) {
    if (!canPushAs(L, ptr != nullptr && pLuaID != nullptr && part != nullptr, type)) return -1;
    record(L, uid, pLuaID, ptr, "CCObject");
    tolua_pushusertype(L, part, type);
    pushPartSet(L, uid);
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

void toluafix_remove_ccobject_parts(lua_State* L, int uid) {
    if (uid != 0) forgetParts(L, uid);
}

int toluafix_remove_ccobject(lua_State* L, int uid) {
    if (uid == 0) return -1;
    int nTop = lua_gettop(L);

    pushRegistryTable(L, kPtrMapping);
    lua_pushinteger(L, uid);
    lua_rawget(L, -2);
    void* ptr = lua_touserdata(L, -1);
    lua_pop(L, 1);
    if (ptr == nullptr) {
        lua_settop(L, nTop);
        return -2;
    }
    lua_pushinteger(L, uid);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    forgetCollection(L, ptr);
    toluafix_drop_references(L, ptr);
    forgetParts(L, uid);

    pushRegistryTable(L, kTypeMapping);
    lua_pushinteger(L, uid);
    lua_rawget(L, -2);
    if (!lua_isstring(L, -1)) {
        printf("[LUA ERROR] remove CCObject with NULL type, refid: %d, ptr: %p\n", uid, ptr);
        lua_settop(L, nTop);
        return -1;
    }
    const char* type = lua_tostring(L, -1);
    // The type name stays alive on the stack while it is used below.
    lua_pushinteger(L, uid);
    lua_pushnil(L);
    lua_rawset(L, -4);

    pushUbox(L, type);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_settop(L, nTop);
        return -3;
    }
    void** ppBox = static_cast<void**>(lua_touserdata(L, -1));
    if (ppBox == nullptr) {
        printf("[LUA ERROR] remove CCObject with NULL userdata, refid: %d, ptr: %p, type: %s\n", uid, ptr, type);
        lua_settop(L, nTop);
        return -1;
    }
    // Drop any peer table the scripts attached, and leave them a dead handle.
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, -2);
    *ppBox = nullptr;
    lua_pop(L, 1);
    lua_pushlightuserdata(L, ptr);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, nTop);
    return 0;
}

int toluafix_store_function(lua_State* L, int lo, int def) {
    if (!lua_isfunction(L, lo)) return 0;
    int nAbs = lo > 0 || lo <= LUA_REGISTRYINDEX ? lo : lua_gettop(L) + lo + 1;
    int nId = ++s_nFunctionRefId;
    pushRegistryTable(L, kFunctionMapping);
    lua_pushinteger(L, nId);
    lua_pushvalue(L, nAbs);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_pushvalue(L, nAbs);
    lua_rawseti(L, LUA_REGISTRYINDEX, toluafix_function_key(nId));
    return nId;
}

void toluafix_push_function(lua_State* L, int refid) {
    pushRegistryTable(L, kFunctionMapping);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void toluafix_remove_function(lua_State* L, int refid) {
    clearEntry(L, kFunctionMapping, refid);
    if (toluafix_function_key(refid) == 0) return;
    lua_pushinteger(L, toluafix_function_key(refid));
    toluafix_clear_key(L, LUA_REGISTRYINDEX);
}

int toluafix_check_function(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    int nTop = lua_gettop(L);
    int nAbs = lo > 0 ? lo : nTop + lo + 1;
    if (nAbs >= 1 && nAbs <= nTop && lua_isfunction(L, nAbs)) return 1;
    err->index = lo;
    err->array = 0;
    err->type = "[not function]";
    return 0;
}

int toluafix_last_function_id() { return s_nFunctionRefId; }

namespace {

// The Lua class name of an engine object's exact type, installed by the binding modules.
const char* (*s_pfnExactTypeName)(e2d::CCObject*) = nullptr;
// The size of a plain value record type, installed by the binding modules.
size_t (*s_pfnRecordSize)(const char*) = nullptr;

// True when the type name is registered as a class (it has a table of live values; a
// type name only, such as "std::vector<CCPoint*>", has none).
bool isBoundClass(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    bool bClass = false;
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        bClass = lua_istable(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return bClass;
}

// True when the class named derived is type or derives from it: a stand-in value under
// the derived class's metatable is checked as a value of that class would be.
bool derivesFrom(lua_State* L, const char* derived, const char* type) {
    void** ppBox = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *ppBox = nullptr;
    luaL_getmetatable(L, derived);
    lua_setmetatable(L, -2);
    tolua_Error err;
    const bool bDerives = tolua_isusertype(L, lua_gettop(L), type, 0, &err) != 0;
    lua_pop(L, 1);
    return bDerives;
}

// The name of the nearest class on ti's chain of bases that the scripts know by name
// (the object's own class first), or null. Classes a game derives without binding them
// are passed over to their bound bases.
const char* nearestBoundClass(lua_State* L, const std::type_info& ti) {
    static std::string s_strName;
    int status = 0;
    char* pszDemangled = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    if (pszDemangled != nullptr) {
        s_strName = pszDemangled;
        free(pszDemangled);
        const size_t uScope = s_strName.rfind("::");
        if (uScope != std::string::npos && s_strName.find('<') == std::string::npos) s_strName.erase(0, uScope + 2);
        if (isBoundClass(L, s_strName.c_str())) return s_strName.c_str();
    }
    if (const auto* pSingle = dynamic_cast<const abi::__si_class_type_info*>(&ti))
        return nearestBoundClass(L, *pSingle->__base_type);
    if (const auto* pMany = dynamic_cast<const abi::__vmi_class_type_info*>(&ti)) {
        for (unsigned i = 0; i < pMany->__base_count; ++i)
            if (const char* pszBase = nearestBoundClass(L, *pMany->__base_info[i].__base_type)) return pszBase;
    }
    return nullptr;
}

// The type to name when a value that is no engine object would be cast to type beyond
// its own type and bases (its read-only and writable names count as one type), or to a
// plain record larger than itself; null when the cast is sound. The name is left on the
// stack for the error.
const char* recordBeyondItsType(lua_State* L, int lo, const char* type) {
    const char* name = tolua_typename(L, lo);
    const char* bare = strncmp(name, "const ", 6) == 0 ? name + 6 : name;
    const char* bareType = strncmp(type, "const ", 6) == 0 ? type + 6 : type;
    const size_t uSize = s_pfnRecordSize ? s_pfnRecordSize(bare) : 0;
    const size_t uTypeSize = s_pfnRecordSize ? s_pfnRecordSize(bareType) : 0;
    const bool bFits = uSize != 0 && uTypeSize != 0 && uTypeSize <= uSize;
    if (strcmp(bare, bareType) == 0 || derivesFrom(L, bare, bareType) || bFits) {
        lua_pop(L, 1);
        return nullptr;
    }
    return name;
}

// The class to name when a cast of the value at lo to type would go beyond what the
// value is; null when the cast is sound. An engine object may be cast to its own class
// and its bases (found from the object itself, also when it was pushed as a base); any
// other value of a bound type only to its own type and its bases, since what it points
// to is no more than that.
const char* castBeyondObject(lua_State* L, int lo, const char* type) {
    if (lua_type(L, lo) != LUA_TUSERDATA) return nullptr;
    tolua_Error err;
    if (tolua_isusertype(L, lo, type, 0, &err)) return nullptr;
    if (!tolua_isusertype(L, lo, "CCObject", 0, &err)) return recordBeyondItsType(L, lo, type);
    void* pObject = *static_cast<void**>(lua_touserdata(L, lo));
    if (pObject == nullptr) return nullptr;
    e2d::CCObject* pEngineObject = static_cast<e2d::CCObject*>(pObject);
    const char* exact = s_pfnExactTypeName ? s_pfnExactTypeName(pEngineObject) : nullptr;
    if (exact == nullptr || strcmp(exact, "CCObject") == 0 || !isBoundClass(L, exact)) {
        exact = nearestBoundClass(L, typeid(*pEngineObject));
        if (exact == nullptr) exact = "CCObject";
    }
    return derivesFrom(L, exact, type) ? nullptr : exact;
}

}  // namespace

// tolua.cast(value, type name): a name no module registered has no metatable, and one
// registered as a type name only (no class: "std::vector<CCPoint*>", "Tile") no table of
// live values; the run time reads through what is missing. An engine object cast to a
// class it is not would run that class's functions on its memory. Each is a Lua error.
static int guardedCast(lua_State* L) {
    if (lua_isstring(L, 2)) {
        const char* type = lua_tostring(L, 2);
        if (!isBoundClass(L, type)) return luaL_error(L, "tolua.cast: '%s' is no bound class", type);
        if (const char* exact = castBeyondObject(L, 1, type))
            return luaL_error(L, "tolua.cast: a %s is no %s", exact, type);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void toluafix_set_exact_type_namer(const char* (*pfnExactTypeName)(e2d::CCObject*)) {
    s_pfnExactTypeName = pfnExactTypeName;
}

void toluafix_set_record_sizer(size_t (*pfnRecordSize)(const char* type)) { s_pfnRecordSize = pfnRecordSize; }

void toluafix_guard_cast(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "cast");
        if (lua_iscfunction(L, -1) && lua_tocfunction(L, -1) != guardedCast) {
            lua_pushcclosure(L, guardedCast, 1);
            lua_setfield(L, -2, "cast");
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}
