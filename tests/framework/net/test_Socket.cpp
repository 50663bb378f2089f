// The non-blocking socket alone: host lookup through the utility service's cache,
// packet cutting on its input, illegal sizes, and reads that fill the scratch block.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <chrono>
#include <thread>

#include "CVxUtil.h"
#include "FrameworkTestEnv.h"
#include "LogCapture.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "net/CVxSocket.h"

namespace {

// Every packet is 10 bytes unless the buffer's first byte is '!'. Only the front byte is checked,
// so a '!' further back does not matter.
int TenBytes(const std::vector<char>& buf) {
    return buf[0] == '!' ? -1 : 10;
}

// Takes all buffered input as one packet.
int Whole(const std::vector<char>& buf) {
    return (int)buf.size();
}

// A non-blocking connect has completed once the socket reports writable, or the wait gives up
// after 5 s.
bool WaitWritable(int fd) {
    struct pollfd p = {fd, POLLOUT, 0};
    return poll(&p, 1, 5000) > 0;
}

}  // namespace

TEST(Socket, InitWithoutSizeFunctionNamesTheParameter) {
    rztest::EnsureFramework();
    rztest::LogCapture log;
    CVxSocket sock;
    // A null size function fails before any connection is made and leaves the socket closed.
    EXPECT_FALSE(sock.Connect(1, "127.0.0.1", 1, nullptr));
    EXPECT_TRUE(sock.IsClosed());
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].rfind("*IF_NOT(lpGetPacketSizeFunc)* in ", 0), 0u) << msgs[0];
}

TEST(Socket, NamesGoThroughTheHostCacheAndQuadsDoNot) {
    rztest::EnsureFramework();
    // A captureless lambda is needed here, and it can only reach a static local, so the counter is
    // static and is reset at the start of each run.
    static int s_calls;
    s_calls = 0;
    CVxUtil::SetResolver([](const char* host) -> unsigned long {
        ++s_calls;
        return std::string(host) == "peer.test" ? htonl(INADDR_LOOPBACK) : CVxUtil::kUnresolved;
    });
    ASSERT_TRUE(CVxUtil::CreateSingleton());
    rztest::TcpPeer peer;
    struct Case {
        const char* host;
        bool ok;
        int calls;
    } cases[] = {
        {"127.0.0.1", true, 0},
        {"peer.test", true, 1},
        {"peer.test", true, 1},  // cached
        {"nowhere.test", false, 2},
    };
    for (const Case& c : cases) {
        CVxSocket sock;
        EXPECT_EQ(sock.Connect(1, c.host, peer.Port(), &Whole), c.ok) << c.host;
        EXPECT_EQ(s_calls, c.calls) << c.host;
    }
    // The singleton and the resolver are reset so that later tests see default lookup.
    CVxUtil::ReleaseSingleton();
    CVxUtil::SetResolver(nullptr);
}

TEST(Socket, PacketsAreCutFromTheFrontOnceComplete) {
    rztest::EnsureFramework();
    CVxSocket sock;
    // Init without connecting lets AppendInput feed bytes directly, with no network involved.
    ASSERT_TRUE(sock.Init(7, &TenBytes));
    std::vector<char> out;
    sock.AppendInput("abcdef", 6);
    EXPECT_FALSE(sock.GetPacket(out));
    sock.AppendInput("ghijKLM", 7);
    // The 13 buffered bytes yield one 10-byte packet cut from the front, leaving "KLM".
    ASSERT_TRUE(sock.GetPacket(out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcdefghij");
    EXPECT_EQ(sock.GetInputSize(), 3u);
    EXPECT_FALSE(sock.GetPacket(out));
    EXPECT_EQ(sock.GetId(), 7);

    sock.AppendInput("!", 1);  // "KLM!": still short of 10
    EXPECT_FALSE(sock.GetPacket(out));
    EXPECT_FALSE(sock.IsClosed());
}

TEST(Socket, IllegalSizeClosesAndEmptiesBothBuffers) {
    rztest::EnsureFramework();
    rztest::TcpPeer peer;
    CVxSocket sock;
    ASSERT_TRUE(sock.Connect(1, "127.0.0.1", peer.Port(), &TenBytes));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitWritable(sock.GetSocket()));
    sock.AppendInput("!bad", 4);
    std::vector<char> out;
    EXPECT_FALSE(sock.GetPacket(out));
    // The illegal size closes the socket, and afterwards neither the input nor pending output
    // holds anything.
    EXPECT_TRUE(sock.IsClosed());
    EXPECT_EQ(sock.GetInputSize(), 0u);
    EXPECT_FALSE(sock.HasPendingData());
    EXPECT_TRUE(out.empty());
    // A closed socket refuses both reading and flushing.
    EXPECT_FALSE(sock.Recv(1u << 20));
    EXPECT_FALSE(sock.Flush());
}

TEST(Socket, AFullReadIsFollowedByAnotherInTheSameCall) {
    rztest::EnsureFramework();
    rztest::TcpPeer peer;
    CVxSocket sock;
    ASSERT_TRUE(sock.Connect(1, "127.0.0.1", peer.Port(), &Whole));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitWritable(sock.GetSocket()));
    // 4106 bytes: one full 4096-byte block plus 10 bytes.
    ASSERT_TRUE(peer.Write(std::string(4096 + 10, 'q')));
    // The whole write has landed once the kernel holds all of it for reading.
    ASSERT_TRUE(rztest::WaitUntil([&] {
        int nReady = 0;
        return ioctl(sock.GetSocket(), FIONREAD, &nReady) == 0 && nReady >= 4096 + 10;
    }));
    struct pollfd p = {sock.GetSocket(), POLLIN, 0};
    // After a full block, the same call reads again and takes the remaining 10 bytes.
    EXPECT_TRUE(sock.Recv(1u << 20));
    EXPECT_EQ(sock.GetInputSize(), 4106u);
    EXPECT_TRUE(sock.Recv(1u << 20));  // nothing more: EAGAIN is not a failure
    peer.CloseConn();
    ASSERT_GT(poll(&p, 1, 5000), 0);
    // After the peer closes, poll reports the end of the stream as readable input, and Recv now
    // fails.
    EXPECT_FALSE(sock.Recv(1u << 20));  // the peer closed
}
