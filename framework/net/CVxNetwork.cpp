// Socket service: table of sockets, the socket thread's round, the event queue and
// the per-tick hand-over to the caller's listeners.
#include "net/CVxNetwork.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include "IVxHttp.h"
#include "VxLog.h"
#include "base/TVxServiceInstance.h"
#include "net/CVxSocket.h"

// One socket a round waits on, copied out of the table so the poll can run without the table lock.
// The serial lets HandleReady skip a socket that was closed, or closed and connected again under
// the same id, while the poll waited.
struct CVxNetwork::WAIT_ITEM {
    int nSockId;
    unsigned uSerial;
};

// ---- Instance ---------------------------------------------------------------

bool IVxNetwork::CreateInstance() { return TVxServiceInstance<CVxNetwork>::Create(); }
IVxNetwork* IVxNetwork::GetInstance() { return TVxServiceInstance<CVxNetwork>::Get(); }
void IVxNetwork::ReleaseInstance() { TVxServiceInstance<CVxNetwork>::Release(); }

CVxNetwork::CVxNetwork()
    : m_bInit(false), m_pThread(nullptr), m_uQueuedBytes(0), m_bStat(false), m_uRecvBytes(0), m_uSendBytes(0),
      m_pListener(nullptr), m_pHttpListener(nullptr), m_uNextSerial(0),
      m_nWakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_uRounds(0) {}

// The thread is destroyed before the table and the queue are emptied, so no round touches a socket
// or event being freed. CloseAll here queues no close events.
CVxNetwork::~CVxNetwork() {
    if (m_pThread) {
        m_pThread->Resume();  // a sleeping thread ends at once
        WakeRound();          // and so does a round waiting on its sockets
        IVxThread::Destroy(m_pThread);
    }
    m_pThread = nullptr;
    CloseAll();
    ClearEvents();
    if (m_nWakeFd >= 0) close(m_nWakeFd);
}

// Options must be set before Init, because the thread interval is read only here. A failed thread
// creation leaves m_bInit false, so Init may be tried again.
bool CVxNetwork::Init(Listener* pListener, HttpListener* pHttpListener) {
    IF_NOT(pListener) return false;
    if (m_bInit) {  // a second thread would be left running
        WriteLog("VxNet: Init called again, ignored.");
        return false;
    }
    // No process-wide SIGPIPE handler: every send passes MSG_NOSIGNAL.
    m_pThread = IVxThread::Create(this, true, m_options.nThreadIntervalMs);
    IF_NOT(m_pThread) return false;
    m_pListener = pListener;
    m_pHttpListener = pHttpListener;
    m_bInit = true;
    return true;
}

// ---- Table ------------------------------------------------------------------

CVxSocket* CVxNetwork::GetSocketById(int nSockId) {
    CVxAutoLock guard(m_tableLock);
    std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.find(nSockId);
    return it == m_mapSocket.end() ? nullptr : it->second.pSocket;
}

int CVxNetwork::GetSocketCount() {
    CVxAutoLock guard(m_tableLock);
    return (int)m_mapSocket.size();
}

// The socket starts a non-blocking connect. Its result arrives later as one EVT_CONNECT event from
// the round.
bool CVxNetwork::Connect(int nSockId, const StringT<char>& host, unsigned short port, lpGetPacketSizeFunc pfnSize) {
    IF_NOT(m_bInit) return false;
    IF_NOT(nSockId >= 0) return false;
    IF_NOT(this->GetSocketCount() + 1 < FD_SETSIZE) return false;
    IF_NOT(NULL == this->GetSocketById( nSockId )) return false;
    CVxSocket* pSocket = VX_NEW(CVxSocket);
    IF_NOT(pSocket) return false;
    if (!pSocket->Connect(nSockId, host, port, pfnSize)) {
        VX_DELETE(pSocket);
        return false;
    }
    CVxAutoLock guard(m_tableLock);
    // bConnected and bFailed start false, so the round first waits for POLLOUT and runs the
    // connect check. Each connect takes a new serial: closing id 5 with serial 3 and connecting it
    // again gives serial 4.
    SOCKET_ITEM item = {false, false, ++m_uNextSerial, pSocket};
    m_mapSocket[nSockId] = item;
    // Under the table lock, so a round deciding to suspend cannot overtake this resume.
    if (m_pThread->IsSuspended()) m_pThread->Resume();
    WakeRound();
    return true;
}

// The close event is queued before the socket is freed. Locks are taken table first, then events,
// the same order Close uses.
void CVxNetwork::DropSocket(std::map<int, SOCKET_ITEM>::iterator it) {
    EVT_DATA* pEvent = VX_NEW(EVT_DATA, (unsigned char)EVT_CLOSED, it->first, 0);
    QueueEvent(pEvent);
    VX_DELETE(it->second.pSocket);
    m_mapSocket.erase(it);
}

// A caller's Close queues no EVT_CLOSED and also removes the id's undelivered events, so the
// listener hears nothing more of this socket. Returns false for an unknown id.
bool CVxNetwork::Close(int nSockId) {
    CVxAutoLock guard(m_tableLock);
    std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.find(nSockId);
    if (it == m_mapSocket.end()) return false;
    VX_DELETE(it->second.pSocket);
    m_mapSocket.erase(it);
    CVxAutoLock events(m_eventLock);
    for (std::deque<EVT_DATA*>::iterator e = m_queEvent.begin(); e != m_queEvent.end();) {
        if ((*e)->nSockId != nSockId) {
            ++e;
            continue;
        }
        ForgetEvent(*e);
        VX_DELETE(*e);
        e = m_queEvent.erase(e);
    }
    return true;
}

// Frees every socket without queuing close events. The thread is left as it is and suspends at its
// next round, which finds the table empty.
void CVxNetwork::CloseAll() {
    CVxAutoLock guard(m_tableLock);
    for (std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.begin(); it != m_mapSocket.end(); ++it)
        VX_DELETE(it->second.pSocket);
    m_mapSocket.clear();
}

bool CVxNetwork::IsConnected(int nSockId) {
    CVxAutoLock guard(m_tableLock);
    std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.find(nSockId);
    return it != m_mapSocket.end() && it->second.bConnected;
}

bool CVxNetwork::Send(int nSockId, const ByteVec& rBuffer) {
    IF_NOT(!rBuffer.empty()) return false;
    if (!IsConnected(nSockId)) return false;
    // Counted before the socket send is tried, so a send that then fails is counted too.
    if (m_bStat) m_uSendBytes += (unsigned)rBuffer.size();
    CVxAutoLock guard(m_tableLock);
    std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.find(nSockId);
    if (it == m_mapSocket.end()) return false;
    if (it->second.pSocket->Send(rBuffer)) {
        // Pending output wakes the round so that its next wait adds POLLOUT for this socket.
        if (it->second.pSocket->HasPendingData()) WakeRound();
        return true;
    }
    // A send error drops the socket: it leaves the table and the listener gets EVT_CLOSED.
    DropSocket(it);
    return false;
}

// ---- Events -----------------------------------------------------------------

namespace {

// What a queued event holds in memory: its record and its packet.
size_t EventCost(const CVxNetwork::EVT_DATA* pEvent) {
    // Capacity, not size, so the packet's allocated storage counts. A record with an empty buffer
    // still costs sizeof(EVT_DATA), so no queued event costs 0.
    return sizeof(*pEvent) + pEvent->Buffer.capacity();
}

}  // namespace

// Reading pauses once the total reaches uMaxQueuedBytes; CollectWaits then stops asking for
// POLLIN.
void CVxNetwork::QueueEvent(EVT_DATA* pEvent) {
    IF_NOT(pEvent) return;
    CVxAutoLock guard(m_eventLock);
    m_queEvent.push_back(pEvent);
    m_uQueuedBytes += EventCost(pEvent);
}

// Called with the event lock held. Example with uMaxQueuedBytes 1000: removing a 100-byte event
// from a total of 1040 leaves 940, so reading resumes. The round, possibly waiting without POLLIN
// until nWaitTimeoutMs, is woken to collect again.
void CVxNetwork::ForgetEvent(EVT_DATA* pEvent) {
    bool bWasPaused = IsReadingPaused();
    m_uQueuedBytes -= EventCost(pEvent);
    if (bWasPaused && !IsReadingPaused()) WakeRound();
}

void CVxNetwork::ClearEvents() {
    CVxAutoLock guard(m_eventLock);
    for (size_t i = 0; i < m_queEvent.size(); ++i) {
        ForgetEvent(m_queEvent[i]);
        VX_DELETE(m_queEvent[i]);
    }
    m_queEvent.clear();
}

// Each call delivers at most one HTTP result and one network event, so a burst of packets spreads
// over several ticks. Listeners run outside the event lock, so they may call Send or Close.
void CVxNetwork::Process() {
    IVxHttp* pHttp = IVxHttp::GetInstance();
    if (m_pHttpListener && pHttp) {
        if (IVxHttp::Request* pRequest = pHttp->PopRequest()) {
            if (pRequest->nErrorCode != 0)
                m_pHttpListener->OnHttpError(pRequest->uReqId, pRequest->nErrorCode);
            else
                m_pHttpListener->OnHttpResponse(pRequest->uReqId, pRequest->objResponse.vecBody);
            VX_DELETE(pRequest);
        }
    }
    IF_NOT(m_pListener) return;
    if (m_uQueuedBytes == 0) return;  // every queued event costs something: none waits
    EVT_DATA* pEvent = nullptr;
    {
        CVxAutoLock guard(m_eventLock);
        if (m_queEvent.empty()) return;
        pEvent = m_queEvent.front();
        m_queEvent.pop_front();
        ForgetEvent(pEvent);
    }
    // For EVT_CONNECT, nError 0 means success. Received bytes are counted when delivered, not when
    // read.
    switch (pEvent->ucType) {
    case EVT_PACKET:
        if (m_bStat) m_uRecvBytes += (unsigned)pEvent->Buffer.size();
        m_pListener->OnNetworkRead(pEvent->nSockId, pEvent->Buffer);
        break;
    case EVT_CONNECT: m_pListener->OnNetworkConnect(pEvent->nSockId, pEvent->nError == 0); break;
    case EVT_CLOSED: m_pListener->OnNetworkClosed(pEvent->nSockId); break;
    }
    VX_DELETE(pEvent);
}

size_t CVxNetwork::GetEventCount() {
    CVxAutoLock guard(m_eventLock);
    return m_queEvent.size();
}

bool CVxNetwork::IsThreadSuspended() {
    return m_pThread && m_pThread->IsSuspended();
}

// Turning statistics off resets both counters; turning them on keeps the values.
void CVxNetwork::EnableStat(bool bOn) {
    m_bStat = bOn;
    if (!bOn) m_uRecvBytes = m_uSendBytes = 0;
}

void CVxNetwork::GetStat(int& nRecv, int& nSend) {
    nRecv = (int)m_uRecvBytes;
    nSend = (int)m_uSendBytes;
}

// ---- Socket round -------------------------------------------------------------

void CVxNetwork::WakeRound() {
    // Adds 1 to the eventfd counter, which makes the wake entry of a round's poll readable. A
    // failed write on the non-blocking counter means it already holds a large count, so the result
    // can be ignored.
    if (m_nWakeFd < 0) return;
    uint64_t one = 1;
    ssize_t n = write(m_nWakeFd, &one, sizeof(one));
    (void)n;
}

// One read returns the eventfd counter and resets it to 0, so all pending wakes are consumed at
// once.
void CVxNetwork::DrainWake() {
    uint64_t count;
    ssize_t n = read(m_nWakeFd, &count, sizeof(count));
    (void)n;
}

// Drops dead sockets and lists what to wait for; false (thread suspended) when nothing is left.
bool CVxNetwork::CollectWaits(std::vector<WAIT_ITEM>& waits, std::vector<struct pollfd>& fds) {
    // A socket not yet connected waits for POLLOUT, which reports the end of its connect. A
    // connected socket waits for input unless reading is paused, and for POLLOUT only while output
    // is pending. Failed sockets stay in the table but are not polled.
    CVxAutoLock guard(m_tableLock);
    const short sRead = IsReadingPaused() ? 0 : POLLIN;
    for (std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.begin(); it != m_mapSocket.end();) {
        SOCKET_ITEM& item = it->second;
        if (!item.pSocket || item.pSocket->IsClosed()) {
            std::map<int, SOCKET_ITEM>::iterator dead = it++;
            DropSocket(dead);
            continue;
        }
        if (!item.bFailed) {
            WAIT_ITEM w = {it->first, item.uSerial};
            waits.push_back(w);
            struct pollfd p;
            p.fd = item.pSocket->GetSocket();
            p.events = POLLOUT;
            if (item.bConnected) p.events = (short)(sRead | (item.pSocket->HasPendingData() ? POLLOUT : 0));
            p.revents = 0;
            fds.push_back(p);
        }
        ++it;
    }
    if (!waits.empty()) return true;
    // Suspended under the table lock, so Connect cannot add a socket between the empty check and
    // the suspend.
    m_pThread->Suspend();
    return false;
}

// Counts every round, including those that suspended the thread or timed out.
void CVxNetwork::OnThreadRun(IVxThread* pThread) {
    RunRound();
    ++m_uRounds;
}

void CVxNetwork::RunRound() {
    std::vector<WAIT_ITEM> waits;
    std::vector<struct pollfd> fds;
    if (!CollectWaits(waits, fds)) return;
    // The wake entry goes last, so fds[i] matches waits[i] for every socket and fds.back() is the
    // eventfd.
    struct pollfd wake;
    wake.fd = m_nWakeFd;
    wake.events = POLLIN;
    wake.revents = 0;
    fds.push_back(wake);

    // Polls without the table lock, so Connect, Close and Send are not held up. A timeout or an
    // error ends the round, and the next round collects again.
    int n = poll(fds.data(), fds.size(), m_options.nWaitTimeoutMs);
    if (n <= 0) return;
    if (fds.back().revents) DrainWake();

    CVxAutoLock guard(m_tableLock);
    for (size_t i = 0; i < waits.size(); ++i) {
        if (fds[i].revents) HandleReady(waits[i], fds[i].revents);
    }
}

// Runs with the table lock held by RunRound.
void CVxNetwork::HandleReady(const WAIT_ITEM& wait, short revents) {
    std::map<int, SOCKET_ITEM>::iterator it = m_mapSocket.find(wait.nSockId);
    if (it == m_mapSocket.end() || it->second.uSerial != wait.uSerial) return;  // closed meanwhile
    SOCKET_ITEM& item = it->second;
    if (item.pSocket->IsClosed()) {
        DropSocket(it);
        return;
    }
    if (!item.bConnected) {
        ConnectCheck(item, wait.nSockId);
        return;
    }
    bool bOk = true;
    // Pending output is flushed first. Input on the same socket is read in a later round, when the
    // next poll reports it again.
    if ((revents & POLLOUT) && item.pSocket->HasPendingData())
        bOk = item.pSocket->Flush();
    else if (revents & (POLLIN | POLLERR | POLLHUP))
        bOk = ReceivePackets(item.pSocket, wait.nSockId);
    if (!bOk) DropSocket(it);
}

void CVxNetwork::ConnectCheck(SOCKET_ITEM& item, int nSockId) {
    int err = 0;
    socklen_t len = sizeof(err);
    // SO_ERROR yields the connect's result: 0 for success, otherwise the error code that the event
    // carries.
    if (getsockopt(item.pSocket->GetSocket(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    QueueEvent(VX_NEW(EVT_DATA, (unsigned char)EVT_CONNECT, nSockId, err));
    if (err == 0)
        item.bConnected = true;
    else
        item.bFailed = true;  // reported once; it waits for the caller's Close
}

// Reads and cuts packets; false when the connection is gone. Packets that arrived
// before the peer closed are still cut, so they reach the listener ahead of the close.
bool CVxNetwork::ReceivePackets(CVxSocket* pSocket, int nSockId) {
    bool bOpen = pSocket->Recv(m_options.uMaxInputBytes);
    for (;;) {
        EVT_DATA* pEvtData = VX_NEW(EVT_DATA, (unsigned char)EVT_PACKET, nSockId, 0);
        IF_NOT(pEvtData) return bOpen;
        if (!pSocket->GetPacket(pEvtData->Buffer)) {
            VX_DELETE(pEvtData);
            break;
        }
        QueueEvent(pEvtData);
    }
    if (!bOpen) return false;
    // Example with uMaxInputBytes 65536: a packet whose size function asks for 70000 bytes never
    // completes and the input stops at 65536 or more. The connection is dropped rather than
    // waiting forever.
    if (!pSocket->IsClosed() && pSocket->GetInputSize() >= m_options.uMaxInputBytes) {
        WriteLog("VxNet: Input over %u bytes without a packet! Connection reset.", m_options.uMaxInputBytes);
        return false;
    }
    return true;
}
