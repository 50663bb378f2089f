// One HTTP request run on a worker thread of its own: resolve, connect without
// blocking, write the request, read the response by its framing, stream downloads.
#pragma once
#include <atomic>
#include "IVxHttp.h"
#include "IVxThread.h"
#include "http/CVxHttpCancel.h"

// The face of the client that workers see.
class HttpRequestListener {
public:
    virtual unsigned GetHostByName(const StringT<char>& host) = 0;
    virtual bool ParseDownloadHeader(const IVxHttp::Response& response, int& total, int& body) = 0;
    virtual void SetDownloadInfo(unsigned id, int total, int recv) = 0;
    // The cached address of host, else a lookup given up when cancel is raised; 0 when none.
    virtual unsigned ResolveHost(const StringT<char>& host, const CVxHttpCancel& cancel) = 0;
    // Reserves bytes of in-memory body under the cap over all requests; false when over it.
    virtual bool ChargeBody(size_t bytes) = 0;
    // Gives back bytes reserved with ChargeBody.
    virtual void RefundBody(size_t bytes) = 0;

protected:
    ~HttpRequestListener() {}
};

class CVxHttpRequest : public IVxThreadListener {
public:
    // Starts the worker thread at once; without a thread the request is done with ERR_CREATE_THREAD.
    CVxHttpRequest(HttpRequestListener* pListener, IVxHttp::Request* pRequest, const IVxHttp::Options& options);
    // Cancels an attempt under way, then stops and joins the thread; the request is not owned.
    virtual ~CVxHttpRequest();
    // Any thread: makes an attempt under way give up at once (before the destructor joins).
    void Cancel() { m_cancel.Raise(); }

    void OnThreadCreate(IVxThread* pThread) override {}
    void OnThreadRun(IVxThread* pThread) override;
    void OnThreadExit(IVxThread* pThread) override {}

    // Main thread, once done: clears the done flag and runs the next attempt at once.
    void Restart();
    bool IsDone() const { return m_nDone.load(std::memory_order_acquire) != 0; }
    IVxHttp::Request* GetRequest() const { return m_pRequest; }

    // One attempt on the calling thread: fills the request's response and counters and
    // returns the result code (also used by the worker thread).
    int RunAttempt();

private:
    bool StartThread();
    void SetDone() { m_nDone.store(1, std::memory_order_release); }

    IVxThread* m_pThread;
    HttpRequestListener* m_pListener;
    IVxHttp::Request* m_pRequest;
    std::atomic<int> m_nDone;
    CVxHttpCancel m_cancel;  // raised when the worker is destroyed mid-attempt
    IVxHttp::Options m_options;
};
