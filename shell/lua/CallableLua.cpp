// Lua callables: keeping the function in the main state's registry, calling it
// through the host's protected call, and refusing calls into a state a reload closed.
#include "lua/CallableLua.h"

#include "VxLog.h"
#include "lua/CVxLua.h"
#include "script/tolua_fix.h"

namespace {

// Registry key of the table that maps each callable's address, as light userdata, to its Lua
// function.
const char kMapping[] = "tolua_refid_func_mapping";

// Pushes the mapping table of the main state (creating it when it is missing).
void pushMapping(lua_State* L) {
    lua_pushstring(L, kMapping);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    // The non-table value, nil when the key is absent, is dropped first; rawset pops only the key
    // and the copy, so the new table stays on top.
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, kMapping);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// True when both states share one registry, that is one Lua universe.
bool sameUniverse(lua_State* A, lua_State* B) {
    lua_pushvalue(A, LUA_REGISTRYINDEX);
    lua_pushvalue(B, LUA_REGISTRYINDEX);
    // Coroutines share their parent's registry, so a coroutine and the main state compare equal
    // here.
    bool bSame = lua_topointer(A, -1) == lua_topointer(B, -1);
    lua_pop(A, 1);
    lua_pop(B, 1);
    return bSame;
}

}  // namespace

namespace Vx {
namespace Scene {

void CallableLua::OpenRegistry(lua_State* L) {
    lua_pushstring(L, kMapping);
    // This replaces any existing table, so every function stored under the key in this state is
    // dropped.
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

CallableLua::CallableLua(lua_State* L, int nIndex) : m_pLuaState(nullptr), m_uStateGeneration(0) {
    int nTop = lua_gettop(L);
    // A relative index becomes absolute: with 5 values, -1 gives 5. Pseudo-indices and 0 fall
    // outside 1..top and leave the callable holding nothing.
    int nAbs = nIndex > 0 ? nIndex : nTop + nIndex + 1;
    if (nAbs < 1 || nAbs > nTop || !lua_isfunction(L, nAbs)) return;
    lua_State* pMain = CVxLua::LiveState();
    if (pMain == nullptr || !sameUniverse(L, pMain)) {
        WriteLog("LUA: a callable needs a function of the host's live Lua state");
        return;
    }
    int nMainTop = lua_gettop(pMain);
    lua_pushvalue(L, nAbs);
    // lua_xmove only moves values between states of one universe, which sameUniverse checked
    // above.
    if (L != pMain) lua_xmove(L, pMain, 1);  // outlives the coroutine
    pushMapping(pMain);
    lua_pushlightuserdata(pMain, this);
    // The stack is function, mapping, key, so -3 is the function; it is stored under this object's
    // address.
    lua_pushvalue(pMain, -3);
    lua_rawset(pMain, -3);
    lua_settop(pMain, nMainTop);
    m_pLuaState = pMain;
    // The generation lets StateAlive reject a reloaded state that reuses the same pointer.
    m_uStateGeneration = CVxLua::LiveGeneration();
}

CallableLua::~CallableLua() {
    if (m_pLuaState != nullptr && StateAlive()) {
        // The final call comes before the entry is cleared, since CallFunction looks the function
        // up through the mapping.
        CallFunction(true);
        pushMapping(m_pLuaState);
        lua_pushlightuserdata(m_pLuaState, this);
        lua_pushnil(m_pLuaState);
        lua_rawset(m_pLuaState, -3);
        lua_pop(m_pLuaState, 1);
    }
    m_pLuaState = nullptr;
}

void CallableLua::Call() { DoCall(false); }

bool CallableLua::StateAlive() const {
    if (m_pLuaState == CVxLua::LiveState() && m_uStateGeneration == CVxLua::LiveGeneration() && !CVxLua::IsClosing()) {
        return true;
    }
    // The log is quiet only while the host closes this callable's own generation.
    if (!CVxLua::IsClosing() || m_uStateGeneration != CVxLua::LiveGeneration()) {
        WriteLog("LUA: callable of a closed Lua state (a reload); call refused");
    }
    return false;
}

void CallableLua::DoCall(bool bFinal) {
    if (m_pLuaState == nullptr || !StateAlive()) return;
    CallFunction(bFinal);
}

void CallableLua::CallFunction(bool bFinal) {
    lua_State* L = m_pLuaState;
    pushMapping(L);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    // With no entry, such as after OpenRegistry recreated the table, the nil is popped and nothing
    // is called.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushboolean(L, bFinal);
    CVxLua::SafeCall(L, 1, 0);
}

}  // namespace Scene
}  // namespace Vx

void MakeCallableLua(VxSharedPtr<Vx::Scene::Callable>& result, lua_State* L, int nIndex) {
    // The constructor may find no function; the callable is still returned, and HoldsFunction
    // tells the cases apart.
    Vx::Scene::CallableLua* pCallable = VX_NEW(Vx::Scene::CallableLua, L, nIndex);
    VxSharedPtr<Vx::Scene::Callable> ptr(pCallable);
    result.swap(ptr);
}

bool CheckFunctionArg(lua_State* L, int nIndex, tolua_Error* err) {
    return toluafix_check_function(L, nIndex, "LUA_FUNCTION", 0, err) != 0;
}
