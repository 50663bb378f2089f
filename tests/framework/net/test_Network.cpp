// The socket service against a loopback peer: connect results, packet cutting,
// illegal and oversized input, ordering of queued output, close, statistics and
// the HTTP hand-over in Process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FrameworkTestEnv.h"
#include "IVxHttp.h"
#include "LogCapture.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "http/CVxHttp.h"
#include "http/LoopbackServer.h"
#include "net/CVxNetwork.h"

using rztest::TcpPeer;

namespace {

// Frames: one length byte, then that many payload bytes; a length byte of 0xFF is illegal.
int FrameSize(const std::vector<char>& buf) {
    // The length byte is read as unsigned, so lengths 128 to 254 stay positive: "\x05hello" gives
    // 1 + 5 = 6 bytes. 0xFF returns -1, which the service treats as illegal input and answers by
    // closing the connection.
    unsigned char len = (unsigned char)buf[0];
    return len == 0xFF ? -1 : 1 + len;
}

// The length is payload.size() cast to char, so a payload must stay within 254 bytes. A 255-byte
// payload would produce the illegal 0xFF marker, and longer ones would wrap around. Frame("hello")
// is "\x05hello", 6 bytes.
std::string Frame(const std::string& payload) {
    return std::string(1, (char)payload.size()) + payload;
}

// Turns each callback into one string, in the order the calls arrive, so tests can compare exact
// text. Read events carry the whole packet including its length byte. HTTP events drop the request
// id.
class Recorder : public IVxNetwork::Listener, public IVxNetwork::HttpListener {
public:
    void OnNetworkConnect(int id, bool ok) override { events.push_back("connect " + std::to_string(id) + (ok ? " ok" : " failed")); }
    void OnNetworkRead(int id, const std::vector<char>& p) override {
        events.push_back("read " + std::to_string(id) + " " + std::string(p.begin(), p.end()));
    }
    void OnNetworkClosed(int id) override { events.push_back("closed " + std::to_string(id)); }
    void OnHttpResponse(unsigned id, const std::vector<char>& body) override {
        events.push_back("http " + std::string(body.begin(), body.end()));
    }
    void OnHttpError(unsigned id, int code) override { events.push_back("http error " + std::to_string(code)); }
    std::vector<std::string> events;
};

class Network : public ::testing::Test {
protected:
    void SetUp() override {
        rztest::EnsureFramework();
        ASSERT_TRUE(IVxNetwork::CreateInstance());
        m_pNet = static_cast<CVxNetwork*>(IVxNetwork::GetInstance());
        IVxNetwork::Options opt;
        // A short thread interval and wait timeout make socket rounds follow each other quickly,
        // which keeps the waits below short.
        opt.nThreadIntervalMs = 1;
        opt.nWaitTimeoutMs = 20;
        m_pNet->SetOptions(opt);
        // The recorder serves as both the socket listener and the HTTP listener.
        ASSERT_TRUE(m_pNet->Init(&m_rec, &m_rec));
    }
    // Releasing the singleton means the next test's SetUp creates and initialises a fresh
    // instance.
    void TearDown() override { IVxNetwork::ReleaseInstance(); }

    // Calls Process until n events have been delivered; true when they were.
    bool Pump(size_t n) {
        // Each check of the condition runs one Process, so events are delivered while waiting. The
        // per-tick tests below show that one Process hands out at most one queued event.
        return rztest::WaitUntil([&] {
            m_pNet->Process();
            return m_rec.events.size() >= n;
        });
    }
    // Waits until the socket thread has queued n events without delivering them.
    bool WaitQueued(size_t n) {
        // No Process is called here, so the counted events stay queued and a test can then deliver
        // them one tick at a time.
        return rztest::WaitUntil([&] { return m_pNet->GetEventCount() >= n; });
    }
    // Waits until n more socket rounds have completed: whatever the peer sent before the
    // call has then been read.
    bool WaitRounds(unsigned n) {
        // The difference is taken in unsigned arithmetic, so it still counts correctly if the
        // round counter wraps.
        const unsigned uStart = m_pNet->GetRoundCount();
        return rztest::WaitUntil([&] { return m_pNet->GetRoundCount() - uStart >= n; });
    }
    // Connects id to the peer and delivers the connect event.
    void Open(int id, TcpPeer& peer) {
        // Connect returns before the peer has accepted; the result reaches the recorder only
        // through Process.
        ASSERT_TRUE(m_pNet->Connect(id, "127.0.0.1", peer.Port(), &FrameSize));
        ASSERT_TRUE(peer.Accept());
        // The target is counted from the current size, so Open also works for a second socket
        // after earlier events.
        size_t before = m_rec.events.size();
        ASSERT_TRUE(Pump(before + 1));
        ASSERT_EQ(m_rec.events.back(), "connect " + std::to_string(id) + " ok");
        ASSERT_TRUE(m_pNet->IsConnected(id));
    }

    CVxNetwork* m_pNet = nullptr;
    Recorder m_rec;
};

}  // namespace

TEST_F(Network, TwoFramesInOneWriteAreTwoPacketsOnTwoTicks) {
    TcpPeer peer;
    Open(1, peer);
    ASSERT_TRUE(peer.Write(Frame("hello") + Frame("world!")));
    ASSERT_TRUE(WaitQueued(2));
    // Both frames came in one write and were queued as two events, yet one Process delivers only
    // the first.
    m_pNet->Process();
    ASSERT_EQ(m_rec.events.size(), 2u);
    EXPECT_EQ(m_rec.events[1], "read 1 \x05hello");
    m_pNet->Process();
    ASSERT_EQ(m_rec.events.size(), 3u);
    EXPECT_EQ(m_rec.events[2], "read 1 \x06world!");
}

TEST_F(Network, PacketWaitsForItsLastBytes) {
    TcpPeer peer;
    Open(3, peer);
    // A one-byte length of 9 plus nine payload bytes; the first write stops 4 bytes short.
    const std::string frame = Frame("123456789");  // 10 bytes
    ASSERT_TRUE(peer.Write(frame.substr(0, 6)));
    // Two rounds are awaited because the write may land while a round is already under way; after
    // the second round the partial input has surely been read.
    ASSERT_TRUE(WaitRounds(2));
    m_pNet->Process();
    // Only the connect event is present: 6 of the 10 bytes are not a packet.
    EXPECT_EQ(m_rec.events.size(), 1u);
    ASSERT_TRUE(peer.Write(frame.substr(6)));
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(m_rec.events[1], "read 3 " + frame);
}

TEST_F(Network, RefusedPortIsReportedOnce) {
    rztest::LogCapture log;
    unsigned short port = rztest::LoopbackServer::ClosedPort();
    // A refused connect can show up either at once, as the result of Connect, or later as a failed
    // connect event. The test accepts both paths.
    if (!m_pNet->Connect(2, "127.0.0.1", port, &FrameSize)) {
        // Refused on the spot: reported by the result and one log line.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].rfind("VxNet: Connect failed! Code:", 0), 0u);
        return;
    }
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(m_rec.events[0], "connect 2 failed");
    EXPECT_FALSE(m_pNet->IsConnected(2));
    // A failed socket is not waited on again: with no other socket the thread suspends
    // itself, and nothing can follow.
    ASSERT_TRUE(rztest::WaitUntil([&] { return m_pNet->IsThreadSuspended(); }));
    // Ten more ticks bring no second failure event.
    for (int i = 0; i < 10; ++i) m_pNet->Process();
    EXPECT_EQ(m_rec.events.size(), 1u);
    // The failed id is still registered, so Close finds it and returns true.
    EXPECT_TRUE(m_pNet->Close(2));
}

TEST_F(Network, IllegalSizeClosesTheConnection) {
    TcpPeer peer;
    Open(1, peer);
    // After the complete "ok" frame comes the illegal 0xFF length byte; the bytes after it never
    // form a packet.
    ASSERT_TRUE(peer.Write(Frame("ok") + "\xff" "rest"));
    ASSERT_TRUE(Pump(3));
    EXPECT_EQ(m_rec.events[1], "read 1 \x02ok");
    EXPECT_EQ(m_rec.events[2], "closed 1");
    EXPECT_FALSE(m_pNet->IsConnected(1));
    // Closing on illegal input already removed the id, so an explicit Close finds nothing and
    // returns false.
    EXPECT_FALSE(m_pNet->Close(1));
}

TEST_F(Network, InputWithoutAPacketIsBounded) {
    IVxNetwork::Options opt;
    opt.nThreadIntervalMs = 1;
    opt.nWaitTimeoutMs = 20;
    // The bound is set before Open so that it applies to this connection.
    opt.uMaxInputBytes = 64;
    m_pNet->SetOptions(opt);
    TcpPeer peer;
    Open(1, peer);
    // Log capture starts after Open, so only the limit message is counted.
    rztest::LogCapture log;
    // The length byte 200 announces a 201-byte frame. Only 121 bytes follow, which passes the
    // 64-byte bound while no packet is complete.
    ASSERT_TRUE(peer.Write(std::string(1, (char)200) + std::string(120, 'x')));
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(m_rec.events[1], "closed 1");
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "VxNet: Input over 64 bytes without a packet! Connection reset.");
}

TEST_F(Network, PeerClosingGivesOneClosedEvent) {
    TcpPeer peer;
    Open(1, peer);
    peer.CloseConn();
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(m_rec.events[1], "closed 1");
    // With no socket left the thread suspends itself: nothing can follow.
    ASSERT_TRUE(rztest::WaitUntil([&] { return m_pNet->IsThreadSuspended(); }));
    m_pNet->Process();
    EXPECT_EQ(m_rec.events.size(), 2u);
}

TEST_F(Network, PacketsBeforeThePeerClosesAreDelivered) {
    // 4096 bytes (a full read block, so the same receive also meets the end of the
    // stream): sixteen frames of 255 bytes and one of 16.
    std::string bytes;
    for (int i = 0; i < 16; ++i) bytes += Frame(std::string(254, (char)('a' + i)));
    bytes += Frame(std::string(15, 'z'));
    ASSERT_EQ(bytes.size(), 4096u);
    TcpPeer peer;
    Open(1, peer);
    // The peer corks the data and the end of the stream, so both arrive together.
    ASSERT_TRUE(peer.WriteAndClose(bytes));
    // 19 events: the connect, 17 packets, and the closed event, which comes after every packet cut
    // before it.
    ASSERT_TRUE(Pump(19));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m_rec.events[1 + i], "read 1 " + Frame(std::string(254, (char)('a' + i))));
    EXPECT_EQ(m_rec.events[17], "read 1 " + Frame(std::string(15, 'z')));
    EXPECT_EQ(m_rec.events[18], "closed 1");
}

TEST_F(Network, BrokenPipeFailsSendWithoutSignal) {
    TcpPeer peer;
    Open(1, peer);
    peer.CloseConn();
    // Keep sending until the broken connection shows: the process must not get SIGPIPE.
    std::vector<char> data(4096, 'z');
    bool bFailed = false;
    // Sends may still succeed until the peer's reset arrives, so the loop retries up to 5000 times
    // with a 1 ms pause. The test only passes if the process survives without SIGPIPE.
    for (int i = 0; i < 5000 && !bFailed; ++i) {
        if (!m_pNet->Send(1, data)) bFailed = true;
        m_pNet->Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(bFailed);
    // The failed send also leads to exactly one closed event after the connect.
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(m_rec.events[1], "closed 1");
}

TEST_F(Network, QueuedOutputLeavesInOrder) {
    TcpPeer peer;
    Open(1, peer);
    std::string expect;
    // 64 blocks of 64 KiB give 4 MiB queued before the peer reads anything. Each block uses the
    // letter 'a' + i % 26, so any reordering would change the bytes read.
    for (int i = 0; i < 64; ++i) {
        std::vector<char> block(64 * 1024, (char)('a' + i % 26));
        ASSERT_TRUE(m_pNet->Send(1, block));
        expect.append(block.begin(), block.end());
    }
    EXPECT_EQ(peer.Read(expect.size()), expect);
}

TEST_F(Network, CloseDropsOnlyItsOwnQueuedEvents) {
    TcpPeer a, b;
    Open(1, a);
    Open(2, b);
    ASSERT_TRUE(a.Write(Frame("for one")));
    // Waiting between the two writes ensures both reads are queued before Close.
    ASSERT_TRUE(WaitQueued(1));
    ASSERT_TRUE(b.Write(Frame("for two")));
    ASSERT_TRUE(WaitQueued(2));
    // Close(1) removes its own queued read. Events so far: connect 1, connect 2.
    EXPECT_TRUE(m_pNet->Close(1));
    EXPECT_FALSE(m_pNet->IsConnected(1));
    ASSERT_TRUE(Pump(3));
    // The literal is split so that the hex escape \x07 does not take in the following 'f'.
    EXPECT_EQ(m_rec.events[2], "read 2 \x07" "for two");
    m_pNet->Process();
    EXPECT_EQ(m_rec.events.size(), 3u);  // no closed event for an explicit Close
}

TEST_F(Network, ConnectChecksAndSendRefusals) {
    rztest::LogCapture log;
    TcpPeer peer;
    // A negative id is refused with a check message.
    EXPECT_FALSE(m_pNet->Connect(-1, "127.0.0.1", peer.Port(), &FrameSize));
    // An unknown id is refused without a log line. Only three messages are expected: the
    // negative-id check, the empty-buffer check on the next line, and the duplicate-id check.
    EXPECT_FALSE(m_pNet->Send(5, std::vector<char>(3, 'x')));  // unknown id
    EXPECT_FALSE(m_pNet->Send(5, std::vector<char>()));
    ASSERT_TRUE(m_pNet->Connect(5, "127.0.0.1", peer.Port(), &FrameSize));
    // The id is already taken by the connect above even though the peer has not accepted, so the
    // duplicate check fails.
    EXPECT_FALSE(m_pNet->Connect(5, "127.0.0.1", peer.Port(), &FrameSize));
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].rfind("*IF_NOT(nSockId >= 0)* in ", 0), 0u);
    EXPECT_EQ(msgs[1].rfind("*IF_NOT(!rBuffer.empty())* in ", 0), 0u);
    EXPECT_EQ(msgs[2].rfind("*IF_NOT(NULL == this->GetSocketById( nSockId ))* in ", 0), 0u);

    // An instance that was never initialised refuses Connect, and Init refuses a null listener.
    // Each refusal logs its own check.
    CVxNetwork fresh;
    rztest::LogCapture log2;
    EXPECT_FALSE(fresh.Connect(1, "127.0.0.1", peer.Port(), &FrameSize));
    EXPECT_FALSE(fresh.Init(nullptr, nullptr));
    msgs = log2.Messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].rfind("*IF_NOT(m_bInit)* in ", 0), 0u);
    EXPECT_EQ(msgs[1].rfind("*IF_NOT(pListener)* in ", 0), 0u);

    // A second Init is refused without a check text of its own.
    rztest::LogCapture log3;
    EXPECT_FALSE(m_pNet->Init(&m_rec, &m_rec));
    // The refusal may log something, but none of its messages may contain a check text.
    for (const std::string& m : log3.Messages()) EXPECT_EQ(m.find("*IF_NOT("), std::string::npos) << m;
}

TEST_F(Network, StatisticsCountDeliveredAndHandedBytes) {
    TcpPeer peer;
    Open(1, peer);
    m_pNet->EnableStat(true);
    ASSERT_TRUE(m_pNet->Send(1, std::vector<char>(7, 's')));
    ASSERT_TRUE(peer.Write(Frame("abc")));
    // Two events: the connect and the packet.
    ASSERT_TRUE(Pump(2));
    int recv = 0, sent = 0;
    m_pNet->GetStat(recv, sent);
    // Frame("abc") counts as 4 bytes because the length byte is included; the 7 sent bytes are
    // counted when Send accepts them.
    EXPECT_EQ(recv, 4);
    EXPECT_EQ(sent, 7);
    m_pNet->EnableStat(false);
    m_pNet->GetStat(recv, sent);
    // Turning statistics off also resets both counters to zero.
    EXPECT_EQ(recv, 0);
    EXPECT_EQ(sent, 0);
}

TEST_F(Network, ThreadSleepsWithoutSocketsAndWakesOnConnect) {
    // The thread is suspended before any socket exists.
    EXPECT_TRUE(m_pNet->IsThreadSuspended());
    TcpPeer peer;
    Open(1, peer);
    EXPECT_TRUE(m_pNet->Close(1));
    EXPECT_TRUE(rztest::WaitUntil([&] { return m_pNet->IsThreadSuspended(); }));
    TcpPeer again;
    // Reusing id 1 after Close works, and the new connect wakes the thread. The events still hold
    // the first connect, so the read is the third event.
    Open(1, again);
    ASSERT_TRUE(again.Write(Frame("back")));
    ASSERT_TRUE(Pump(3));
    // Split so that \x04 does not take in the following 'b'.
    EXPECT_EQ(m_rec.events[2], "read 1 \x04" "back");
}

TEST_F(Network, ConnectAndCloseChurnWhileTheThreadRuns) {
    TcpPeer peer;
    Open(9, peer);  // keeps the thread busy with one live socket throughout
    for (int i = 0; i < 200; ++i) {
        // Ids 0 to 2 are closed and reconnected in turn while the thread runs. Return values are
        // ignored because a Close may find nothing and a Connect may still be pending.
        int id = i % 3;
        m_pNet->Close(id);
        m_pNet->Connect(id, "127.0.0.1", peer.Port(), &FrameSize);
        m_pNet->Process();
        if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_pNet->CloseAll();
    // CloseAll plus ClearEvents leave neither live sockets nor queued events, including leftovers
    // of the churn.
    m_pNet->ClearEvents();
    EXPECT_FALSE(m_pNet->IsConnected(9));
    EXPECT_EQ(m_pNet->GetEventCount(), 0u);
}

TEST_F(Network, ProcessHandsOverOneFinishedHttpRequestPerTick) {
    ASSERT_TRUE(IVxHttp::CreateInstance());
    IVxHttp::Options opt;
    opt.nWorkerIntervalMs = 1;
    IVxHttp::GetInstance()->SetOptions(opt);
    // One request goes to a server answering with a 4-byte body; the other goes to a closed port.
    rztest::LoopbackServer server({rztest::ServerStep{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody"}}});
    for (unsigned short port : {server.Port(), rztest::LoopbackServer::ClosedPort()}) {
        IVxHttp::Request* r = VX_NEW(IVxHttp::Request);
        r->strMethod = "GET";
        r->strHost = "127.0.0.1";
        r->usPort = port;
        ASSERT_TRUE(IVxHttp::GetInstance()->PushRequest(r));
    }
    CVxHttp* pHttp = static_cast<CVxHttp*>(IVxHttp::GetInstance());
    // Both requests are finished before the first tick, so the one-per-tick limit is what is being
    // checked.
    ASSERT_TRUE(rztest::WaitUntil([&] { return pHttp->AllWorkersDone(); }));
    m_pNet->Process();  // both are finished, but a tick hands over only one
    EXPECT_EQ(m_rec.events.size(), 1u);
    m_pNet->Process();
    ASSERT_EQ(m_rec.events.size(), 2u);
    // Which worker's result is handed over first is not fixed, so the events are sorted before
    // comparing.
    std::sort(m_rec.events.begin(), m_rec.events.end());
    EXPECT_EQ(m_rec.events[0], "http body");
    EXPECT_EQ(m_rec.events[1], "http error 5");
    IVxHttp::ReleaseInstance();
}
