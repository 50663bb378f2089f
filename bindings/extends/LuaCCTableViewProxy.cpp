// The table-view proxy: every event pushed as its name and arguments and handed to
// the hook in protected mode; the Lua stack is left as it was found.
#include "extends/LuaCCTableViewProxy.h"

#include <algorithm>

#include <tolua++.h>
#include <lua.hpp>

#include "VxLog.h"
#include "extends/CCTableViewCellEx.h"
#include "extends/LuaProxySupport.h"
#include "script/CCLuaEngine.h"

namespace e2d {
namespace extension {

namespace {

using rzproxy::luaStack;

// Pushes a cell under its own class, or as a plain cell while that class is unknown
// to the scripts.
void pushCell(lua_State* L, CCTableViewCell* pCell) {
    // Only a CCTableViewCellEx tries its own type name. A nil on top means that push failed;
    // popping it keeps exactly one value pushed per cell.
    if (dynamic_cast<CCTableViewCellEx*>(pCell)) {
        luaStack()->pushCCObject(pCell, "CCTableViewCellEx");
        if (!lua_isnil(L, -1)) return;
        lua_pop(L, 1);
    }
    luaStack()->pushCCObject(pCell, "CCTableViewCell");
}

}  // namespace

// A hook still set when the proxy dies is released here.
CCTableViewProxy::~CCTableViewProxy() { unhook(); }

CCTableViewProxy* CCTableViewProxy::create() {
    CCTableViewProxy* pProxy = new CCTableViewProxy();
    if (!pProxy->init()) {
        delete pProxy;
        return nullptr;
    }
    pProxy->autorelease();
    return pProxy;
}

void CCTableViewProxy::hook(int handler) {
    // Logs and overwrites; the old handler id is not released.
    if (m_handler != 0) WriteLog("*ASSERT(%s) in %d line of %s*", "m_handler == 0", 12, "LuaCCTableViewProxy");
    m_handler = handler;
}

void CCTableViewProxy::unhook() { rzproxy::releaseHook(m_handler); }

// ============================================================ calling the hook

lua_State* CCTableViewProxy::beginEvent(const char* pszEvent) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, pszEvent);
    return pStack ? pStack->getLuaState() : nullptr;
}

bool CCTableViewProxy::callHook(lua_State* L, int nArgs) {
    // The count passed in includes the event name. On failure those values are popped, so the
    // caller's lua_settop finds only its own base.
    if (!luaStack()->pushFunctionByHandler(m_handler)) {
        lua_pop(L, nArgs);
        return false;
    }
    // For example, with 3 arguments the function is inserted at -4, under the name, table and
    // index, as a Lua call needs.
    lua_insert(L, -(nArgs + 1));
    return luaStack()->callWithReport(nArgs, 1);
}

int CCTableViewProxy::integerResult(lua_State* L) {
    switch (lua_type(L, -1)) {
        case LUA_TNUMBER: {
            // Truncated toward zero and held to the integers (NaN is 0).
            const double d = lua_tonumber(L, -1);
            if (!(d == d)) return 0;
            // For example, 3.9 gives 3, -2.5 gives -2 and 1e10 gives 2147483647.
            return static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, d)));
        }
        case LUA_TBOOLEAN: return lua_toboolean(L, -1) ? 1 : 0;
        default: return 1;
    }
}

int CCTableViewProxy::sendEvent(lua_State* L, int nBase, int nArgs) {
    const int nResult = callHook(L, nArgs) ? integerResult(L) : 0;
    // nBase lies below the event name, so the name, the arguments and the result are all dropped.
    lua_settop(L, nBase);
    return nResult;
}

// ============================================================ events

void CCTableViewProxy::scrollViewDidScroll(CCScrollView*) {
    // lua_gettop(L) - 1 is the top before beginEvent pushed the name, so the stack ends as it was
    // found.
    if (lua_State* L = beginEvent("scrollViewDidScroll")) sendEvent(L, lua_gettop(L) - 1, 1);
}

void CCTableViewProxy::scrollViewDidZoom(CCScrollView*) {
    if (lua_State* L = beginEvent("scrollViewDidZoom")) sendEvent(L, lua_gettop(L) - 1, 1);
}

void CCTableViewProxy::tableCellTouched(CCTableView* table, CCTableViewCell* cell) {
    lua_State* L = beginEvent("tableCellTouched");
    if (!L) return;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    pushCell(L, cell);
    sendEvent(L, nBase, 3);
}

CCSize CCTableViewProxy::cellSizeForTable(CCTableView* table) {
    CCSize oSize(0, 0);
    lua_State* L = beginEvent("cellSizeForTable");
    if (!L) return oSize;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    // Two arguments: the event name and the table.
    if (callHook(L, 2)) {
        // tolua's checks take absolute indices.
        const int nResult = lua_gettop(L);
        tolua_Error err;
        if (!lua_isnil(L, nResult) && tolua_isusertype(L, nResult, "CCSize", 0, &err)) {
            // The size is copied out before lua_settop drops the result from the stack.
            if (const CCSize* pSize = static_cast<const CCSize*>(tolua_tousertype(L, nResult, nullptr))) oSize = *pSize;
        }
    }
    lua_settop(L, nBase);
    return oSize;
}

CCTableViewCell* CCTableViewProxy::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    CCTableViewCell* pOffered = nullptr;
    // The offered cell is found before the event, so it is still returned when there is no hook or
    // Lua engine.
    if (table) {
        pOffered = table->usedCellWithIndex(idx);
        if (!pOffered) pOffered = table->dequeueCell();
    }
    lua_State* L = beginEvent("tableCellAtIndex");
    if (!L) return pOffered;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    lua_pushinteger(L, static_cast<lua_Integer>(idx));
    int nArgs = 3;
    // The hook gets four arguments when a cell is offered and three (name, table, index) when none
    // is.
    if (pOffered) {
        pushCell(L, pOffered);
        ++nArgs;
    }
    CCTableViewCell* pCell = pOffered;
    if (callHook(L, nArgs)) {
        const int nResult = lua_gettop(L);
        tolua_Error err;
        // Only a CCTableViewCellEx replaces the offered cell; nil, a plain cell or anything else
        // keeps it.
        if (!lua_isnil(L, nResult) && tolua_isusertype(L, nResult, "CCTableViewCellEx", 0, &err)) {
            if (void* p = tolua_tousertype(L, nResult, nullptr)) pCell = static_cast<CCTableViewCellEx*>(p);
        }
    }
    lua_settop(L, nBase);
    return pCell;
}

unsigned int CCTableViewProxy::numberOfCellsInTableView(CCTableView* table) {
    lua_State* L = beginEvent("numberOfCellsInTableView");
    if (!L) return 0;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    // A negative count is an empty list, not four billion cells.
    return static_cast<unsigned int>(std::max(0, sendEvent(L, nBase, 2)));
}

void CCTableViewProxy::actionFinishOpen(CCTableView* table, CCTableViewCell* cell) {
    // The script sees these event names with their underscores.
    lua_State* L = beginEvent("actionFinish_Open");
    if (!L) return;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    pushCell(L, cell);
    sendEvent(L, nBase, 3);
}

void CCTableViewProxy::actionFinishClose(CCTableView* table) {
    lua_State* L = beginEvent("actionFinish_Close");
    if (!L) return;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    sendEvent(L, nBase, 2);
}

void CCTableViewProxy::tablePageTurn(CCTableView* table, int direction) {
    lua_State* L = beginEvent("tablePageTurn");
    if (!L) return;
    const int nBase = lua_gettop(L) - 1;
    luaStack()->pushCCObject(table, "CCTableView");
    lua_pushinteger(L, direction);
    sendEvent(L, nBase, 3);
}

}  // namespace extension
}  // namespace e2d
