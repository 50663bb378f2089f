// The framework's TCP connection service: client sockets by caller-chosen id, a
// background thread that connects, flushes, reads and cuts packets, and events
// handed to the caller's listeners one per Process call on the main thread.
#pragma once
#include <vector>
#include "StringT.h"
#include "TEvent.h"

// Length of the first packet in the receive buffer: < 0 illegal data (the connection
// is dropped), 0 not enough data yet, > 0 the packet's size in bytes.
typedef int (*lpGetPacketSizeFunc)(const std::vector<char>& rBuffer);

class IVxNetwork : public Interface {
public:
    typedef std::vector<char> ByteVec;

    // Socket events, called on the main thread from Process.
    class Listener {
    public:
        virtual void OnNetworkConnect(int nSockId, bool bSuccess) = 0;
        virtual void OnNetworkRead(int nSockId, const ByteVec& packet) = 0;
        virtual void OnNetworkClosed(int nSockId) = 0;
        virtual ~Listener() {}
    };
    // Finished HTTP requests, called on the main thread from Process.
    class HttpListener {
    public:
        virtual void OnHttpResponse(unsigned uReqId, const ByteVec& body) = 0;
        virtual void OnHttpError(unsigned uReqId, int nErrorCode) = 0;
        virtual ~HttpListener() {}
    };

    // Pacing of the socket thread and the bound on unread input.
    struct Options {
        int nThreadIntervalMs = 10;           // pause between rounds
        int nWaitTimeoutMs = 1000;            // longest wait for socket readiness in a round
        unsigned uMaxInputBytes = 16u << 20;  // received bytes not yet cut into packets
        // Packets cut but not yet delivered (with their records): above it the thread
        // stops reading until Process has delivered enough, so a peer that floods is
        // held back by TCP instead of growing the queue.
        unsigned uMaxQueuedBytes = 16u << 20;
    };

    // Creates the socket thread (suspended); false without a listener or a thread.
    virtual bool Init(Listener* pListener, HttpListener* pHttpListener) = 0;
    // Starts a non-blocking connection; the result comes later as OnNetworkConnect.
    virtual bool Connect(int nSockId, const StringT<char>& host, unsigned short port, lpGetPacketSizeFunc pfnSize) = 0;
    virtual void CloseAll() = 0;          // drops every socket; queued events stay
    virtual bool Close(int nSockId) = 0;  // drops the socket and its queued events
    virtual bool IsConnected(int nSockId) = 0;
    // Sends now or queues behind pending output; false (and a closed event) on failure.
    virtual bool Send(int nSockId, const ByteVec& rBuffer) = 0;
    // Main thread, once per tick: at most one HTTP result and one socket event.
    virtual void Process() = 0;
    virtual void ClearEvents() = 0;
    virtual Listener* GetListener() = 0;
    virtual void SetListener(Listener* pListener) = 0;
    virtual void EnableStat(bool bOn) = 0;  // off also zeroes the counts
    virtual void GetStat(int& nRecv, int& nSend) = 0;
    // Settings; call before Init for the thread interval to apply.
    virtual void SetOptions(const Options& options) = 0;

    static bool CreateInstance();
    static IVxNetwork* GetInstance();
    static void ReleaseInstance();
};
