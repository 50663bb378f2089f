// The HTTP client against a scripted loopback server: exact request bytes, response
// framings, retries and their log lines, polling order, timeouts, host cache, downloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "HttpClientFixture.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "TempDir.h"

using rztest::HttpClientFixture;
using rztest::LoopbackServer;
using rztest::ServerStep;

namespace {

// Gives the tests in this file the suite name HttpClient on the shared fixture.
typedef HttpClientFixture HttpClient;

// bClose false keeps the connection open after the writes until the client closes it, so the
// response must be framed by its own length or chunks and not by the close.
ServerStep Answer(std::vector<std::string> writes, bool bClose = true) {
    ServerStep s;
    s.writes = std::move(writes);
    s.bClose = bClose;
    return s;
}

// Counts the log lines containing what, not exact matches.
int CountContaining(const std::vector<std::string>& lines, const std::string& what) {
    return (int)std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

}  // namespace

TEST_F(HttpClient, WritesTheExactRequestAndCountsBytes) {
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    LoopbackServer server({Answer({reply})});
    IVxHttp::Request* r = NewRequest(server.Port(), "POST", "/submit?x=1");
    r->AddHeader("X-Zed", "last");
    r->AddHeader("Accept", "*/*");
    r->AddCookie("sid", "7");
    r->AddCookie("a", "b");
    r->AddBuffer(StringT<char>("bo\0dy", 5));
    r->strParam = "never sent";
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    // Headers come out sorted by name (Accept before X-Zed), and cookies sorted as well (a before
    // sid), each followed by "; ". strParam does not appear. Content-Length 5 counts the embedded
    // NUL.
    const std::string head =
        "POST /submit?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n"
        "Accept: */*\r\nX-Zed: last\r\nCookie: a=b; sid=7; \r\n\r\n";
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], head + std::string("bo\0dy", 5));
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(Body(*done), "ok");
    // Both counters cover whole messages: here the reply is 17 + 19 + 2 + 2 = 40 bytes for status
    // line, length line, blank line and body.
    EXPECT_EQ(done->objResponse.nSendSize, head.size() + 5);
    EXPECT_EQ(done->objResponse.nRecvSize, reply.size());
    VX_DELETE(done);
}

TEST_F(HttpClient, ResponseFramingsOverTheWire) {
    const std::string h200 = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = h200 + "Transfer-Encoding: chunked\r\n\r\n";
    // Every failed case ends with an empty body, even when a status line was read (200 on the
    // truncated ones). "closed mid-body" gets 7 of 100 promised bytes. The chunked case without
    // its final CRLF fails because the server closes first. The HTTP/1.0 reply without a length
    // ends at the close. Interim 1xx responses are skipped until a final status arrives, and a 100
    // alone counts as a reset.
    RunWireCases({
        {"length in slices", Answer({h200 + "Content-Length: 10\r\n", "\r\n01234", "56789"}, false),
         IVxHttp::ERR_SUCC, 200, "0123456789"},
        {"zero length, connection kept", Answer({h200 + "Content-Length: 0\r\n\r\n"}, false), IVxHttp::ERR_SUCC, 200,
         ""},
        {"chunked, last CRLF late", Answer({chunked + "4\r\nwiki\r\n5\r\npedia\r\n0\r\n", "\r\n"}, false),
         IVxHttp::ERR_SUCC, 200, "wikipedia"},
        {"chunked, last CRLF never", Answer({chunked + "4\r\nwiki\r\n0\r\n"}), IVxHttp::ERR_CONN_RESET, 200, ""},
        {"close delimited", Answer({"HTTP/1.0 200 OK\r\n\r\n", "all of it"}), IVxHttp::ERR_SUCC, 200, "all of it"},
        {"closed mid-body", Answer({h200 + "Content-Length: 100\r\n\r\npartial"}), IVxHttp::ERR_CONN_RESET, 200, ""},
        {"garbage", Answer({"\x16\x03\x01 nonsense\r\n\r\n\x00\xff"}), IVxHttp::ERR_CONN_RESET, 0, ""},
        {"nothing at all", Answer({}), IVxHttp::ERR_CONN_RESET, 0, ""},
        {"partial content", Answer({"HTTP/1.1 206 Partial\r\nContent-Length: 3\r\n\r\nabc"}), IVxHttp::ERR_SUCC, 206,
         "abc"},
        {"interim responses first",
         Answer({"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n" + h200 +
                                                        "Content-Length: 2\r\n\r\nok"}),
         IVxHttp::ERR_SUCC, 200, "ok"},
        {"interim response only", Answer({"HTTP/1.1 100 Continue\r\n\r\n"}), IVxHttp::ERR_CONN_RESET, 0, ""},
    });
}

// ucRetry 2 means three attempts against a port with no listener. Only the final failure comes
// back, with ucRetry counted down to 0.
TEST_F(HttpClient, RetriesARefusedRequestAndReturnsItOnce) {
    rztest::LogCapture log;
    IVxHttp::Request* r = NewRequest(LoopbackServer::ClosedPort());
    r->ucRetry = 2;
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_CONNECT);
    EXPECT_EQ(done->ucRetry, 0);
    EXPECT_FALSE(done->IsSucc());
    EXPECT_EQ(done->nTimeReq, 0);
    VX_DELETE(done);
    // The retries produce no extra queued copies.
    EXPECT_EQ(m_pHttp->PopRequest(), nullptr);
    std::vector<std::string> msgs = log.Messages();
    // One log line per attempt, with Retry counting 2, 1, 0. ErrorCode 5 is the value the log
    // shows for this connect failure.
    ASSERT_EQ(msgs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        char expect[160];
        snprintf(expect, sizeof(expect),
                 "VxHttp: HttpRequest failed! ErrorCode:5. SockectErrno:0. RequestTime:0. Retry:%d.", 2 - i);
        EXPECT_EQ(msgs[i], expect);
    }
}

// The first step promises 9 body bytes, sends 5 and closes. That failure uses one retry (3 to 2),
// and the second connection succeeds.
TEST_F(HttpClient, RetryRunsTheNextAttemptAfterAFailure) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n!";
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort"}), Answer({ok})});
    IVxHttp::Request* r = NewRequest(server.Port());
    r->ucRetry = 3;
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(done->ucRetry, 2);
    EXPECT_EQ(Body(*done), "!");
    EXPECT_EQ(server.Requests().size(), 2u);
    VX_DELETE(done);
}

// Waiting for all workers before popping makes both results available, so the test checks order,
// not timing.
TEST_F(HttpClient, FinishedRequestsComeOutOnePerPollInQueueOrder) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    LoopbackServer server({Answer({ok}), Answer({ok})});
    IVxHttp::Request* a = NewRequest(server.Port());
    IVxHttp::Request* b = NewRequest(server.Port());
    unsigned idA = a->uReqId, idB = b->uReqId;
    ASSERT_TRUE(m_pHttp->PushRequest(a));
    ASSERT_TRUE(m_pHttp->PushRequest(b));
    ASSERT_TRUE(WaitAllDone());
    IVxHttp::Request* first = m_pHttp->PopRequest();
    IVxHttp::Request* second = m_pHttp->PopRequest();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->uReqId, idA);
    EXPECT_EQ(second->uReqId, idB);
    // Two pushes yield exactly two pops.
    EXPECT_EQ(m_pHttp->PopRequest(), nullptr);
    VX_DELETE(first);
    VX_DELETE(second);
}

TEST_F(HttpClient, SilentServerTimesOut) {
    SetOption([](IVxHttp::Options& o) { o.uRecvTimeoutMs = 60; });
    // 5 bytes promised, 2 sent, connection left open: only the 60 ms receive timeout ends the
    // request, and the partial body is dropped.
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab"}, false)});
    IVxHttp::Request* done = Run(NewRequest(server.Port()));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_TIMEOUT);
    EXPECT_TRUE(done->objResponse.vecBody.empty());
    VX_DELETE(done);
}

// The server never reads, so an 8 MiB body fills the socket buffers and send blocks until the 50
// ms send timeout.
TEST_F(HttpClient, UnreadBodyRunsOutOfSendTime) {
    SetOption([](IVxHttp::Options& o) { o.uSendTimeoutMs = 50; });
    ServerStep stall;
    stall.bReadRequest = false;
    stall.bHold = true;
    LoopbackServer server({stall});
    IVxHttp::Request* r = NewRequest(server.Port(), "POST", "/upload");
    r->Buffer.assign(8u << 20, 'u');
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_TIMEOUT);
    // Some bytes went out before the buffers filled, but never all of them.
    EXPECT_GT(done->objResponse.nSendSize, 0u);
    EXPECT_LT(done->objResponse.nSendSize, 8u << 20);
    VX_DELETE(done);
}

TEST_F(HttpClient, ConnectionThatNeverCompletesTimesOut) {
    // A listener with a full backlog that never accepts: further handshakes get no answer.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, (struct sockaddr*)&sa, sizeof(sa)), 0);
    ASSERT_EQ(listen(fd, 0), 0);
    socklen_t len = sizeof(sa);
    getsockname(fd, (struct sockaddr*)&sa, &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(c, (struct sockaddr*)&sa, sizeof(sa));
        fillers.push_back(c);
    }
    // The connect timeout is lowered only after the backlog is occupied. The outcome is reported
    // as ERR_CONNECT, and nothing was sent.
    SetOption([](IVxHttp::Options& o) { o.uConnectTimeoutMs = 50; });
    IVxHttp::Request* done = Run(NewRequest(ntohs(sa.sin_port)));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_CONNECT);
    EXPECT_EQ(done->objResponse.nSendSize, 0u);
    VX_DELETE(done);
    // The fillers stay open until the request has finished, so the backlog stays full throughout.
    for (int c : fillers) close(c);
    close(fd);
}

TEST_F(HttpClient, ReleasingTheClientAbortsAnAttemptUnderWay) {
    SetOption([](IVxHttp::Options& o) { o.uRecvTimeoutMs = 3600u * 1000u; });
    ServerStep silent;
    silent.bHold = true;
    LoopbackServer server({silent});
    ASSERT_TRUE(m_pHttp->PushRequest(NewRequest(server.Port())));
    // Waiting until the server holds the request makes sure the client is blocked on the response,
    // not still connecting, when release starts.
    ASSERT_TRUE(rztest::WaitUntil([&] { return !server.Requests().empty(); }));
    // Returns at once instead of after the hour the receive timeout allows.
    IVxHttp::ReleaseInstance();
    // A fresh instance gives TearDown an instance to release.
    ASSERT_TRUE(IVxHttp::CreateInstance());
    m_pHttp = IVxHttp::GetInstance();
}

TEST_F(HttpClient, HostCacheAndUnresolvedHosts) {
    static int s_calls;
    s_calls = 0;
    // The captureless lambda converts to the plain function pointer SetResolver takes. s_calls is
    // static so the lambda can reach it without a capture.
    CVxHttp::SetResolver([](const char* host) -> unsigned {
        ++s_calls;
        return std::string(host) == "known.test" ? htonl(INADDR_LOOPBACK) : 0u;
    });
    EXPECT_EQ(m_pHttp->GetHostByName("known.test"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(m_pHttp->GetHostByName("known.test"), htonl(INADDR_LOOPBACK));
    // The second lookup of a resolved host is answered from the cache.
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(m_pHttp->GetHostByName("nowhere.test"), 0u);
    EXPECT_EQ(m_pHttp->GetHostByName("nowhere.test"), 0u);
    EXPECT_EQ(s_calls, 3);  // failures are not cached

    rztest::LogCapture log;
    // Port 80 is never contacted, because resolution fails before any connect.
    IVxHttp::Request* r = NewRequest(80);
    r->strHost = "nowhere.test";
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_GETHOSTBYNAME);
    // One request gives exactly one lookup-failure line.
    EXPECT_EQ(CountContaining(log.Messages(), "VxHttp: Gethostbyname failed! host:nowhere.test."), 1);
    VX_DELETE(done);
}

TEST_F(HttpClient, InjectedLineBreaksNeverReachTheServer) {
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"})});
    IVxHttp::Request* r = NewRequest(server.Port());
    // A CR LF inside a header value fails the request before any connection is made, so no server
    // accepts.
    r->AddHeader("X-Name", "v\r\nInjected: 1");
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_HEADER_FORMAT);
    EXPECT_EQ(server.Accepted(), 0);
    VX_DELETE(done);
}

TEST_F(HttpClient, PushOfNullAndUnknownProgress) {
    rztest::LogCapture log;
    EXPECT_FALSE(m_pHttp->PushRequest(nullptr));
    ASSERT_EQ(log.Messages().size(), 1u);
    // The rejection is logged as a single line starting with the IF_NOT marker.
    EXPECT_EQ(log.Messages()[0].rfind("*IF_NOT(pRequest)* in ", 0), 0u);
    EXPECT_EQ(m_pHttp->PopRequest(), nullptr);
    // An id with no download yields no progress record.
    EXPECT_EQ(m_pHttp->GetDownloadInfo(123456), nullptr);
}

// SendRequest takes a reference and queues a separate object with the same id. The caller's object
// is left unanswered and still belongs to the caller, hence both deletes.
TEST_F(HttpClient, SendRequestQueuesACopy) {
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"})});
    IVxHttp::Request* mine = NewRequest(server.Port());
    ASSERT_TRUE(m_pHttp->SendRequest(*mine));
    IVxHttp::Request* done = PopOne();
    ASSERT_NE(done, nullptr);
    EXPECT_NE(done, mine);
    EXPECT_EQ(done->uReqId, mine->uReqId);
    EXPECT_EQ(Body(*done), "x");
    EXPECT_TRUE(mine->objResponse.vecBody.empty());
    VX_DELETE(done);
    VX_DELETE(mine);
}

// Total comes from the number after the slash in content-range, and body from content-length. A
// 416 gives body 0. A 200 without a range takes total from the length. A range without a total
// leaves total 0. A 404 still returns true but leaves both outputs at their prior -7.
TEST_F(HttpClient, ParseDownloadHeaderTable) {
    struct Case {
        int status;
        const char* length;
        const char* range;
        int total, body;
    } cases[] = {
        {206, "100", "bytes 900-999/1000", 1000, 100},
        {416, nullptr, "bytes */1000", 1000, 0},
        {200, "500", nullptr, 500, 500},
        {200, nullptr, nullptr, 0, 0},
        {206, "100", "bytes 0-99", 0, 100},
        {404, "5", nullptr, -7, -7},  // left as they were
    };
    for (const Case& c : cases) {
        IVxHttp::Response r;
        r.nStatus = c.status;
        // The header map is keyed by lowercase names.
        if (c.length) r.mapHeader["content-length"] = c.length;
        if (c.range) r.mapHeader["content-range"] = c.range;
        int total = -7, body = -7;
        EXPECT_TRUE(m_pHttp->ParseDownloadHeader(r, total, body));
        EXPECT_EQ(total, c.total) << c.status;
        EXPECT_EQ(body, c.body) << c.status;
    }
}

// Each file starts as "old" (3 bytes), so a resuming 206 must start at byte 3. "bytes 3-6/7"
// appends 4 bytes, giving 7 received of 7, counting the bytes already on disk. A chunked 200
// reports total 0. A refused range writes nothing and publishes no progress. The last case
// announces a total past INT_MAX, which shows as INT_MAX.
TEST_F(HttpClient, DownloadOutcomes) {
    rztest::TempDir dir;
    struct Case {
        const char* name;
        std::string reply;
        int code;
        std::string file;  // content afterwards ("old" was there before)
        int infoRecv, infoTotal;  // -1: no progress published
    } cases[] = {
        {"partial content", "HTTP/1.1 206 P\r\nContent-Length: 4\r\nContent-Range: bytes 3-6/7\r\n\r\nnew!",
         IVxHttp::ERR_SUCC, "oldnew!", 7, 7},
        {"partial content, total unknown", "HTTP/1.1 206 P\r\nContent-Length: 1\r\nContent-Range: bytes 3-3/*\r\n\r\n!",
         IVxHttp::ERR_SUCC, "old!", 4, 4},
        // The server ignored the range and sent the whole resource: it replaces the file.
        {"whole file replaces", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", IVxHttp::ERR_SUCC, "abc", 3, 3},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nxy\r\n1\r\nz\r\n0\r\n\r\n",
         IVxHttp::ERR_SUCC, "xyz", 3, 0},
        // Partial content that does not continue the file is refused and writes nothing.
        {"range starts too early", "HTTP/1.1 206 P\r\nContent-Length: 7\r\nContent-Range: bytes 0-6/7\r\n\r\noldnew!",
         IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"range starts too late", "HTTP/1.1 206 P\r\nContent-Length: 2\r\nContent-Range: bytes 5-6/7\r\n\r\nw!",
         IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"range longer than the body", "HTTP/1.1 206 P\r\nContent-Length: 2\r\nContent-Range: bytes 3-6/7\r\n\r\nne",
         IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        // Without a length the content-range alone says where the body ends.
        {"partial content, closed early", "HTTP/1.1 206 P\r\nContent-Range: bytes 3-6/7\r\n\r\nne",
         IVxHttp::ERR_CONN_RESET, "oldne", 5, 7},
        {"partial content, closed at its end", "HTTP/1.1 206 P\r\nContent-Range: bytes 3-6/7\r\n\r\nnew!",
         IVxHttp::ERR_SUCC, "oldnew!", 7, 7},
        {"partial content, chunked past its range",
         "HTTP/1.1 206 P\r\nTransfer-Encoding: chunked\r\nContent-Range: bytes 3-4/7\r\n\r\n"
         "2\r\nne\r\n2\r\nw!\r\n0\r\n\r\n",
         IVxHttp::ERR_DECODE, "oldne", 5, 5},
        {"no content-range", "HTTP/1.1 206 P\r\nContent-Length: 4\r\n\r\nnew!", IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"unreadable content-range", "HTTP/1.1 206 P\r\nContent-Length: 4\r\nContent-Range: 3-6/7\r\n\r\nnew!",
         IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"range past the end", "HTTP/1.1 416 R\r\nContent-Range: bytes */3\r\nContent-Length: 5\r\n\r\nerror",
         IVxHttp::ERR_SUCC, "old", -1, -1},
        {"range past the end, no size", "HTTP/1.1 416 R\r\nContent-Length: 5\r\n\r\nerror", IVxHttp::ERR_SUCC, "old",
         -1, -1},
        // The file is longer than the resource: it is not a complete copy of it.
        {"range past the end of a shorter resource", "HTTP/1.1 416 R\r\nContent-Range: bytes */2\r\n\r\n",
         IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"server error", "HTTP/1.1 500 E\r\nContent-Length: 5\r\n\r\nerror", IVxHttp::ERR_HEADER_FORMAT, "old", -1, -1},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", IVxHttp::ERR_CONN_RESET, "abc", 3, 9},
        {"announced up to the int range", "HTTP/1.1 206 OK\r\nContent-Length: 2147483647\r\n"
         "Content-Range: bytes 3-2147483649/2147483650\r\n\r\nabc",
         IVxHttp::ERR_CONN_RESET, "oldabc", 6, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own file and server, so one outcome cannot leak into the next.
        std::string path = dir.write(std::string(c.name) + ".bin", "old");
        LoopbackServer server({Answer({c.reply})});
        IVxHttp::Request* r = NewRequest(server.Port());
        ASSERT_TRUE(r->SetDownloadFile(path));
        unsigned id = r->uReqId;
        IVxHttp::Request* done = Run(r);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->nErrorCode, c.code);
        // A download's body goes only to the file, whatever the outcome.
        EXPECT_TRUE(done->objResponse.vecBody.empty());
        EXPECT_EQ(rztest::TempDir::read(path), c.file);
        // Progress is looked up by id after the request has already come back.
        const IVxHttp::DownloadInfo* info = m_pHttp->GetDownloadInfo(id);
        if (c.infoRecv < 0) {
            EXPECT_EQ(info, nullptr);
        } else {
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->nRecvSize, c.infoRecv);
            EXPECT_EQ(info->nTotalSize, c.infoTotal);
        }
        VX_DELETE(done);
    }
}

TEST_F(HttpClient, DownloadFileThatCannotBeOpenedFailsBeforeConnecting) {
    rztest::TempDir dir;
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"})});
    IVxHttp::Request* r = NewRequest(server.Port());
    // The missing directory makes opening fail, and the request ends before any connect.
    ASSERT_TRUE(r->SetDownloadFile(dir / "missing-dir/file.bin"));
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_FILE_WRITE);
    EXPECT_EQ(server.Accepted(), 0);
    VX_DELETE(done);
}

TEST_F(HttpClient, DownloadThatCannotBeWrittenIsAnError) {
    LoopbackServer server({Answer({"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"})});
    IVxHttp::Request* r = NewRequest(server.Port());
    ASSERT_TRUE(r->SetDownloadFile("/dev/full"));  // opens for appending, every write fails
    IVxHttp::Request* done = Run(r);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_FILE_WRITE);
    // A failed request keeps no time.
    EXPECT_EQ(done->nTimeReq, 0);
    VX_DELETE(done);
}

TEST_F(HttpClient, RetryAfterACutConnectionContinuesTheFile) {
    rztest::TempDir dir;
    std::string content(1u << 20, '\0');
    // The bytes vary along the file, so a half written at the wrong offset would not compare
    // equal.
    for (size_t i = 0; i < content.size(); ++i) content[i] = (char)(i * 2654435761u >> 11);
    // half is 524288 for the 1 MiB file, the offset the resumed case expects in its Range header.
    const size_t half = content.size() / 2;
    const std::string n = std::to_string(content.size()), last = std::to_string(content.size() - 1);
    struct Case {
        const char* name;
        const char* range;     // the caller's Range header, or NULL
        std::string first;     // cut after half of the body
        std::string second;    // the retry's whole answer
        const char* expectRange;  // what the retry asks for
    } cases[] = {
        // Without a range the retry gets the whole file again: it replaces the half.
        {"whole file twice", nullptr, "HTTP/1.1 200 OK\r\nContent-Length: " + n + "\r\n\r\n" + content.substr(0, half),
         "HTTP/1.1 200 OK\r\nContent-Length: " + n + "\r\n\r\n" + content, nullptr},
        // With a range the retry asks for the rest, from where the file ends now.
        {"resumed", "bytes=0-",
         "HTTP/1.1 206 P\r\nContent-Length: " + n + "\r\nContent-Range: bytes 0-" + last + "/" + n + "\r\n\r\n" +
             content.substr(0, half),
         "HTTP/1.1 206 P\r\nContent-Length: " + std::to_string(content.size() - half) + "\r\nContent-Range: bytes " +
             std::to_string(half) + "-" + last + "/" + n + "\r\n\r\n" + content.substr(half),
         "Range: bytes=524288-\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".bin", "");
        // The first answer promises the whole length but sends half and closes, which forces the
        // single retry.
        LoopbackServer server({Answer({c.first}), Answer({c.second})});
        IVxHttp::Request* r = NewRequest(server.Port(), "GET", "/file.bin");
        ASSERT_TRUE(r->SetDownloadFile(path));
        if (c.range) r->AddHeader("Range", c.range);
        // One retry: the cut first attempt uses it, and the second attempt must finish the file.
        r->ucRetry = 1;
        IVxHttp::Request* done = Run(r);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_SUCC);
        EXPECT_EQ(done->ucRetry, 0);
        EXPECT_TRUE(rztest::TempDir::read(path) == content) << "file holds " << rztest::TempDir::read(path).size();
        std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        if (c.expectRange) {
            // The first request carries the caller's Range unchanged. The retry's Range starts at
            // the file's current size.
            EXPECT_NE(requests[0].find("Range: bytes=0-\r\n"), std::string::npos);
            EXPECT_NE(requests[1].find(c.expectRange), std::string::npos);
        }
        VX_DELETE(done);
    }
}
