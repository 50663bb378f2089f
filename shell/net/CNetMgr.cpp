// The game-server connection and the HTTP results, delivered to Lua globals.
#include "net/CNetMgr.h"

#include <lua.hpp>

#include "IVxHttp.h"
#include "VxLog.h"
#include "lua/CVxLua.h"
#include "net/NetFrame.h"
#include "script/LuaGlobals.h"

namespace {

// The live Lua state with the global pushed, or null (logged) without a Lua host.
lua_State* PushGlobal(const char* pszName) {
    // The caller pushes its arguments above the global and calls SafeCall with their count. A null
    // return means the delivery is skipped.
    CVxLua* pLua = CVxLua::GetSingletonPtr();
    lua_State* L = pLua != nullptr ? pLua->GetLuaState() : nullptr;
    if (L != nullptr) LuaPushGlobalSafe(L, pszName);
    return L;
}

}  // namespace

CNetMgr::CNetMgr() {}

// Releases the instances in the reverse of the order Init created them.
CNetMgr::~CNetMgr() {
    IVxHttp::ReleaseInstance();
    IVxNetwork::ReleaseInstance();
}

// The HTTP Init result is not checked. If the network Init fails, false is returned but both
// instances stay until the destructor.
bool CNetMgr::Init() {
    IVxNetwork::CreateInstance();
    IVxHttp::CreateInstance();
    if (IVxHttp* pHttp = IVxHttp::GetInstance()) pHttp->Init();
    IVxNetwork* pNet = IVxNetwork::GetInstance();
    if (pNet == nullptr || !pNet->Init(this, this)) {
        // Logs the failed check before Init returns false.
        WriteLog("*IF_NOT(%s)* in %s, %d", "IVxNetwork::GetInstance().Init(this, this)", "RozOdaru/GameNet/NetMgr", 69);
        return false;
    }
    return true;
}

void CNetMgr::Process() {
    if (IVxNetwork* pNet = IVxNetwork::GetInstance()) pNet->Process();
}

bool CNetMgr::Connect(const StringT<char>& strHost, unsigned short usPort) {
    IVxNetwork* pNet = IVxNetwork::GetInstance();
    // Everything goes through the single socket kSockId; the size function lets the network split
    // the incoming stream into packets.
    return pNet != nullptr && pNet->Connect(kSockId, strHost, usPort, GetPacketSizeFunc());
}

void CNetMgr::Disconnect() {
    if (IVxNetwork* pNet = IVxNetwork::GetInstance()) pNet->Close(kSockId);
}

bool CNetMgr::SendMsg(const StringT<char>& strPayload) { return SendMsg(strPayload.data(), strPayload.size()); }

// The payload is wrapped by NetFrame::Encode before it is sent; returns false when there is no
// network instance.
bool CNetMgr::SendMsg(const char* pData, size_t uSize) {
    IVxNetwork* pNet = IVxNetwork::GetInstance();
    if (pNet == nullptr) return false;
    IVxNetwork::ByteVec vecFrame;
    NetFrame::Encode(pData, uSize, vecFrame);
    return pNet->Send(kSockId, vecFrame);
}

int CNetMgr::GetPacketSize(const IVxNetwork::ByteVec& vecBuffer) { return NetFrame::PacketSize(vecBuffer); }

lpGetPacketSizeFunc CNetMgr::GetPacketSizeFunc() { return &CNetMgr::GetPacketSize; }

// ===== deliveries to Lua =====

void CNetMgr::OnNetworkConnect(int, bool bConnected) {
    if (lua_State* L = PushGlobal("OnNetworkConnect")) {
        lua_pushboolean(L, bConnected ? 1 : 0);
        CVxLua::SafeCall(L, 1, 0);
    }
}

void CNetMgr::OnNetworkRead(int nSockId, const IVxNetwork::ByteVec& vecUnit) {
    // Units from other sockets, and units NetFrame cannot decode, are dropped without a call to
    // Lua.
    if (nSockId != kSockId) return;
    StringT<char> strPayload;
    if (!NetFrame::Decode(vecUnit, strPayload)) return;
    if (lua_State* L = PushGlobal("OnNetworkRead")) {
        // The decoded payload goes to Lua with its full length, zero bytes included.
        lua_pushlstring(L, strPayload.data(), strPayload.size());
        CVxLua::SafeCall(L, 1, 0);
    }
}

void CNetMgr::OnNetworkClosed(int) {
    if (lua_State* L = PushGlobal("OnNetworkClosed")) CVxLua::SafeCall(L, 0, 0);
}

void CNetMgr::OnHttpResponse(unsigned uReqId, const IVxNetwork::ByteVec& vecBody) {
    // The Lua handler is looked up under exactly this global name and receives the request id and
    // the whole body.
    if (lua_State* L = PushGlobal("OnHttpRespose")) {
        lua_pushnumber(L, (lua_Number)uReqId);
        lua_pushlstring(L, vecBody.data(), vecBody.size());
        CVxLua::SafeCall(L, 2, 0);
    }
}

void CNetMgr::OnHttpError(unsigned uReqId, int nError) {
    // Lua receives the request id and the error code as two numbers.
    if (lua_State* L = PushGlobal("OnHttpError")) {
        lua_pushnumber(L, (lua_Number)uReqId);
        lua_pushinteger(L, nError);
        CVxLua::SafeCall(L, 2, 0);
    }
}
