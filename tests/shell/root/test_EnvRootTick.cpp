// The logic tick and the full reload: the order of one tick, touch samples turned
// into CheckOperate calls, a reload asked for from inside OnProcess, what survives
// it (identity, reflect handlers, disk) and what does not (queued relay events, the
// Lua state), and a reload whose start-up fails.
#include <string.h>

#include <limits>

#include "ShellTestHost.h"
#include "director/CCDirector.h"
#include "TcpPeer.h"
#include "WaitUntil.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "textures/CCTextureCache.h"

namespace {

// Start-up notes go to a file: the Lua state does not survive a reload.
std::string HostAdapter(const std::string& strDocPath) {
    return "local dir = '" + strDocPath + R"('
        local function note(s) local f = io.open(dir .. 'notes.txt', 'a') f:write(s, '\n') f:close() end
        order = {}
        local function rec(s) order[#order + 1] = s end
        function OnSysStartup() note('startup') end
        function OnSysShutdown() note('shutdown') end
        function CheckOperate() rec('CheckOperate') end
        function OnLogout() rec('OnLogout') end
        function OnNetworkConnect(ok) rec('OnNetworkConnect ' .. tostring(ok)) end
        function OnProcess()
            rec('OnProcess')
            if wantReload then wantReload = false requestReload() end
        end
    )";
}

int RequestReload(lua_State*) {
    SINGLETON(CEnvRoot).SetReloadAll();
    return 0;
}

// Fails every singleton allocation while it is installed.
class FailingSingletons : public IVxMemery {
public:
    FailingSingletons() : m_pInner(s_lpVxMemery) { s_lpVxMemery = this; }
    ~FailingSingletons() override { s_lpVxMemery = m_pInner; }
    void* Alloc(unsigned size, const char* file, int line) override {
        if (strstr(file, "TSingleton.h") != nullptr) return nullptr;
        return m_pInner->Alloc(size, file, line);
    }
    void Free(void* p) override { m_pInner->Free(p); }
    void EnableTrack(bool on) override { m_pInner->EnableTrack(on); }
    void CheckLeaks() override { m_pInner->CheckLeaks(); }

private:
    IVxMemery* m_pInner;
};

class EnvRootTickTest : public rztest::ShellTestHost {
protected:
    void SetUp() override {
        ShellTestHost::SetUp();
        File("script/HostAdapter.lua", HostAdapter(DocPath()));
        ASSERT_TRUE(Start());
        Post(RELAY_EVENT_AUTOPATCH, 0);
        Root().OnProcess();
        lua_register(L(), "requestReload", &RequestReload);
    }
    std::string Order() { return Eval("table.concat(order, ';')"); }
    void Touch(int nAction, float x, float y, double t) {
        MOTION_EVENT e = {};
        e.action = nAction;
        e.x = x;
        e.y = y;
        e.time = t;
        Root().GetTouchEvent()->OnTouch(e);
    }
};

TEST_F(EnvRootTickTest, OneTickRunsTouchesThenRelayThenOnProcess) {
    EXPECT_EQ("startup\n", DocFile("notes.txt"));
    EXPECT_EQ("OnProcess", Order());  // start-up ran in the relay drain, before OnProcess
    Run("order = {}");
    Root().OnProcess();
    EXPECT_EQ("OnProcess", Order());  // empty queues: OnProcess all the same

    Run("order = {}");
    Post(RELAY_EVENT_LOGOUT);
    Touch(MOTION_ACTION_DOWN, 1.9f, -2.9f, 1000.7);
    Touch(MOTION_ACTION_MOVE, 10, 0, 1010);
    Touch(MOTION_ACTION_UP, 40, 0, 1040);
    Touch(9, 0, 0, 1050);  // unknown action: still a CheckOperate call
    Touch(MOTION_ACTION_MOVE, 1e30f, -1e30f, 1e300);  // out of every range: clamped
    Touch(MOTION_ACTION_UP, std::numeric_limits<float>::quiet_NaN(), 0, -5);
    Root().OnProcess();
    EXPECT_EQ("CheckOperate;CheckOperate;CheckOperate;CheckOperate;CheckOperate;CheckOperate;OnLogout;OnProcess",
              Order());
}

TEST_F(EnvRootTickTest, ScriptErrorsInATickAreLoggedAndTheTickGoesOn) {
    Run("function CheckOperate() error('bad touch') end "
        "function OnLogout() error({}) end "
        "function OnProcess() order[#order + 1] = 'OnProcess' error('bad tick') end "
        "OnEnterBackground = nil");
    const int nTop = lua_gettop(L());
    for (int i = 0; i < 50; ++i) {
        Run("order = {}");
        Touch(MOTION_ACTION_DOWN, 1, 1, 1);
        Post(RELAY_EVENT_LOGOUT);
        Post(RELAY_EVENT_ENTER_BACKGROUND);
        Post(RELAY_EVENT_ENTER_FOREGROUND);
        Root().OnProcess();
        ASSERT_EQ("OnProcess", Order()) << i;
    }
    EXPECT_EQ(nTop, lua_gettop(L()));  // no error value left behind on the shared stack
    const std::string strLog = LogText();
    EXPECT_NE(std::string::npos, strLog.find("bad touch"));
    EXPECT_NE(std::string::npos, strLog.find("bad tick"));
    EXPECT_NE(std::string::npos, strLog.find("stack traceback"));
    EXPECT_NE(std::string::npos, strLog.find("attempt to call a nil value"));  // the missing global
    EXPECT_NE(std::string::npos, strLog.find("(error object is a table value)"));
}

TEST_F(EnvRootTickTest, TheNetworkPumpComesAfterOnProcess) {
    unsigned short usPort;
    {
        rztest::TcpPeer closed;  // a port nobody listens on any more
        usPort = closed.Port();
    }
    ASSERT_TRUE(SINGLETON(CNetMgr).Connect("127.0.0.1", usPort));
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Run("order = {}");
        Root().OnProcess();
        return Order() != "OnProcess";
    }));
    EXPECT_EQ("OnProcess;OnNetworkConnect false", Order());
}

TEST_F(EnvRootTickTest, AReloadAskedForInOnProcessRunsAtTheNextTick) {
    e2d::CCDirector::sharedDirector();  // the engine runs: the reload purges its caches
    Root().RegisterReflect(REFLECT_EVENT_EXIT, rztest::HostHandler(&m_vecReflect, 4));
    Run("wantReload = true order = {}");
    Root().OnProcess();
    EXPECT_TRUE(Root().IsReloading());
    EXPECT_EQ("OnProcess", Order());
    Post(RELAY_EVENT_LOGOUT);  // queued before the reload: dropped with the old queue

    Root().OnProcess();
    EXPECT_FALSE(Root().IsReloading());
    EXPECT_EQ("startup\nshutdown\nstartup\n", DocFile("notes.txt"));
    EXPECT_EQ("OnProcess", Order());  // the new state: no OnLogout
    EXPECT_EQ("nil", Eval("wantReload"));
    // What survives: identity, variables, and the platform's reflect handlers.
    EXPECT_EQ("UUID-1234", Root().GetUniqueId());
    EXPECT_EQ("1.2.3", Root().GetVersionName());
    EXPECT_EQ("640", SINGLETON(CVariableSystem).GetSysVariable(GV_SCREENWIDTH));
    VxReflectEvtArgs url(REFLECT_EVENT_OPEN_URL, 0, 0, "https://example.invalid/");
    EXPECT_EQ(1, SINGLETON(CReflectSystem).FireEvent(url));
    VxReflectEvtArgs exitArgs(REFLECT_EVENT_EXIT);
    EXPECT_EQ(4, SINGLETON(CReflectSystem).FireEvent(exitArgs));
    EXPECT_EQ((std::vector<std::string>{"8:https://example.invalid/", "4:"}), m_vecReflect);
    EXPECT_EQ(0, e2d::CCTextureCache::sharedTextureCache()->getPendingAsyncCount());
    e2d::CCDirector::sharedDirector()->purgeDirector();
}

TEST_F(EnvRootTickTest, AReloadWhoseStartUpFailsLeavesATickThatStillRuns) {
    Root().SetReloadAll();
    {
        FailingSingletons failing;
        Root().OnProcess();
    }
    EXPECT_FALSE(Root().IsReloading());
    EXPECT_EQ(nullptr, CReflectSystem::GetSingletonPtr());
    EXPECT_EQ(nullptr, CVxLua::GetSingletonPtr());
    EXPECT_NE(std::string::npos, LogText().find("*IF_NOT(CVariableSystem::CreateSingleton())* in RozOdaru/EnvRoot, 73"));
    Root().OnProcess();  // nothing to run, nothing to crash on
    Root().OnEnterBackground();
    Root().OnMemoryLow(1);
    EXPECT_EQ("", Root().GetKeychainItem("k"));
    EXPECT_EQ("startup\nshutdown\n", DocFile("notes.txt"));
}

}  // namespace
