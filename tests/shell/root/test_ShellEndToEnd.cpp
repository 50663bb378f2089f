// End to end through the adapter, as the platform drives the shell: boot from packages,
// start-up through relay 4/0, a loopback game server that the scripts connect to and
// exchange frames with, then a reload asked for by the scripts.
#include <tolua++.h>

#include "ShellTestHost.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"

namespace {

// The shell's service bindings come with the script API; until then the test host
// hands the scripts what they need: the connection object and two calls.
int TestConnect(lua_State* L) {
    lua_pushboolean(L, SINGLETON(CNetMgr).Connect(luaL_checkstring(L, 1), (unsigned short)luaL_checkinteger(L, 2)));
    return 1;
}

int TestReloadAll(lua_State*) {
    SINGLETON(CEnvRoot).SetReloadAll();
    return 0;
}

void GiveScriptsTheHostCalls(lua_State* L) {
    tolua_pushusertype(L, CNetMgr::GetSingletonPtr(), "CNetMgr");
    lua_setglobal(L, "netMgr");
    lua_register(L, "TestConnect", &TestConnect);
    lua_register(L, "TestReloadAll", &TestReloadAll);
}

std::string HostAdapter(const std::string& strDocPath, unsigned short usPort) {
    return "local dir, port = '" + strDocPath + "', " + std::to_string(usPort) + R"(
        local function note(s) local f = io.open(dir .. 'notes.txt', 'a') f:write(s, '\n') f:close() end
        require 'Net.Game'
        function OnSysStartup()
            note('startup ' .. KFDBGetRecordAmt('FDB_SYSTEM'))
            if TestConnect then TestConnect('127.0.0.1', port) end
        end
        function OnProcess() ticks = (ticks or 0) + 1 end
    )";
}

const char* const kGameModule = R"(
    function OnNetworkConnect(ok)
        connected = ok
        local sent = CNetMgrSendMsg(netMgr, 'abc')
        sendResult = sent
    end
    function OnNetworkRead(payload)
        received, receivedAtTick = payload, ticks
        TestReloadAll()
    end
)";

class ShellEndToEnd : public rztest::ShellTestHost {};

TEST_F(ShellEndToEnd, BootConnectExchangeAndReload) {
    rztest::TcpPeer server;
    File("script/HostAdapter.lua", HostAdapter(DocPath(), server.Port()));
    File("script/Net/Game.lua", kGameModule);
    Table("System", rztest::SystemTable(30, 60, 5));
    BuildBundle();
    ENV_INIT_INFO info = Info();
    ASSERT_TRUE(Start(info));
    EXPECT_EQ(30u, Root().GetLogicFps());
    EXPECT_EQ(16u, Root().GetDrawInterval());

    // The platform's start-up: handlers registered, relay 4/0 posted, then ticks.
    GiveScriptsTheHostCalls(L());
    Post(RELAY_EVENT_AUTOPATCH, 0);
    Root().OnProcess();
    EXPECT_EQ("startup 1\n", DocFile("notes.txt"));
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Root().OnProcess();
        return Eval("connected") == "true";
    }));
    EXPECT_EQ("true", Eval("sendResult"));
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07"
                          "abc"
                          "\x00\x18\x71\x63",
                          15),
              server.Read(15));

    // The server's reply reaches OnNetworkRead in a later tick, with its zero bytes.
    const std::string strTickBefore = Eval("ticks");
    std::vector<char> reply;
    const std::string strPayload("pong\0!", 6);
    NetFrame::Encode(strPayload.data(), strPayload.size(), reply);
    ASSERT_TRUE(server.Write(std::string(reply.begin(), reply.end())));
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Root().OnProcess();
        return Root().IsReloading();
    }));
    EXPECT_EQ("6", Eval("#received"));
    EXPECT_EQ(strPayload, Eval("received"));
    EXPECT_LE(std::stoi(strTickBefore), std::stoi(Eval("receivedAtTick")));

    // The reload runs at the next tick: a fresh state, the start-up again, the
    // platform's handler still answers.
    Post(RELAY_EVENT_LOGOUT);
    Root().OnProcess();
    EXPECT_FALSE(Root().IsReloading());
    EXPECT_EQ("startup 1\nstartup 1\n", DocFile("notes.txt"));
    EXPECT_EQ("nil", Eval("received"));
    EXPECT_EQ("1", Eval("ticks"));
    VxReflectEvtArgs url(REFLECT_EVENT_OPEN_URL, 0, 0, "https://example.invalid/");
    EXPECT_EQ(1, SINGLETON(CReflectSystem).FireEvent(url));
    EXPECT_EQ(1u, m_vecReflect.size());
}

}  // namespace
