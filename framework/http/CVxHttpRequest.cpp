// HTTP request worker: one attempt per round on its own thread, a fresh connection
// each time, the response read until its framing says it is complete.
#include "http/CVxHttpRequest.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "http/CVxHttpResponseParser.h"
#include "http/VxHttpRequestText.h"
#include "net/VxSockOps.h"

namespace {

typedef CVxHttpResponseParser Parser;

// Body of an ordinary request: kept in the response.
class CMemoryBody : public Parser::IHandler {
public:
    explicit CMemoryBody(IVxHttp::Response& response) : m_response(response) {}
    int OnHeader(IVxHttp::Response&) override { return Parser::PARSE_MORE; }
    int OnBody(const char* data, size_t len) override {
        m_response.vecBody.insert(m_response.vecBody.end(), data, data + len);
        return IVxHttp::ERR_SUCC;
    }

private:
    IVxHttp::Response& m_response;
};

// Body of a download: appended to the sink, progress published to the client.
class CDownloadBody : public Parser::IHandler {
public:
    CDownloadBody(HttpRequestListener* pListener, unsigned uReqId, IHttpBufferReader* pSink)
        : m_pListener(pListener), m_uReqId(uReqId), m_pSink(pSink), m_nReceived(0) {}

    int OnHeader(IVxHttp::Response& response) override {
        int total = 0, body = 0;
        m_pListener->ParseDownloadHeader(response, total, body);
        int status = response.nStatus;
        if (status != 200 && status != 206 && status != 416) return IVxHttp::ERR_HEADER_FORMAT;
        m_pSink->SetFileSize(total, body);
        return status == 416 ? (int)IVxHttp::ERR_SUCC : (int)Parser::PARSE_MORE;
    }
    int OnBody(const char* data, size_t len) override {
        if (!m_pSink->ReadBuffer(data, (int)len)) return IVxHttp::ERR_FILE_WRITE;
        m_nReceived += (int)len;
        m_pSink->SetHasRecvSize(m_nReceived);
        int init = m_pSink->GetInitFileSize();
        m_pListener->SetDownloadInfo(m_uReqId, Sum(m_pSink->GetFileSize(), init), Sum(init, m_pSink->GetHasRecvSize()));
        return IVxHttp::ERR_SUCC;
    }

private:
    // A server may announce a body near the int range on top of a large file: clamp, never overflow.
    static int Sum(int a, int b) {
        long long s = (long long)a + (long long)b;
        return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : (int)s);
    }

    HttpRequestListener* m_pListener;
    unsigned m_uReqId;
    IHttpBufferReader* m_pSink;
    int m_nReceived;
};

// Closes the attempt's socket on every exit path.
struct CSocketHolder {
    int fd = -1;
    ~CSocketHolder() {
        if (fd >= 0) close(fd);
    }
};

unsigned Elapsed(unsigned since) {
    return VxSockNowMs() - since;
}

const unsigned kWaitSliceMs = 100;  // how often a wait looks at the abort flag

// Waits for events on fd until budgetMs have passed since startMs or the attempt is
// aborted; the poll revents, or 0 at the deadline or on abort.
int WaitWithin(int fd, short events, unsigned startMs, unsigned budgetMs, const std::atomic<bool>& abort) {
    for (;;) {
        unsigned spent = Elapsed(startMs);
        if (spent >= budgetMs || abort.load(std::memory_order_relaxed)) return 0;
        unsigned wait = budgetMs - spent;
        if (wait > kWaitSliceMs) wait = kWaitSliceMs;
        int rv = VxSockWait(fd, events, (int)wait);
        if (rv != 0) return rv;
    }
}

int ConnectSocket(HttpRequestListener* pListener, const IVxHttp::Request& r, const IVxHttp::Options& opt,
                  CSocketHolder& sock, const std::atomic<bool>& abort) {
    unsigned addr = pListener->GetHostByName(r.strHost);
    if (addr == 0) {
        WriteLog("VxHttp: Gethostbyname failed! host:%s.", r.strHost.c_str());
        return IVxHttp::ERR_GETHOSTBYNAME;
    }
    sock.fd = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (sock.fd < 0) return IVxHttp::ERR_CREATE_SOCKET;
    VxSockSetNonBlocking(sock.fd);

    struct sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(r.usPort);
    sa.sin_addr.s_addr = addr;
    if (connect(sock.fd, (const struct sockaddr*)&sa, sizeof(sa)) != 0) {
        if (errno != EINPROGRESS && errno != EINTR && errno != EAGAIN) return IVxHttp::ERR_CONNECT;
        unsigned start = VxSockNowMs();
        if (WaitWithin(sock.fd, POLLOUT, start, opt.uConnectTimeoutMs, abort) == 0)
            return IVxHttp::ERR_CONNECT;
        int err = 0;
        socklen_t len = sizeof(err);
        if (getsockopt(sock.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) return IVxHttp::ERR_CONNECT;
    }
    if (opt.nRecvBufBytes > 0) setsockopt(sock.fd, SOL_SOCKET, SO_RCVBUF, &opt.nRecvBufBytes, sizeof(int));
    if (opt.nSendBufBytes > 0) setsockopt(sock.fd, SOL_SOCKET, SO_SNDBUF, &opt.nSendBufBytes, sizeof(int));
    return IVxHttp::ERR_SUCC;
}

// Sends all bytes within the budget that started at t1.
int SendAll(int fd, const char* data, size_t len, unsigned t1, const IVxHttp::Options& opt, IVxHttp::Request& r,
            const std::atomic<bool>& abort) {
    size_t off = 0;
    while (off < len) {
        if (Elapsed(t1) > opt.uSendTimeoutMs || abort.load(std::memory_order_relaxed)) return IVxHttp::ERR_TIMEOUT;
        ssize_t n = VxSockSend(fd, data + off, len - off);
        if (n > 0) {
            off += (size_t)n;
            r.objResponse.nSendSize += (unsigned)n;
            continue;
        }
        if (n == 0) continue;
        int err = errno;
        if (!VxSockIsRetry(err)) {
            r.nSocketErrno = err;
            return IVxHttp::ERR_SEND;
        }
        if (err != EINTR) WaitWithin(fd, POLLOUT, t1, opt.uSendTimeoutMs + 1, abort);
    }
    return IVxHttp::ERR_SUCC;
}

int ReceiveResponse(int fd, Parser& parser, const IVxHttp::Options& opt, IVxHttp::Request& r,
                    const std::atomic<bool>& abort) {
    std::vector<char> scratch(opt.uRecvChunkBytes ? opt.uRecvChunkBytes : 4096);
    unsigned t2 = VxSockNowMs();
    for (;;) {
        if (Elapsed(t2) > opt.uRecvTimeoutMs || abort.load(std::memory_order_relaxed)) return IVxHttp::ERR_TIMEOUT;
        if (WaitWithin(fd, POLLIN, t2, opt.uRecvTimeoutMs + 1, abort) == 0) continue;
        ssize_t n = recv(fd, scratch.data(), scratch.size(), 0);
        if (n < 0) {
            int err = errno;
            if (VxSockIsRetry(err)) continue;
            r.nSocketErrno = err;
            return IVxHttp::ERR_RECV;
        }
        if (n == 0) return parser.OnClosed();
        t2 = VxSockNowMs();
        r.objResponse.nRecvSize += (unsigned)n;
        int code = parser.Feed(scratch.data(), (size_t)n);
        if (code != Parser::PARSE_MORE) return code;
    }
}

}  // namespace

CVxHttpRequest::CVxHttpRequest(HttpRequestListener* pListener, IVxHttp::Request* pRequest,
                               const IVxHttp::Options& options)
    : m_pThread(nullptr), m_pListener(pListener), m_pRequest(pRequest), m_nDone(0), m_bAbort(false),
      m_options(options) {
    StartThread();
}

CVxHttpRequest::~CVxHttpRequest() {
    m_bAbort.store(true);  // an attempt under way gives up within one wait slice
    if (m_pThread) IVxThread::Destroy(m_pThread);
}

bool CVxHttpRequest::StartThread() {
    m_pThread = IVxThread::Create(this, false, m_options.nWorkerIntervalMs);
    if (m_pThread) {
        m_pThread->Wake();  // the first attempt starts now, not one interval later
        return true;
    }
    m_pRequest->nErrorCode = IVxHttp::ERR_CREATE_THREAD;
    SetDone();
    return false;
}

void CVxHttpRequest::Restart() {
    m_nDone.store(0, std::memory_order_release);
    if (m_pThread)
        m_pThread->Wake();
    else
        StartThread();
}

void CVxHttpRequest::OnThreadRun(IVxThread* pThread) {
    if (IsDone()) return;
    m_pRequest->nErrorCode = RunAttempt();
    SetDone();
}

int CVxHttpRequest::RunAttempt() {
    IVxHttp::Request& r = *m_pRequest;
    unsigned t0 = VxSockNowMs();
    r.nSocketErrno = 0;
    r.nTimeReq = 0;
    StringT<char> text;
    if (!VxHttpBuildRequestText(r, text)) return IVxHttp::ERR_HEADER_FORMAT;
    IHttpBufferReader* pSink = r.bDownloadFile ? r.pBufferReader : nullptr;
    if (pSink && !pSink->OpenFile()) return IVxHttp::ERR_FILE_WRITE;

    CSocketHolder sock;
    int code = ConnectSocket(m_pListener, r, m_options, sock, m_bAbort);
    if (code == IVxHttp::ERR_SUCC) {
        unsigned t1 = VxSockNowMs();
        code = SendAll(sock.fd, text.data(), text.size(), t1, m_options, r, m_bAbort);
        if (code == IVxHttp::ERR_SUCC && !r.Buffer.empty())
            code = SendAll(sock.fd, r.Buffer.data(), r.Buffer.size(), t1, m_options, r, m_bAbort);
    }
    if (code == IVxHttp::ERR_SUCC) {
        CMemoryBody memory(r.objResponse);
        CDownloadBody download(m_pListener, r.uReqId, pSink);
        Parser parser;
        parser.Begin(&r.objResponse, pSink ? (Parser::IHandler*)&download : &memory, m_options,
                     r.strMethod == "HEAD", pSink ? (unsigned)INT_MAX : m_options.uMaxBodyBytes);
        code = ReceiveResponse(sock.fd, parser, m_options, r, m_bAbort);
    }
    if (pSink) pSink->CloseFile();
    if (code == IVxHttp::ERR_SUCC)
        r.nTimeReq = (int)Elapsed(t0);
    else
        r.objResponse.vecBody.clear();
    return code;
}
