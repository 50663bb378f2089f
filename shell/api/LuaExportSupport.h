// What the generated script API unit sees besides the bound classes: allocation of
// script-made objects through the framework allocator, the singleton getters, the
// type names of the declarations, and the few calls that need a guard at the border.
// Included by the generated unit only.
#pragma once

#include <string.h>
#include <set>
#include <utility>

#include <tolua++.h>

#include "IVxHttp.h"
#include "api/LuaExportHandles.h"
#include "IVxMemery.h"
#include "VxEvent.h"
#include "VxLog.h"

// ===== names the declarations use =====

typedef StringT<char> string;
typedef StringT<char> String;
typedef std::vector<char> BUFFER;

// ===== objects the scripts own =====

// Requests the scripts made, so that a download sink is held by one of them at most.
std::set<IVxHttp::Request*>& LuaExportScriptRequests();

template <class T>
inline void LuaExportOnNew(T*) {}
inline void LuaExportOnNew(IVxHttp::Request* p) { LuaExportScriptRequests().insert(p); }

// Constructs the object in a block of the framework allocator; null when none.
template <class T, class... Args>
inline void LuaExportConstruct(void* pBlock, Args&&... args) {
    new (pBlock) T(std::forward<Args>(args)...);
}
// The progress record's two-number form: the total first, then the bytes received.
template <>
inline void LuaExportConstruct<IVxHttp::DownloadInfo, int&, int&>(void* pBlock, int& nTotal, int& nRecv) {
    IVxHttp::DownloadInfo* p = new (pBlock) IVxHttp::DownloadInfo();
    p->nTotalSize = nTotal;
    p->nRecvSize = nRecv;
}

template <class T>
struct LuaExportFactory {
    int nLine;
    template <class... Args>
    T* operator()(Args&&... args) const {
        IVxMemery* pMem = IVxMemery::GetInstance();
        void* pBlock = pMem ? pMem->Alloc((unsigned)sizeof(T), "RozOdaru/GameScript/LuaExport", nLine) : nullptr;
        if (pBlock == nullptr) return nullptr;
        LuaExportConstruct<T, Args&&...>(pBlock, std::forward<Args>(args)...);
        T* pObject = static_cast<T*>(pBlock);
        LuaExportOnNew(pObject);
        return pObject;
    }
};

// Releases the collector's claim on the object at p (delete of an object the collector
// owns would otherwise free it twice).
void LuaExportForgetCollected(lua_State* L, void* p);
// True when the collector owns the object at p.
bool LuaExportIsCollected(lua_State* L, void* p);

// Handles on what goes with a freed object die with it: a request's sink and fields.
template <class T>
inline void LuaExportRelease(lua_State* L, T* p) {}
void LuaExportRelease(lua_State* L, IVxHttp::Request* p);
// A sink deleted by the script leaves the request that held it first.
void LuaExportRelease(lua_State* L, IHttpBufferReader* p);

// The handle at index 1, when it holds p, becomes dead: null, without its class, and
// forgotten by the run time's handle cache. Later use raises a Lua error.
void LuaExportKillHandle(lua_State* L, void* p);

template <class T>
inline void LuaExportDelete(lua_State* L, T* p) {
    if (p == nullptr) return;
    LuaExportKillHandle(L, p);
    LuaExportForgetCollected(L, p);
    LuaExportRelease(L, p);
    VxDelete(p);
}

#undef Mtolua_new
#undef Mtolua_delete
#define Mtolua_new(EXP) RZ_LUAEXPORT_NEW EXP
#define RZ_LUAEXPORT_NEW(T) \
    LuaExportFactory<T> { __LINE__ }
#define Mtolua_delete(EXP) LuaExportDelete(tolua_S, EXP)

// A constructor whose allocation failed pushed nil: nothing to give the collector.
inline void LuaExportRegisterGc(lua_State* L, int lo) {
    if (lua_touserdata(L, lo) != nullptr) tolua_register_gc(L, lo);
}
#define tolua_register_gc(L, lo) LuaExportRegisterGc(L, lo)

// ===== singletons =====

// The instance, or null after logging the singleton assertion.
void LuaExportNoSingleton();
template <class T>
inline T* LuaExportSingleton() {
    T* p = T::PeekSingleton();
    if (p == nullptr) LuaExportNoSingleton();
    return p;
}

// ===== guarded calls =====

// Global log functions: the text is the message, never a format.
inline void LuaExportWriteLog(const char* pszText) { WriteLog("%s", pszText ? pszText : ""); }
inline void LuaExportDbgPrtCon(const char* pszText) { DbgPrtCon("%s", pszText ? pszText : ""); }
inline void LuaExportDbgPrtOut(const char* pszText) { DbgPrtOut("%s", pszText ? pszText : ""); }

// Appends at most the given text's bytes.
inline bool ReadBuffer(IHttpBufferReader* self, const char* pszData, int nLen) {
    size_t uText = pszData ? strlen(pszData) : 0;
    if (nLen < 0) nLen = 0;
    if ((size_t)nLen > uText) nLen = (int)uText;
    return self->ReadBuffer(pszData ? pszData : "", nLen);
}

// Takes ownership of the handler unless the collector owns it.
bool Reg(VxEvent* self, lua_State* L, VxEvtFunc* pFunc);
// A sink stored in a request: the one held before is released; a sink another
// request holds is refused.
void LuaExportStoreSink(lua_State* L, IVxHttp::Request* self, IHttpBufferReader* pSink);
// Releases the HTTP client; the scripts' handles on it and on its progress records die.
void LuaExportHttpRelease(lua_State* L);
// The client's progress record for the id (remembered, to die with the client).
const IVxHttp::DownloadInfo* GetDownloadInfo(IVxHttp* self, lua_State* L, unsigned uId);
// The request's download file; the handle on the sink it replaces dies.
void SetDownloadFile(IVxHttp::Request* self, lua_State* L, VxString& strPath);
