// Registry tables of the references scripts hold of engine objects themselves.
#include "script/tolua_references.h"

#include <initializer_list>

#include "base/CCObject.h"

namespace {

// Registry keys (their addresses): object address -> count of the references made for
// the script, -> count of its retains, -> its value, kept alive while it holds a retain.
char s_cMadeKey;
char s_cKeptKey;
char s_cValueKey;

void pushTable(lua_State* L, char* pKey) {
    lua_pushlightuserdata(L, pKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, pKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

int getCount(lua_State* L, char* pKey, void* ptr) {
    pushTable(L, pKey);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return n;
}

// table[ptr] = the value at lo (absolute), or nil when lo is 0.
void setEntry(lua_State* L, char* pKey, void* ptr, int lo) {
    pushTable(L, pKey);
    lua_pushlightuserdata(L, ptr);
    if (lo != 0) {
        lua_pushvalue(L, lo);
        lua_rawset(L, -3);
    } else {
        toluafix_clear_key(L, -2);
    }
    lua_pop(L, 1);
}

void setCount(lua_State* L, char* pKey, void* ptr, int n) {
    if (n <= 0) {
        setEntry(L, pKey, ptr, 0);
        return;
    }
    lua_pushinteger(L, n);
    setEntry(L, pKey, ptr, lua_gettop(L));
    lua_pop(L, 1);
}

// Releases count references of the object, stopping at the one that destroys it.
void releaseObject(void* ptr, int nCount) {
    e2d::CCObject* pObject = static_cast<e2d::CCObject*>(ptr);
    for (; nCount > 0; --nCount) {
        const bool bLast = pObject->retainCount() <= 1;
        pObject->release();
        if (bLast) return;
    }
}

// __gc of a watched class: the script's references go first, then the run time's own
// collection event (its first upvalue) runs.
int collectWatched(lua_State* L) {
    void** ppBox = static_cast<void**>(lua_touserdata(L, 1));
    if (ppBox != nullptr && *ppBox != nullptr) {
        void* ptr = *ppBox;
        const int nCount = toluafix_drop_references(L, ptr);
        if (nCount > 0) {
            const bool bDestroys = static_cast<e2d::CCObject*>(ptr)->retainCount() <= static_cast<unsigned int>(nCount);
            releaseObject(ptr, nCount);
            if (bDestroys) *ppBox = nullptr;
        }
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    if (!lua_isfunction(L, -1)) return 0;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

// Wraps the __gc of the metatable at the top of the stack (left there) once.
void watchMetatable(lua_State* L) {
    if (!lua_istable(L, -1)) return;
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    if (lua_tocfunction(L, -1) == collectWatched) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, collectWatched, 1);
    lua_pushliteral(L, "__gc");
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

}  // namespace

void toluafix_clear_key(lua_State* L, int t) {
    if (t < 0 && t > LUA_REGISTRYINDEX) t = lua_gettop(L) + t + 1;
    lua_pushvalue(L, -1);
    lua_rawget(L, t);
    const bool bHeld = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!bHeld) {
        lua_pop(L, 1);
        return;
    }
    lua_pushnil(L);
    lua_rawset(L, t);
}

void toluafix_add_made_reference(lua_State* L, void* ptr) {
    if (ptr == nullptr) return;
    setCount(L, &s_cMadeKey, ptr, getCount(L, &s_cMadeKey, ptr) + 1);
}

void toluafix_add_kept_reference(lua_State* L, void* ptr, int lo) {
    if (ptr == nullptr) return;
    const int nAbs = lo > 0 || lo <= LUA_REGISTRYINDEX ? lo : lua_gettop(L) + lo + 1;
    setCount(L, &s_cKeptKey, ptr, getCount(L, &s_cKeptKey, ptr) + 1);
    if (lua_type(L, nAbs) == LUA_TUSERDATA) setEntry(L, &s_cValueKey, ptr, nAbs);
}

bool toluafix_take_reference(lua_State* L, void* ptr) {
    if (ptr == nullptr) return false;
    const int nKept = getCount(L, &s_cKeptKey, ptr);
    if (nKept > 0) {
        setCount(L, &s_cKeptKey, ptr, nKept - 1);
        if (nKept == 1) setEntry(L, &s_cValueKey, ptr, 0);
        return true;
    }
    const int nMade = getCount(L, &s_cMadeKey, ptr);
    if (nMade <= 0) return false;
    setCount(L, &s_cMadeKey, ptr, nMade - 1);
    return true;
}

int toluafix_script_references(lua_State* L, void* ptr) {
    if (ptr == nullptr) return 0;
    return getCount(L, &s_cKeptKey, ptr) + getCount(L, &s_cMadeKey, ptr);
}

int toluafix_drop_references(lua_State* L, void* ptr) {
    const int nCount = toluafix_script_references(L, ptr);
    if (nCount == 0) return 0;
    setEntry(L, &s_cKeptKey, ptr, 0);
    setEntry(L, &s_cMadeKey, ptr, 0);
    setEntry(L, &s_cValueKey, ptr, 0);
    return nCount;
}

void toluafix_release_references(lua_State* L, void* ptr) {
    if (ptr == nullptr) return;
    releaseObject(ptr, toluafix_drop_references(L, ptr));
}

void toluafix_watch_collections(lua_State* L) {
    const int nTop = lua_gettop(L);
    for (const char* pszRoot : {"CCObject", "const CCObject"}) {
        luaL_getmetatable(L, pszRoot);
        watchMetatable(L);
        lua_pop(L, 1);
    }
    // tolua_super: class metatable -> { [base name] = true } of every registered class.
    lua_pushliteral(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            bool bEngineClass = false;
            if (lua_istable(L, -1)) {
                for (const char* pszRoot : {"CCObject", "const CCObject"}) {
                    lua_getfield(L, -1, pszRoot);
                    bEngineClass = bEngineClass || lua_toboolean(L, -1);
                    lua_pop(L, 1);
                }
            }
            lua_pop(L, 1);
            if (bEngineClass) {
                lua_pushvalue(L, -1);
                watchMetatable(L);
                lua_pop(L, 1);
            }
        }
    }
    lua_settop(L, nTop);
}
