// The HTTP client service: runs each pushed request on a worker, retries failed
// ones, hands finished ones back one per poll, and keeps the host cache and the
// download progress table the workers and scripts share.
#pragma once
#include <atomic>
#include <deque>
#include <map>
#include "CVxLock.h"
#include "IVxHttp.h"
#include "http/CVxHttpRequest.h"

class CVxHttp : public IVxHttp, public HttpRequestListener {
public:
    // Resolver asked on a host-cache miss: IPv4 address in network order, 0 when none.
    typedef unsigned (*ResolveFunc)(const char* szHost);

    CVxHttp();
    // Cancels every attempt under way first, then joins the workers and frees every request
    // it still holds; a host lookup under way is left to finish on its own.
    ~CVxHttp() override;

    bool Init() override { return true; }
    bool SendRequest(const Request& r) override;
    bool PushRequest(Request* pRequest) override;
    Request* PopRequest() override;
    IHttpBufferReader* CreateHttpFile() override;
    const DownloadInfo* GetDownloadInfo(unsigned id) override;
    unsigned GetHostByName(const String& host) override;
    bool ParseDownloadHeader(const Response& response, int& total, int& body) override;
    void SetDownloadInfo(unsigned id, int total, int recv) override;
    unsigned ResolveHost(const String& host, const CVxHttpCancel& cancel) override;
    bool ChargeBody(size_t bytes) override;
    void RefundBody(size_t bytes) override;
    void SetOptions(const Options& options) override;
    const Options& GetOptions() const override { return m_options; }

    // Whether every queued worker has finished its current attempt (main thread).
    bool AllWorkersDone() const;
    // Test seam: the resolver asked on a cache miss; NULL restores the system resolver.
    static void SetResolver(ResolveFunc pfnResolve);

private:
    void PollWorkers();
    unsigned FindHost(const String& host);
    void StoreHost(const String& host, unsigned addr);

    CVxLock m_hostLock;
    std::map<String, unsigned> m_mapHost;
    CVxLock m_downloadLock;
    std::map<unsigned, DownloadInfo> m_mapDownload;
    std::deque<CVxHttpRequest*> m_queWorkers;
    std::deque<Request*> m_queFinished;
    Options m_options;
    std::atomic<unsigned long long> m_uBodyBytes;     // capacity of the in-memory bodies held
    std::atomic<unsigned long long> m_uMaxBodyBytes;  // the cap on them (workers read it)

    static ResolveFunc s_pfnResolve;
};
