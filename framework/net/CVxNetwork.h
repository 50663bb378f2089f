// The socket service: a table of client sockets by id, one background thread that
// waits on them all, and a locked queue of events drained one per Process call.
#pragma once
#include <poll.h>
#include <atomic>
#include <deque>
#include <map>
#include "CVxLock.h"
#include "IVxNetwork.h"
#include "IVxThread.h"

class CVxSocket;

class CVxNetwork : public IVxNetwork, public IVxThreadListener {
public:
    enum { EVT_PACKET = 1, EVT_CONNECT = 2, EVT_CLOSED = 3 };

    struct EVT_DATA {
        unsigned char ucType;
        int nSockId;
        int nError;      // SO_ERROR for EVT_CONNECT, else 0
        ByteVec Buffer;  // the packet for EVT_PACKET
        EVT_DATA(unsigned char type, int id, int err) : ucType(type), nSockId(id), nError(err) {}
    };

    struct SOCKET_ITEM {
        bool bConnected;
        bool bFailed;        // its connect check failed (reported once)
        unsigned uSerial;    // tells this socket from a later one under the same id
        CVxSocket* pSocket;  // owned
    };

    CVxNetwork();
    ~CVxNetwork() override;

    bool Init(Listener* pListener, HttpListener* pHttpListener) override;
    bool Connect(int nSockId, const StringT<char>& host, unsigned short port, lpGetPacketSizeFunc pfnSize) override;
    void CloseAll() override;
    bool Close(int nSockId) override;
    bool IsConnected(int nSockId) override;
    bool Send(int nSockId, const ByteVec& rBuffer) override;
    void Process() override;
    void ClearEvents() override;
    Listener* GetListener() override { return m_pListener; }
    void SetListener(Listener* pListener) override { m_pListener = pListener; }
    void EnableStat(bool bOn) override;
    void GetStat(int& nRecv, int& nSend) override;
    void SetOptions(const Options& options) override { m_options = options; }

    void OnThreadCreate(IVxThread* pThread) override {}
    void OnThreadRun(IVxThread* pThread) override;  // one socket round
    void OnThreadExit(IVxThread* pThread) override {}

    size_t GetEventCount();                                   // events queued and not yet delivered
    size_t GetQueuedBytes() const { return m_uQueuedBytes; }  // their cost, records included
    bool IsThreadSuspended();                                 // the socket thread sleeps until the next Connect
    unsigned GetRoundCount() const { return m_uRounds; }      // socket rounds completed so far

private:
    struct WAIT_ITEM;

    CVxSocket* GetSocketById(int nSockId);
    int GetSocketCount();
    void DropSocket(std::map<int, SOCKET_ITEM>::iterator it);  // table lock held
    void RunRound();
    void QueueEvent(EVT_DATA* pEvent);
    // Removes a queued event's cost; wakes the round when reading may go on again.
    void ForgetEvent(EVT_DATA* pEvent);
    bool IsReadingPaused() const { return m_uQueuedBytes >= m_options.uMaxQueuedBytes; }
    bool CollectWaits(std::vector<WAIT_ITEM>& waits, std::vector<struct pollfd>& fds);
    void HandleReady(const WAIT_ITEM& wait, short revents);
    void ConnectCheck(SOCKET_ITEM& item, int nSockId);
    bool ReceivePackets(CVxSocket* pSocket, int nSockId);
    void WakeRound();
    void DrainWake();

    bool m_bInit;
    IVxThread* m_pThread;
    std::map<int, SOCKET_ITEM> m_mapSocket;
    CVxLock m_tableLock;
    CVxLock m_eventLock;
    std::deque<EVT_DATA*> m_queEvent;
    std::atomic<size_t> m_uQueuedBytes;  // cost of the queued events (EventCost)
    bool m_bStat;
    unsigned m_uRecvBytes;
    unsigned m_uSendBytes;
    Listener* m_pListener;
    HttpListener* m_pHttpListener;
    Options m_options;
    unsigned m_uNextSerial;
    int m_nWakeFd;  // eventfd that ends a round's wait when the table or output changes
    std::atomic<unsigned> m_uRounds;
};
