// The socket service against a peer that floods it with tiny packets faster than the
// main thread takes them: reading pauses while too much waits undelivered, so memory
// stays bounded and TCP holds the peer back; delivering resumes the reading.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FrameworkTestEnv.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "net/CVxNetwork.h"

namespace {

int TwoByteFrames(const std::vector<char>& buf) { return buf.size() >= 2 ? 2 : 0; }

class Sink : public IVxNetwork::Listener {
public:
    void OnNetworkConnect(int, bool ok) override { bConnected = ok; }
    void OnNetworkRead(int, const std::vector<char>&) override { ++nPackets; }
    void OnNetworkClosed(int) override {}
    bool bConnected = false;
    long nPackets = 0;
};

TEST(NetworkFlood, UndeliveredPacketsStayBoundedWhileThePeerFloods) {
    rztest::EnsureFramework();
    ASSERT_TRUE(IVxNetwork::CreateInstance());
    CVxNetwork* pNet = static_cast<CVxNetwork*>(IVxNetwork::GetInstance());
    IVxNetwork::Options opt;
    opt.nThreadIntervalMs = 1;
    opt.nWaitTimeoutMs = 20;
    opt.uMaxInputBytes = 8192;
    opt.uMaxQueuedBytes = 65536;
    pNet->SetOptions(opt);
    Sink sink;
    ASSERT_TRUE(pNet->Init(&sink, nullptr));

    rztest::TcpPeer peer;
    ASSERT_TRUE(pNet->Connect(1, "127.0.0.1", peer.Port(), &TwoByteFrames));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(rztest::WaitUntil([&] {
        pNet->Process();
        return sink.bConnected;
    }));

    // Up to 8 MB of two-byte packets, written until the connection goes away.
    std::atomic<long> nWritten(0);
    std::thread writer([&] {
        const std::string block(16384, 'x');
        while (nWritten < (8 << 20) && peer.Write(block)) nWritten += (long)block.size();
    });
    ASSERT_TRUE(rztest::WaitUntil([&] { return pNet->GetQueuedBytes() >= opt.uMaxQueuedBytes; }));
    // Many rounds later the queue has not grown past the bound and one round's reading.
    const unsigned uRounds = pNet->GetRoundCount();
    ASSERT_TRUE(rztest::WaitUntil([&] { return pNet->GetRoundCount() - uRounds >= 50; }));
    EXPECT_LT(pNet->GetQueuedBytes(), (size_t)(1 << 20));
    EXPECT_LT(nWritten.load(), 8 << 20);  // the peer is held back

    // Delivering makes room, and reading goes on.
    const size_t uQueuedBefore = pNet->GetEventCount();
    for (size_t i = 0; i < uQueuedBefore; ++i) pNet->Process();
    EXPECT_TRUE(rztest::WaitUntil([&] { return pNet->GetEventCount() > 0; }));
    EXPECT_GE(sink.nPackets, (long)uQueuedBefore);

    pNet->Close(1);  // unread data: the peer gets a reset and its blocked write ends
    writer.join();
    IVxNetwork::ReleaseInstance();
}

}  // namespace
