// HTTP request worker: one attempt per round on its own thread, a fresh connection
// each time, the response read until its framing says it is complete.
#include "http/CVxHttpRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <vector>

#include "http/CVxHttpBodies.h"
#include "http/CVxHttpResponseParser.h"
#include "http/VxHttpRequestText.h"
#include "net/VxSockOps.h"

namespace {

typedef CVxHttpResponseParser Parser;

// Closes the attempt's socket on every exit path.
struct CSocketHolder {
    int fd = -1;
    ~CSocketHolder() {
        if (fd >= 0) close(fd);
    }
};

unsigned Elapsed(unsigned since) { return VxSockNowMs() - since; }

// Waits for events on fd until budgetMs have passed since startMs or the attempt is
// cancelled; the poll revents, or 0 at the deadline or on cancel.
int WaitWithin(int fd, short events, unsigned startMs, unsigned budgetMs, const CVxHttpCancel& cancel) {
    for (;;) {
        unsigned spent = Elapsed(startMs);
        if (spent >= budgetMs || cancel.IsRaised()) return 0;
        int rv = cancel.Wait(fd, events, budgetMs - spent);
        if (rv != 0) return rv;
    }
}

int ConnectSocket(HttpRequestListener* pListener, const IVxHttp::Request& r, const IVxHttp::Options& opt,
                  CSocketHolder& sock, const CVxHttpCancel& cancel) {
    unsigned addr = pListener->ResolveHost(r.strHost, cancel);
    if (cancel.IsRaised()) return IVxHttp::ERR_TIMEOUT;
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
        if (WaitWithin(sock.fd, POLLOUT, start, opt.uConnectTimeoutMs, cancel) == 0) return IVxHttp::ERR_CONNECT;
        int err = 0;
        socklen_t len = sizeof(err);
        if (getsockopt(sock.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) return IVxHttp::ERR_CONNECT;
    }
    if (opt.nRecvBufBytes > 0) setsockopt(sock.fd, SOL_SOCKET, SO_RCVBUF, &opt.nRecvBufBytes, sizeof(int));
    if (opt.nSendBufBytes > 0) setsockopt(sock.fd, SOL_SOCKET, SO_SNDBUF, &opt.nSendBufBytes, sizeof(int));
    return IVxHttp::ERR_SUCC;
}

// Sends all bytes within the budget that started at t1. The budget is looked at only
// when the socket takes nothing, so a slow start never fails a send that could go on.
int SendAll(int fd, const char* data, size_t len, unsigned t1, const IVxHttp::Options& opt, IVxHttp::Request& r,
            const CVxHttpCancel& cancel) {
    size_t off = 0;
    while (off < len) {
        if (cancel.IsRaised()) return IVxHttp::ERR_TIMEOUT;
        ssize_t n = VxSockSend(fd, data + off, len - off);
        if (n > 0) {
            off += (size_t)n;
            r.objResponse.nSendSize += (unsigned)n;
            continue;
        }
        int err = n == 0 ? EAGAIN : errno;
        if (!VxSockIsRetry(err)) {
            r.nSocketErrno = err;
            return IVxHttp::ERR_SEND;
        }
        if (Elapsed(t1) > opt.uSendTimeoutMs) return IVxHttp::ERR_TIMEOUT;
        if (err != EINTR) WaitWithin(fd, POLLOUT, t1, opt.uSendTimeoutMs + 1, cancel);
    }
    return IVxHttp::ERR_SUCC;
}

// The receive-side clocks: silence, the header deadline and the minimum body rate.
class CReceiveClock {
public:
    explicit CReceiveClock(const IVxHttp::Options& opt)
        : m_opt(opt),
          m_uStart(VxSockNowMs()),
          m_uLastData(m_uStart),
          m_uWindowStart(0),
          m_uWindowBytes(0),
          m_bBody(false) {}

    // Data arrived; bBody once the final header is in.
    void OnData(size_t n, bool bBody) {
        m_uLastData = VxSockNowMs();
        if (bBody && !m_bBody) {
            m_bBody = true;
            m_uWindowStart = m_uLastData;
            return;  // the bytes that completed the header start the body window
        }
        if (m_bBody) m_uWindowBytes += n;
    }

    // ERR_TIMEOUT (logged) when a bound is broken, else ERR_SUCC and the ms to wait at most.
    int Check(unsigned& waitMs) {
        waitMs = Remaining(m_uLastData, m_opt.uRecvTimeoutMs);
        if (waitMs == 0) return IVxHttp::ERR_TIMEOUT;
        if (!m_bBody && m_opt.uHeaderTimeoutMs) {
            unsigned left = Remaining(m_uStart, m_opt.uHeaderTimeoutMs);
            if (left == 0) {
                WriteLog("VxHttp: Response header not complete within %u ms!", m_opt.uHeaderTimeoutMs);
                return IVxHttp::ERR_TIMEOUT;
            }
            if (left < waitMs) waitMs = left;
        }
        if (m_bBody && m_opt.uMinBodyBytes && m_opt.uMinBodyWindowMs) {
            if (Elapsed(m_uWindowStart) >= m_opt.uMinBodyWindowMs) {
                if (m_uWindowBytes < m_opt.uMinBodyBytes) {
                    WriteLog("VxHttp: Response body below %u bytes in %u ms!", m_opt.uMinBodyBytes,
                             m_opt.uMinBodyWindowMs);
                    return IVxHttp::ERR_TIMEOUT;
                }
                m_uWindowStart = VxSockNowMs();
                m_uWindowBytes = 0;
            }
            unsigned left = Remaining(m_uWindowStart, m_opt.uMinBodyWindowMs);
            if (left < waitMs) waitMs = left;
        }
        return IVxHttp::ERR_SUCC;
    }

private:
    // Milliseconds left of a budget that started at since; 0 once it is over.
    static unsigned Remaining(unsigned since, unsigned budget) {
        unsigned spent = Elapsed(since);
        return spent > budget ? 0 : budget - spent + 1;
    }

    const IVxHttp::Options& m_opt;
    unsigned m_uStart;        // the request went out
    unsigned m_uLastData;     // last bytes received
    unsigned m_uWindowStart;  // the current body-rate window began
    unsigned long long m_uWindowBytes;
    bool m_bBody;
};

int ReceiveResponse(int fd, Parser& parser, const IVxHttp::Options& opt, IVxHttp::Request& r,
                    const CVxHttpCancel& cancel) {
    std::vector<char> scratch(opt.uRecvChunkBytes ? opt.uRecvChunkBytes : 4096);
    CReceiveClock clock(opt);
    for (;;) {
        if (cancel.IsRaised()) return IVxHttp::ERR_TIMEOUT;
        unsigned waitMs = 0;
        int code = clock.Check(waitMs);
        if (code != IVxHttp::ERR_SUCC) return code;
        if (cancel.Wait(fd, POLLIN, waitMs) == 0) continue;
        ssize_t n = recv(fd, scratch.data(), scratch.size(), 0);
        if (n < 0) {
            int err = errno;
            if (VxSockIsRetry(err)) continue;
            r.nSocketErrno = err;
            return IVxHttp::ERR_RECV;
        }
        if (n == 0) return parser.OnClosed();
        r.objResponse.nRecvSize += (unsigned)n;
        code = parser.Feed(scratch.data(), (size_t)n);
        if (code != Parser::PARSE_MORE) return code;
        clock.OnData((size_t)n, parser.IsHeaderDone());
    }
}

}  // namespace

CVxHttpRequest::CVxHttpRequest(HttpRequestListener* pListener, IVxHttp::Request* pRequest,
                               const IVxHttp::Options& options)
    : m_pThread(nullptr), m_pListener(pListener), m_pRequest(pRequest), m_nDone(0), m_options(options) {
    StartThread();
}

CVxHttpRequest::~CVxHttpRequest() {
    m_cancel.Raise();  // an attempt under way gives up at once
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
    if (m_pThread) m_pThread->Wake();
    else StartThread();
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
    IHttpBufferReader* pSink = r.bDownloadFile ? r.pBufferReader : nullptr;
    if (pSink && !pSink->OpenFile()) return IVxHttp::ERR_FILE_WRITE;
    StringT<char> text;
    if (!VxHttpBuildRequestText(r, text, pSink ? pSink->GetInitFileSize() : -1)) {
        if (pSink) pSink->CloseFile();
        return IVxHttp::ERR_HEADER_FORMAT;
    }

    CSocketHolder sock;
    int code = ConnectSocket(m_pListener, r, m_options, sock, m_cancel);
    if (code == IVxHttp::ERR_SUCC) {
        unsigned t1 = VxSockNowMs();
        code = SendAll(sock.fd, text.data(), text.size(), t1, m_options, r, m_cancel);
        if (code == IVxHttp::ERR_SUCC && !r.Buffer.empty())
            code = SendAll(sock.fd, r.Buffer.data(), r.Buffer.size(), t1, m_options, r, m_cancel);
    }
    if (code == IVxHttp::ERR_SUCC) {
        CVxHttpMemoryBody memory(m_pListener, r.objResponse);
        CVxHttpDownloadBody download(m_pListener, r.uReqId, pSink);
        Parser parser;
        parser.Begin(&r.objResponse, pSink ? (Parser::IHandler*)&download : &memory, m_options, r.strMethod == "HEAD",
                     pSink ? (unsigned)INT_MAX : m_options.uMaxBodyBytes);
        code = ReceiveResponse(sock.fd, parser, m_options, r, m_cancel);
        if (code == IVxHttp::ERR_SUCC && pSink && r.strMethod != "HEAD") code = download.OnEnd();
    }
    if (pSink) pSink->CloseFile();
    if (code == IVxHttp::ERR_SUCC) {
        r.nTimeReq = (int)Elapsed(t0);
    } else {
        // A failed attempt keeps no body, and gives its memory back at once.
        m_pListener->RefundBody(r.objResponse.vecBody.capacity());
        IVxHttp::ByteVec().swap(r.objResponse.vecBody);
    }
    return code;
}
