// The game-server connection: its deliveries to the Lua globals (exact lengths,
// signs), the checks on arriving units, and a hostile server on loopback (garbage,
// a slow drip, a frame that never completes, a huge length, a flood of frames).
#include <string>

#include "LuaHostFixture.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "net/CNetMgr.h"
#include "net/NetFrame.h"

namespace {

const char* const kRecorders = R"(
    got = {}
    local function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end
    function OnNetworkConnect(ok) got[#got + 1] = 'connect ' .. tostring(ok) end
    function OnNetworkRead(p) got[#got + 1] = 'read ' .. #p .. ' ' .. hex(p) end
    function OnNetworkClosed(...) got[#got + 1] = 'closed ' .. select('#', ...) end
    function OnHttpRespose(id, body) got[#got + 1] = 'http ' .. string.format('%.0f', id) .. ' ' .. hex(body) end
    function OnHttpError(id, code) got[#got + 1] = 'httperr ' .. string.format('%.0f', id) .. ' ' .. code end
)";

std::string MgrFrame(const std::string& payload) {
    std::vector<char> out;
    NetFrame::Encode(payload.data(), payload.size(), out);
    return std::string(out.begin(), out.end());
}

IVxNetwork::ByteVec Vec(const std::string& s) { return IVxNetwork::ByteVec(s.begin(), s.end()); }

class CNetMgrTest : public rztest::LuaHostFixture {
protected:
    void SetUp() override {
        StartHost({});
        Run(kRecorders);
        ASSERT_TRUE(CNetMgr::CreateSingleton());
        ASSERT_TRUE(SINGLETON(CNetMgr).Init());
    }
    void TearDown() override {
        CNetMgr::ReleaseSingleton();
        NetFrame::SetMaxFrameSize(0);
        LuaHostFixture::TearDown();
    }
    std::string Got() { return Eval("table.concat(got, ';')"); }
    int Count() { return atoi(Eval("#got").c_str()); }
    // Pumps the network until the scripts saw n deliveries in all.
    bool PumpUntil(int n) {
        return rztest::WaitUntil([&] {
            SINGLETON(CNetMgr).Process();
            return Count() >= n;
        });
    }
    // Connects to the peer and waits for the scripts to hear of it.
    void ConnectTo(rztest::TcpPeer& peer) {
        ASSERT_TRUE(SINGLETON(CNetMgr).Connect("127.0.0.1", peer.Port()));
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(PumpUntil(1));
        ASSERT_EQ("connect true", Got());
        Run("got = {}");
    }
};

TEST_F(CNetMgrTest, CallbacksReachLuaWithExactLengthsAndSigns) {
    CNetMgr& net = SINGLETON(CNetMgr);
    net.OnNetworkConnect(7, false);
    net.OnNetworkRead(CNetMgr::kSockId, Vec(MgrFrame(std::string("\0a\0", 3))));
    net.OnNetworkRead(2, Vec(MgrFrame("other socket")));
    net.OnNetworkRead(CNetMgr::kSockId, Vec(std::string("OK\0", 3)));
    net.OnNetworkClosed(1);
    net.OnHttpResponse(4000000000u, Vec(std::string("b\0d", 3)));
    net.OnHttpError(12, -3);
    EXPECT_EQ("connect false;read 3 006100;closed 0;http 4000000000 620064;httperr 12 -3", Got());
}

TEST_F(CNetMgrTest, SendFramesThePayloadOnTheWire) {
    rztest::TcpPeer peer;
    ConnectTo(peer);
    EXPECT_TRUE(SINGLETON(CNetMgr).SendMsg("abc"));
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07"
                          "abc"
                          "\x00\x18\x71\x63",
                          15),
              peer.Read(15));
    std::string zeros("\0\0\0", 3);
    EXPECT_TRUE(SINGLETON(CNetMgr).SendMsg(zeros));
    EXPECT_EQ(MgrFrame(zeros), peer.Read(15));
}

TEST_F(CNetMgrTest, HostileServerIsSurvived) {
    rztest::TcpPeer peer;
    ConnectTo(peer);
    // Garbage text units, a frame with a bad hash, then a frame dripped byte by byte.
    std::string bad = MgrFrame("xyz");
    bad[bad.size() - 1] ^= 0x55;
    ASSERT_TRUE(peer.Write(std::string("garbage\0more garbage\0", 21) + bad));
    const std::string good = MgrFrame("drip");
    for (char c : good) ASSERT_TRUE(peer.Write(std::string(1, c)));
    ASSERT_TRUE(PumpUntil(1));
    EXPECT_EQ("read 4 64726970", Got());

    // A flood of small frames: each arrives, one per pump.
    Run("got = {}");
    std::string flood;
    for (int i = 0; i < 300; ++i) flood += MgrFrame(std::string(1, (char)('a' + i % 26)));
    ASSERT_TRUE(peer.Write(flood));
    ASSERT_TRUE(PumpUntil(300));
    EXPECT_EQ("read 1 61", Eval("got[1]"));
    EXPECT_EQ("read 1 6e", Eval("got[300]"));

    // A frame that never completes holds nothing back from the scripts and allocates
    // only what arrived; a length beyond the bound closes the connection.
    Run("got = {}");
    NetFrame::SetMaxFrameSize(1 << 16);
    std::string partial = MgrFrame(std::string(60000, 'p')).substr(0, 1000);
    ASSERT_TRUE(peer.Write(partial));
    for (int i = 0; i < 20; ++i) SINGLETON(CNetMgr).Process();
    EXPECT_EQ(0, Count());
    std::string huge("\xFF\xFF\xFF\xFF\x7F\xFF\xFF\xF0", 8);
    rztest::TcpPeer peer2;
    SINGLETON(CNetMgr).Disconnect();
    ConnectTo(peer2);
    ASSERT_TRUE(peer2.Write(huge));
    ASSERT_TRUE(PumpUntil(1));
    EXPECT_EQ("closed 0", Got());
}

}  // namespace
