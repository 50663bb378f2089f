// HTTP client service: worker queue, retries, finished queue, host cache and
// download progress.
#include "http/CVxHttp.h"

#include <cstdlib>
#include "base/TVxServiceInstance.h"
#include "http/CVxHttpFile.h"
#include "http/VxHostLookup.h"
#include "net/VxSockOps.h"

// This is static, so one resolver serves every client, including those made by CreateClient.
CVxHttp::ResolveFunc CVxHttp::s_pfnResolve = nullptr;

// ---- Instance ---------------------------------------------------------------

bool IVxHttp::CreateInstance() { return TVxServiceInstance<CVxHttp>::Create(); }
void IVxHttp::ReleaseInstance() { TVxServiceInstance<CVxHttp>::Release(); }
IVxHttp* IVxHttp::GetInstance() { return TVxServiceInstance<CVxHttp>::Get(); }
// Unlike GetInstance, this makes a new client on each call, and the caller owns it.
IVxHttp* IVxHttp::CreateClient() { return VX_NEW(CVxHttp); }

// m_options is declared before m_uMaxBodyBytes, so the default options exist when their cap is
// copied into the atomic.
CVxHttp::CVxHttp() : m_uBodyBytes(0), m_uMaxBodyBytes(m_options.uMaxTotalBodyBytes) {}

CVxHttp::~CVxHttp() {
    // Every attempt under way is told to stop first, so the joins below overlap
    // instead of waiting for one worker after another.
    for (size_t i = 0; i < m_queWorkers.size(); ++i) m_queWorkers[i]->Cancel();
    // Each worker is deleted before the request it works on, so the request is not freed while its
    // worker is still alive.
    while (!m_queWorkers.empty()) {
        CVxHttpRequest* pWorker = m_queWorkers.front();
        m_queWorkers.pop_front();
        Request* pRequest = pWorker->GetRequest();
        VX_DELETE(pWorker);
        VX_DELETE(pRequest);
    }
    // Finished requests that were never popped are freed here. Popped ones belong to the caller.
    while (!m_queFinished.empty()) {
        VX_DELETE(m_queFinished.front());
        m_queFinished.pop_front();
    }
}

void CVxHttp::SetResolver(ResolveFunc pfnResolve) {
    s_pfnResolve = pfnResolve;
}

// The cap is also stored in the atomic because workers read it through ChargeBody.
void CVxHttp::SetOptions(const Options& options) {
    m_options = options;
    m_uMaxBodyBytes.store(options.uMaxTotalBodyBytes, std::memory_order_relaxed);
}

// ---- Requests ---------------------------------------------------------------

bool CVxHttp::SendRequest(const Request& r) {
    // The clone is owned by the client from here on. The caller keeps its own request.
    return PushRequest(r.Clone());
}

bool CVxHttp::PushRequest(Request* pRequest) {
    IF_NOT(pRequest) return false;
    // Charged before the worker starts: from then on the body belongs to its thread.
    const size_t held = pRequest->objResponse.vecBody.capacity();
    m_uBodyBytes.fetch_add(held, std::memory_order_relaxed);
    CVxHttpRequest* pWorker = VX_NEW(CVxHttpRequest, static_cast<HttpRequestListener*>(this), pRequest, m_options);
    // The charge is refunded when no worker could be made.
    if (!pWorker) {
        RefundBody(held);
        return false;
    }
    m_queWorkers.push_back(pWorker);
    DbgPrtOut("VxHttp: Request[%u] push!", pRequest->uReqId);
    return true;
}

// Runs on the main thread. A failed attempt with retries left is restarted in place and its worker
// stays queued. Otherwise the request moves to the finished queue and the worker is deleted. For
// example, ucRetry 2 allows three attempts before a failing request is finished.
void CVxHttp::PollWorkers() {
    for (std::deque<CVxHttpRequest*>::iterator it = m_queWorkers.begin(); it != m_queWorkers.end();) {
        CVxHttpRequest* pWorker = *it;
        if (!pWorker->IsDone()) {
            ++it;
            continue;
        }
        Request* pRequest = pWorker->GetRequest();
        if (pRequest->nErrorCode != ERR_SUCC) {
            WriteLog("VxHttp: HttpRequest failed! ErrorCode:%d. SockectErrno:%d. RequestTime:%d. Retry:%d.",
                     pRequest->nErrorCode, pRequest->nSocketErrno, pRequest->nTimeReq, (int)pRequest->ucRetry);
            if (pRequest->ucRetry > 0) {
                pRequest->Reset();
                --pRequest->ucRetry;
                pWorker->Restart();
                ++it;
                continue;
            }
        }
        m_queFinished.push_back(pRequest);
        // erase returns the next position, so no worker is skipped.
        it = m_queWorkers.erase(it);
        VX_DELETE(pWorker);
    }
}

bool CVxHttp::AllWorkersDone() const {
    for (size_t i = 0; i < m_queWorkers.size(); ++i) {
        if (!m_queWorkers[i]->IsDone()) return false;
    }
    return true;
}

// Returns one finished request per call, oldest first. Polling first lets a request that finished
// since the last call come back at once.
IVxHttp::Request* CVxHttp::PopRequest() {
    PollWorkers();
    if (m_queFinished.empty()) return nullptr;
    Request* pRequest = m_queFinished.front();
    m_queFinished.pop_front();
    RefundBody(pRequest->objResponse.vecBody.capacity());  // the caller holds the body from now on
    DbgPrtOut("VxHttp: Request[%u] popup! Succ:%d.", pRequest->uReqId, (int)pRequest->IsSucc());
    return pRequest;
}

IHttpBufferReader* CVxHttp::CreateHttpFile() {
    return VX_NEW(CVxHttpFile);
}

// ---- Shared with the workers -------------------------------------------------

const IVxHttp::DownloadInfo* CVxHttp::GetDownloadInfo(unsigned id) {
    // Returns NULL until a worker has recorded progress for the id. The pointer outlives the lock
    // because std::map nodes do not move when other ids are inserted.
    CVxAutoLock guard(m_downloadLock);
    std::map<unsigned, DownloadInfo>::const_iterator it = m_mapDownload.find(id);
    return it == m_mapDownload.end() ? nullptr : &it->second;
}

void CVxHttp::SetDownloadInfo(unsigned id, int total, int recv) {
    CVxAutoLock guard(m_downloadLock);
    // operator[] creates the entry on the first progress report for an id.
    DownloadInfo& info = m_mapDownload[id];
    info.nRecvSize = recv;
    info.nTotalSize = total;
}

// The lock guards the cache only: a slow lookup never holds up other workers nor a
// release (the system resolver used here is safe from several threads).
unsigned CVxHttp::FindHost(const String& host) {
    // 0 means not cached, which is why StoreHost never stores 0.
    CVxAutoLock guard(m_hostLock);
    std::map<String, unsigned>::const_iterator it = m_mapHost.find(host);
    return it == m_mapHost.end() ? 0 : it->second;
}

void CVxHttp::StoreHost(const String& host, unsigned addr) {
    // A failed lookup is not cached, so the next request for that host tries again.
    if (addr == 0) return;
    CVxAutoLock guard(m_hostLock);
    // insert keeps the existing entry when two workers resolved the same host.
    m_mapHost.insert(std::make_pair(host, addr));
}

// This lookup blocks and cannot be cancelled. No lock is held during it, only around the cache
// check and the store.
unsigned CVxHttp::GetHostByName(const String& host) {
    unsigned addr = FindHost(host);
    if (addr != 0) return addr;
    DbgPrtOut("VxHttp: Begin gethostbyname!");
    addr = s_pfnResolve ? s_pfnResolve(host.c_str()) : VxSockResolveIPv4(host.c_str());
    DbgPrtOut("VxHttp: End gethostbyname!");
    StoreHost(host, addr);
    return addr;
}

unsigned CVxHttp::ResolveHost(const String& host, const CVxHttpCancel& cancel) {
    unsigned addr = FindHost(host);
    if (addr != 0) return addr;
    DbgPrtOut("VxHttp: Begin gethostbyname!");
    // The lookup is the same as in GetHostByName, but it runs through VxHostLookup together with
    // the worker's cancel signal.
    addr = VxHostLookup(s_pfnResolve ? s_pfnResolve : &VxSockResolveIPv4, host, cancel);
    DbgPrtOut("VxHttp: End gethostbyname!");
    StoreHost(host, addr);
    return addr;
}

// On a failed compare_exchange, held is reloaded and the cap test repeats, so two workers cannot
// both pass on the same headroom. For example, with cap 100, held 90 and bytes 20, the sum is 110,
// so the charge is refused and nothing is charged.
bool CVxHttp::ChargeBody(size_t bytes) {
    const unsigned long long cap = m_uMaxBodyBytes.load(std::memory_order_relaxed);
    unsigned long long held = m_uBodyBytes.load(std::memory_order_relaxed);
    do {
        if (held + bytes > cap) return false;
    } while (!m_uBodyBytes.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

void CVxHttp::RefundBody(size_t bytes) {
    // Callers refund only what was charged before, since fetch_sub on the unsigned counter has no
    // floor.
    m_uBodyBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

// A 200 takes content-length as both total and body. A 206 takes the number after '/' in
// content-range as total and content-length as body. For example, "bytes 100-199/1000" with length
// 100 gives total 1000 and body 100. A 416 gives the full size and body 0. Any other status is
// logged and leaves both outputs untouched. Every path returns true.
bool CVxHttp::ParseDownloadHeader(const Response& response, int& total, int& body) {
    int length = 0;
    StringMap::const_iterator cl = response.mapHeader.find("content-length");
    // atoi gives 0 for a number it cannot read.
    if (cl != response.mapHeader.end()) length = atoi(cl->second.c_str());
    int full = 0;
    StringMap::const_iterator cr = response.mapHeader.find("content-range");
    if (cr != response.mapHeader.end()) {
        size_t slash = cr->second.find('/');
        if (slash != String::npos) full = atoi(cr->second.c_str() + slash + 1);
    }
    switch (response.nStatus) {
    case 416: total = full; body = 0; break;
    case 206: total = full; body = length; break;
    case 200: total = length; body = length; break;
    default: WriteLog("VxHttp: Download File Request error, Status Code is %d!", response.nStatus); break;
    }
    return true;
}
