// Border support of the script API: the collector registry checks, the download sinks
// of script-made requests, and the handlers that the framework takes over.
#include "api/LuaExportSupport.h"

#include "misc/CRelayEvent.h"
#include "script/tolua_fix.h"

// The registry of values the scripts own, shared with the generated modules.
#include "ToluaOwnership.inc"

namespace {

// Pushes the run time's table of collector-owned objects (nil when there is none).
void pushCollected(lua_State* L) {
    lua_pushstring(L, "tolua_gc");
    // Exactly one value is pushed, and each caller pops it.
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// The script request that holds the sink, other than pExcept; null when none.
IVxHttp::Request* holderOf(IHttpBufferReader* pSink, IVxHttp::Request* pExcept) {
    // A linear scan over every request the scripts made.
    for (IVxHttp::Request* pRequest : LuaExportScriptRequests()) {
        if (pRequest != pExcept && pRequest->pBufferReader == pSink) return pRequest;
    }
    return nullptr;
}

}  // namespace

std::set<IVxHttp::Request*>& LuaExportScriptRequests() {
    // Never destroyed: the Lua state may close during the process's exit, after the
    // statics, and its collector still reaches here.
    static std::set<IVxHttp::Request*>* s_pRequests = new std::set<IVxHttp::Request*>();
    return *s_pRequests;
}

bool LuaExportIsCollected(lua_State* L, void* p) {
    // The stack ends as it began: the table, and the looked-up value if there is one, are both
    // popped.
    pushCollected(L);
    bool bOwned = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        // Any non-nil entry for p counts as owned by the collector.
        bOwned = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return bOwned;
}

void LuaExportForgetCollected(lua_State* L, void* p) {
    pushCollected(L);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        // With p's entry removed, the collector no longer frees p.
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void LuaExportKillHandle(lua_State* L, void* p) {
    void** ppBox = static_cast<void**>(lua_touserdata(L, 1));
    // The handle at stack index 1 must still box p; otherwise nothing changes.
    if (ppBox == nullptr || *ppBox != p) return;
    if (lua_getmetatable(L, 1)) {
        toluafix_push_live_values(L);
        if (lua_istable(L, -1)) {
            lua_pushlightuserdata(L, p);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
        // Pops the live-values table and the metatable.
        lua_pop(L, 2);
    }
    *ppBox = nullptr;
    lua_pushnil(L);
    // With a null box and no metatable, a later method call through the handle raises a Lua error.
    lua_setmetatable(L, 1);
}

void LuaExportKillHandleOf(lua_State* L, void* p, const char* pszType) {
    if (p == nullptr) return;
    // A handle may have been pushed under "T" or "const T", so both registries are searched.
    for (int nConst = 0; nConst < 2; ++nConst) {
        lua_pushfstring(L, "%s%s", nConst ? "const " : "", pszType);
        lua_rawget(L, LUA_REGISTRYINDEX);
        // A type that was never registered has no table and is skipped.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        toluafix_push_live_values(L);
        if (lua_istable(L, -1)) {
            lua_pushlightuserdata(L, p);
            lua_rawget(L, -2);
            void** ppBox = static_cast<void**>(lua_touserdata(L, -1));
            // The handle is killed only while its box still holds p.
            if (ppBox != nullptr && *ppBox == p) {
                *ppBox = nullptr;
                lua_pushnil(L);
                lua_setmetatable(L, -2);
            }
            lua_pop(L, 1);
            // p's live entry is dropped, so a later push of the same address makes a new handle.
            lua_pushlightuserdata(L, p);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
        lua_pop(L, 2);
    }
}

void LuaExportRelease(lua_State* L, IVxHttp::Request* p) {
    // The request leaves the set first, so holderOf no longer finds it.
    LuaExportScriptRequests().erase(p);
    // The header, cookie, buffer and response are members of the request, so their handles die
    // with it too.
    LuaExportKillHandleOf(L, p->pBufferReader, "IHttpBufferReader");
    LuaExportKillHandleOf(L, &p->Header, "std::map<String,String>");
    LuaExportKillHandleOf(L, &p->Cookie, "std::map<String,String>");
    LuaExportKillHandleOf(L, &p->Buffer, "BUFFER");
    LuaExportKillHandleOf(L, &p->objResponse, "IVxHttp::Response");
}

namespace {

// Progress records of the client handed to the scripts.
std::set<const void*>& progressHandedOut() {
    static std::set<const void*>* s_pSet = new std::set<const void*>();  // outlives closing states
    return *s_pSet;
}

}  // namespace

void LuaExportServiceGone(lua_State* L, void* pService, const char* pszType) {
    if (L != nullptr) LuaExportKillHandleOf(L, pService, pszType);
}

void LuaExportHttpGone(lua_State* L) {
    IVxHttp* pHttp = IVxHttp::GetInstance();
    // With no client or no state, nothing is touched.
    if (pHttp == nullptr || L == nullptr) return;
    LuaExportKillHandleOf(L, pHttp, "IVxHttp");
    for (const void* p : progressHandedOut()) LuaExportKillHandleOf(L, const_cast<void*>(p), "IVxHttp::DownloadInfo");
    // Emptied so that records of a later client start fresh.
    progressHandedOut().clear();
}

void LuaExportHttpRelease(lua_State* L) {
    if (IVxHttp::GetInstance() == nullptr) return;
    // Handles die before the client is released, so none outlives it.
    LuaExportHttpGone(L);
    IVxHttp::ReleaseInstance();
}

const IVxHttp::DownloadInfo* GetDownloadInfo(IVxHttp* self, lua_State* L, unsigned uId) {
    const IVxHttp::DownloadInfo* pInfo = self->GetDownloadInfo(uId);
    // Remembered so that LuaExportHttpGone can kill the handle later.
    if (pInfo != nullptr) progressHandedOut().insert(pInfo);
    return pInfo;
}

void SetDownloadFile(IVxHttp::Request* self, lua_State* L, VxString& strPath) {
    // The script's handle on the current sink dies before the request changes its download file.
    LuaExportKillHandleOf(L, self->pBufferReader, "IHttpBufferReader");
    self->SetDownloadFile(strPath);
}

void LuaExportRelease(lua_State* L, IHttpBufferReader* p) {
    while (IVxHttp::Request* pRequest = holderOf(p, nullptr)) pRequest->pBufferReader = nullptr;
}

void LuaExportNoSingleton() {
    WriteLog("*ASSERT(%s) in %d line of %s*", "s_singleton", 43, "../../../../include/TSingleton");
}

bool Reg(VxEvent* self, lua_State* L, VxEvtFunc* pFunc) {
    // A handler the collector owns is refused; otherwise both the collector and the event would
    // free it.
    if (pFunc != nullptr && LuaExportIsCollected(L, pFunc)) {
        WriteLog("LUA: VxEvent.Reg refuses a handler the collector owns");
        return false;
    }
    if (!self->Reg(pFunc)) return false;
    // After a successful registration, the collector lets go of the handler.
    rz_tolua_disown(L, pFunc);  // the event frees it now
    return true;
}

bool RegisterEvent(CRelayEvent* self, lua_State* L, int nType, VxEvtFunc* pHandler) {
    if (pHandler != nullptr && LuaExportIsCollected(L, pHandler)) {
        WriteLog("LUA: CRelayEvent.RegisterEvent refuses a handler the collector owns");
        return false;
    }
    // A zero result counts as failure, and the handler stays owned by the script.
    if (self->RegisterEvent(nType, pHandler) == 0) return false;
    if (pHandler != nullptr) rz_tolua_disown(L, pHandler);  // the queue frees it now
    return true;
}

void LuaExportStoreSink(lua_State* L, IVxHttp::Request* self, IHttpBufferReader* pSink) {
    if (pSink == self->pBufferReader) return;
    // A sink held by another request is refused, so deleting it here cannot leave that request
    // pointing to freed memory.
    if (pSink != nullptr && holderOf(pSink, self) != nullptr) {
        WriteLog("LUA: pBufferReader refused: the sink belongs to another request");
        return;
    }
    IHttpBufferReader* pOld = self->pBufferReader;
    self->pBufferReader = pSink;
    // The old sink's handle dies before the sink is deleted, so no script handle reaches freed
    // memory.
    LuaExportKillHandleOf(L, pOld, "IHttpBufferReader");
    VxDelete(pOld);
}
