// CNetMgr: the scripts' game-server connection (socket id 1, framed packets) and
// HTTP results. Owns the socket service and the HTTP client; every delivery to the
// scripts happens in the logic tick's network pump, on the main thread.
#pragma once

#include "IVxNetwork.h"
#include "StringT.h"
#include "TSingleton.h"

class CNetMgr : public IVxNetwork::Listener, public IVxNetwork::HttpListener, public TSingleton<CNetMgr> {
public:
    // The one game-server connection.
    static const int kSockId = 1;

    CNetMgr();
    // Releases the HTTP client, then the socket service.
    virtual ~CNetMgr();

    // Lua OnNetworkConnect(connected).
    void OnNetworkConnect(int nSockId, bool bConnected) override;
    // Checks a unit of socket 1; Lua OnNetworkRead(payload) with its exact length.
    void OnNetworkRead(int nSockId, const IVxNetwork::ByteVec& vecUnit) override;
    // Lua OnNetworkClosed().
    void OnNetworkClosed(int nSockId) override;
    // The stream cutter handed to the socket service.
    virtual lpGetPacketSizeFunc GetPacketSizeFunc();
    // Lua OnHttpRespose(id, body) with the body's exact length.
    void OnHttpResponse(unsigned uReqId, const IVxNetwork::ByteVec& vecBody) override;
    // Lua OnHttpError(id, code).
    void OnHttpError(unsigned uReqId, int nError) override;

    // Creates the socket service and the HTTP client and starts them; false when the
    // socket service cannot start.
    bool Init();
    // The network pump: at most one HTTP result and one socket event.
    void Process();
    // Starts connecting socket 1; the result comes as OnNetworkConnect.
    bool Connect(const StringT<char>& strHost, unsigned short usPort);
    void Disconnect();
    // Frames the payload and sends it on socket 1.
    bool SendMsg(const StringT<char>& strPayload);
    bool SendMsg(const char* pData, size_t uSize);

    // The stream cutter: bytes of the next unit, 0 while more are needed, < 0 illegal.
    static int GetPacketSize(const IVxNetwork::ByteVec& vecBuffer);
};
