// The HTTP client's bounds against misbehaving loopback servers: a header or body
// dripped a byte at a time, release with many requests in flight or inside a slow host
// lookup, and the cap over the in-memory bodies of all requests together.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "HttpClientFixture.h"
#include "LoopbackServer.h"

using rztest::HttpClientFixture;
using rztest::LoopbackServer;
using rztest::MuteListener;
using rztest::ServerStep;

namespace {

typedef std::chrono::steady_clock Clock;

class HttpBounds : public HttpClientFixture {
protected:
    // Releases the client (timing it) and makes a fresh one for the rest of the test.
    Clock::duration ReleaseAndRenew() {
        Clock::time_point start = Clock::now();
        IVxHttp::ReleaseInstance();
        Clock::duration spent = Clock::now() - start;
        EXPECT_TRUE(IVxHttp::CreateInstance());
        m_pHttp = IVxHttp::GetInstance();
        return spent;
    }
};

ServerStep Drip(std::vector<std::string> writes, unsigned ms) {
    ServerStep s;
    s.writes = std::move(writes);
    s.uDripMs = ms;
    return s;
}

}  // namespace

TEST_F(HttpBounds, DrippingServerHitsTheHeaderDeadlineOrTheBodyRate) {
    // One byte a second never leaves the connection silent long enough for the receive timeout.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n";
    const std::string body(40, 'b');
    SetOption([](IVxHttp::Options& o) {
        o.uRecvTimeoutMs = 20000;
        o.uHeaderTimeoutMs = 1500;
        o.uMinBodyBytes = 8;
        o.uMinBodyWindowMs = 1500;
    });
    RunWireCases({
        {"header dripped", Drip({"", head + body}, 1000), IVxHttp::ERR_TIMEOUT, 0, ""},
        {"body dripped", Drip({head, body}, 1000), IVxHttp::ERR_TIMEOUT, 200, ""},
        {"body steady above the rate", Drip({head, body}, 10), IVxHttp::ERR_SUCC, 200, body},
    });
}

TEST_F(HttpBounds, ReleaseWithManyRequestsInFlightIsPrompt) {
    SetOption([](IVxHttp::Options& o) { o.uRecvTimeoutMs = 3600u * 1000u; });
    const size_t kRequests = 200;
    MuteListener server;
    for (size_t i = 0; i < kRequests; ++i) ASSERT_TRUE(m_pHttp->PushRequest(NewRequest(server.Port())));
    ASSERT_TRUE(server.TakeRequests(kRequests));
    // Every worker is now waiting for its response. Stopping them one after another took
    // about 50 ms each (10 s in all); told all at once, they end together (well under
    // 100 ms on a quiet machine, see the benchmark; the bound leaves room for a busy one).
    Clock::duration spent = ReleaseAndRenew();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), 3000);
}

namespace {

// A resolver that holds "slow.test" until the test lets it go, and answers others at once.
struct SlowResolver {
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_bEntered, s_bLetGo, s_bReturned;

    static unsigned Resolve(const char* host) {
        if (std::string(host) != "slow.test") return htonl(INADDR_LOOPBACK);
        std::unique_lock<std::mutex> lock(s_mutex);
        s_bEntered = true;
        s_changed.notify_all();
        s_changed.wait_for(lock, std::chrono::seconds(15), [] { return s_bLetGo; });
        s_bReturned = true;
        s_changed.notify_all();
        return htonl(INADDR_LOOPBACK);
    }
    // Waits for flag (under the mutex) up to 15 s.
    static bool WaitFor(bool& flag) {
        std::unique_lock<std::mutex> lock(s_mutex);
        return s_changed.wait_for(lock, std::chrono::seconds(15), [&] { return flag; });
    }
};
std::mutex SlowResolver::s_mutex;
std::condition_variable SlowResolver::s_changed;
bool SlowResolver::s_bEntered, SlowResolver::s_bLetGo, SlowResolver::s_bReturned;

}  // namespace

TEST_F(HttpBounds, SlowHostLookupHoldsUpNeitherOtherRequestsNorRelease) {
    SlowResolver::s_bEntered = SlowResolver::s_bLetGo = SlowResolver::s_bReturned = false;
    CVxHttp::SetResolver(&SlowResolver::Resolve);
    LoopbackServer server({rztest::ServerStep{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}}});
    IVxHttp::Request* slow = NewRequest(server.Port());
    slow->strHost = "slow.test";
    ASSERT_TRUE(m_pHttp->PushRequest(slow));
    ASSERT_TRUE(SlowResolver::WaitFor(SlowResolver::s_bEntered));

    // Another host resolves and completes while the first lookup is still under way.
    IVxHttp::Request* fast = NewRequest(server.Port());
    fast->strHost = "fast.test";
    IVxHttp::Request* done = Run(fast);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(Body(*done), "ok");
    VX_DELETE(done);

    // Release does not wait for the lookup: it is still blocked when release returns.
    ReleaseAndRenew();
    {
        std::lock_guard<std::mutex> lock(SlowResolver::s_mutex);
        EXPECT_FALSE(SlowResolver::s_bReturned);
        SlowResolver::s_bLetGo = true;
    }
    SlowResolver::s_changed.notify_all();
    EXPECT_TRUE(SlowResolver::WaitFor(SlowResolver::s_bReturned));
}

TEST_F(HttpBounds, InMemoryBodiesShareOneCap) {
    // Each body fits the per-request bound and the shared cap alone; a finished body held
    // by the caller leaves no room for a second. Requests run one at a time, so the outcome
    // depends neither on how workers interleave (racing workers may all be refused at once,
    // which the cap allows) nor on how the arriving pieces make the buffers grow.
    const size_t kBody = 600u << 10;
    SetOption([](IVxHttp::Options& o) { o.uMaxTotalBodyBytes = 1u << 20; });
    ServerStep stream;
    stream.writes = {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n"};
    stream.uStreamBytes = kBody;
    LoopbackServer server({stream, stream, stream});
    for (int i = 0; i < 2; ++i) {
        IVxHttp::Request* r = NewRequest(server.Port(), "GET");
        r->ucRetry = 0;
        ASSERT_TRUE(m_pHttp->PushRequest(r));
        ASSERT_TRUE(WaitAllDone());  // finished bodies stay charged until they are popped
    }
    for (int i = 0; i < 2; ++i) {
        IVxHttp::Request* done = m_pHttp->PopRequest();
        ASSERT_NE(done, nullptr);
        if (i == 0) {
            EXPECT_TRUE(done->IsSucc()) << i;
            EXPECT_EQ(done->objResponse.vecBody.size(), kBody);
        } else {
            EXPECT_EQ(done->nErrorCode, IVxHttp::ERR_DECODE);
            EXPECT_TRUE(done->objResponse.vecBody.empty());
        }
        VX_DELETE(done);
    }
    // Bodies handed to the caller no longer count against the cap.
    IVxHttp::Request* done = Run(NewRequest(server.Port(), "GET"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsSucc());
    EXPECT_EQ(done->objResponse.vecBody.size(), kBody);
    VX_DELETE(done);
}
