// Test fixture: a fresh HTTP client with fast timeouts and worker rounds, and a way
// to run one request to its end by polling as the main thread does.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameworkTestEnv.h"
#include "IVxHttp.h"
#include "LoopbackServer.h"
#include "WaitUntil.h"
#include "http/CVxHttp.h"

namespace rztest {

class HttpClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFramework();
        ASSERT_TRUE(IVxHttp::CreateInstance());
        m_pHttp = IVxHttp::GetInstance();
        IVxHttp::Options opt;
        opt.uConnectTimeoutMs = 2000;
        opt.uSendTimeoutMs = 2000;
        opt.uRecvTimeoutMs = 2000;
        opt.nWorkerIntervalMs = 1;
        m_pHttp->SetOptions(opt);
    }
    void TearDown() override {
        CVxHttp::SetResolver(nullptr);
        IVxHttp::ReleaseInstance();
    }

    void SetOption(void (*edit)(IVxHttp::Options&)) {
        IVxHttp::Options opt = m_pHttp->GetOptions();
        edit(opt);
        m_pHttp->SetOptions(opt);
    }

    // Polls as the main thread does until one request comes back (NULL after 30 s); the caller frees it.
    IVxHttp::Request* PopOne() {
        IVxHttp::Request* r = nullptr;
        WaitUntil([&] { return (r = m_pHttp->PopRequest()) != nullptr; });
        return r;
    }

    // Waits until every queued worker has finished its attempt.
    bool WaitAllDone() {
        CVxHttp* p = static_cast<CVxHttp*>(m_pHttp);
        return WaitUntil([p] { return p->AllWorkersDone(); });
    }

    // A request to the loopback server's port.
    static IVxHttp::Request* NewRequest(unsigned short port, const char* method = "GET", const char* target = "/") {
        IVxHttp::Request* r = VX_NEW(IVxHttp::Request);
        r->strMethod = method;
        r->strHost = "127.0.0.1";
        r->usPort = port;
        r->strAction = target;
        return r;
    }

    // Pushes the request and waits for it; the caller frees the result.
    IVxHttp::Request* Run(IVxHttp::Request* r) {
        EXPECT_TRUE(m_pHttp->PushRequest(r));
        return PopOne();
    }

    static std::string Body(const IVxHttp::Request& r) {
        return std::string(r.objResponse.vecBody.begin(), r.objResponse.vecBody.end());
    }

    // Result code, status and body of a finished request; a failure keeps no time.
    static void ExpectOutcome(const IVxHttp::Request& r, int code, int status, const std::string& body) {
        EXPECT_EQ(r.nErrorCode, code);
        EXPECT_EQ(r.objResponse.nStatus, status);
        EXPECT_EQ(Body(r), body);
        if (code != IVxHttp::ERR_SUCC) {
            EXPECT_EQ(r.nTimeReq, 0);
        }
    }

    // One request against a server playing step, and what it must end with.
    struct WireCase {
        const char* name;
        ServerStep step;
        int code, status;
        std::string body;
    };
    void RunWireCases(const std::vector<WireCase>& cases) {
        for (const WireCase& c : cases) {
            SCOPED_TRACE(c.name);
            LoopbackServer server({c.step});
            IVxHttp::Request* done = Run(NewRequest(server.Port()));
            ASSERT_NE(done, nullptr);
            ExpectOutcome(*done, c.code, c.status, c.body);
            VX_DELETE(done);
        }
    }

    IVxHttp* m_pHttp = nullptr;
};

}  // namespace rztest
