// End to end through the script API as the game's scripts use it: HostAdapter.lua
// connects to a loopback game server, sends a packet, and sends an HTTP request to a
// loopback HTTP server whose answer comes back through OnHttpRespose.
#include "LoopbackServer.h"
#include "ShellTestHost.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "misc/CRelayEvent.h"

namespace {

// Builds the test's HostAdapter.lua by putting both loopback ports in front as Lua locals; its
// callbacks store results in globals that Eval reads back, so "nil" means a callback has not run
// yet.
std::string HostAdapter(unsigned short usGamePort, unsigned short usHttpPort) {
    return "local gamePort, httpPort = " + std::to_string(usGamePort) + ", " + std::to_string(usHttpPort) + R"(
        function OnSysStartup()
            local ok, host = CNetMgr:GetSingleton():Connect('127.0.0.1', gamePort)
            connectCall = tostring(ok) .. ' ' .. host
        end
        function OnNetworkConnect(ok)
            connected = ok
            sent = CNetMgr:GetSingleton():SendMsg('abc')
            local req = IVxHttp.Request()
            req.strMethod = 'GET'
            req.strHost = '127.0.0.1'
            req.usPort = httpPort
            req.strAction = '/hello'
            req:AddHeader('X-Test', 'yes')
            requestId = req.uReqId
            queued = IVxHttp:GetInstance():SendRequest(req)
        end
        function OnHttpRespose(id, body) responseId, responseBody = id, body end
        function OnHttpError(id, code) httpError = code end
        function OnProcess() end
    )";
}

class LuaApiEndToEnd : public rztest::ShellTestHost {};

TEST_F(LuaApiEndToEnd, HostAdapterConnectsSendsAndGetsAnHttpAnswer) {
    rztest::TcpPeer game;
    rztest::ServerStep step;
    // The HTTP server's one step answers with a 5-byte body, "world", and closes the connection.
    step.writes = {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nworld"};
    rztest::LoopbackServer http({step});
    File("script/HostAdapter.lua", HostAdapter(game.Port(), http.Port()));
    Table("System", rztest::SystemTable(30, 60, 5));
    ASSERT_TRUE(Start());
    Post(RELAY_EVENT_AUTOPATCH, 0);
    // One tick after the posted event is enough for OnSysStartup to have run and stored
    // connectCall.
    Root().OnProcess();
    EXPECT_EQ("true 127.0.0.1", Eval("connectCall"));
    // The peer must accept before the connect can finish; OnNetworkConnect only arrives through
    // later ticks, so the wait keeps calling OnProcess.
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Root().OnProcess();
        return Eval("connected") == "true";
    }));
    EXPECT_EQ("true", Eval("sent"));
    EXPECT_EQ("true", Eval("queued"));
    // The peer reads 8 header bytes, as written here, plus the 3 payload bytes "abc", which makes
    // 11.
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07"
                          "abc",
                          11),
              game.Read(11));
    // An HTTP error also ends the wait, so a failed request shows up in the body check below
    // instead of as a timeout.
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Root().OnProcess();
        return Eval("responseBody") != "nil" || Eval("httpError") != "nil";
    }));
    EXPECT_EQ("world", Eval("responseBody"));
    EXPECT_EQ(Eval("requestId"), Eval("responseId"));
    EXPECT_NE(std::string::npos, http.Requests().at(0).find("GET /hello HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos, http.Requests().at(0).find("X-Test: yes\r\n"));
}

}  // namespace
