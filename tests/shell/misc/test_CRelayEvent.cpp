// The relay queue: order, script handlers that take or decline an event, the built-in
// dispatch of each type to its Lua global, start-up through type 4, and posts made
// from inside a drain.
#include <thread>

#include "LuaCallRecorder.h"
#include "LuaHostFixture.h"
#include "TEvent.h"
#include "WaitUntil.h"
#include "misc/CRelayEvent.h"

namespace {

// Records the types it sees and answers a fixed value.
class Recorder : public VxEvtFuncImpl<Recorder> {
public:
    // The recorder does not own pSeen; the vector must outlive every event it receives.
    Recorder(std::vector<int>* pSeen, int nAnswer) : m_pSeen(pSeen), m_nAnswer(nAnswer) {}
    // The answer decides dispatch: 1 stops the event, and 0 lets it go on to the Lua global, as
    // ScriptHandlersTakeOrDeclineTheirType shows.
    int Invoke(VxEvtArgs& args) override {
        m_pSeen->push_back(args.GetEvtType());
        return m_nAnswer;
    }

private:
    std::vector<int>* m_pSeen;
    int m_nAnswer;
};

// Every global the relay dispatches to is replaced by a recorder, including OnSysStartup, which an
// autopatch event with p1 of 0 reaches.
const std::vector<std::string> kRelayGlobals = {
    "OnLogin",           "OnLogout",           "OnKeyboardInput",   "OnPackageUpdateFinish",
    "OnDeviceToken",     "StartIndicatorView", "StopIndicatorView", "OnServerLst",
    "OnEnterBackground", "OnEnterForeground",  "CloseCallboard",    "Transmit",
    "SetFBShareRst",     "SetWeixinShareRst",  "OnSysStartup"};

class CRelayEventTest : public rztest::LuaHostFixture {
protected:
    void SetUp() override {
        // The adapter script counts its own loads, so StartUpRunsOncePerPostedEvent can check that
        // it was required only once.
        StartHost({{"script/HostAdapter.lua", "adapterLoads = (adapterLoads or 0) + 1"}});
        Run(rztest::RecordingGlobals(kRelayGlobals));
        // The relay is created after the recorders exist, so every dispatch lands in calls.
        ASSERT_TRUE(CRelayEvent::CreateSingleton());
    }
    void TearDown() override {
        // The relay is released before the host's own teardown runs.
        CRelayEvent::ReleaseSingleton();
        LuaHostFixture::TearDown();
    }
    void Post(int nType, int p1 = 0, int p2 = 0, const std::string& text = "") {
        // The text is passed with its size, so embedded zero bytes reach the queue.
        SINGLETON(CRelayEvent).Post(VxRelayEvtArgs(nType, p1, p2, VxString(text.data(), text.size())));
    }
    std::string Calls() { return Eval("table.concat(calls, ';')"); }
};

// Each type passes its own subset of the fields. Login passes p1 and the text, input passes only
// p2 (320), and autopatch with p1 of 5 passes nothing. The server list is cut at its zero byte.
// Types 5 and 99 are queued, so 16 are pending, but they reach no global.
TEST_F(CRelayEventTest, EachTypeReachesItsGlobalInPostingOrder) {
    Post(RELAY_EVENT_LOGIN, 7, 8, "{\"a\":1}");
    Post(RELAY_EVENT_LOGOUT);
    Post(RELAY_EVENT_INPUT, 1, 320);
    Post(RELAY_EVENT_AUTOPATCH, 5);
    Post(RELAY_EVENT_DEVICE_TOKEN, DEVICE_TOKEN_RECEIVE, 0, "tok");
    Post(RELAY_EVENT_START_INDICATEVIEW);
    Post(RELAY_EVENT_STOP_INDICATEVIEW);
    Post(RELAY_EVENT_SERVERLST, 0, 0, std::string("srv\0hidden", 10));
    Post(RELAY_EVENT_ENTER_BACKGROUND);
    Post(RELAY_EVENT_ENTER_FOREGROUND);
    Post(RELAY_EVENT_CLOSE_CALLBOARD);
    Post(RELAY_EVENT_TRANSMIT, -1, 2, "t");
    Post(RELAY_EVENT_FB_SHARE_RST, 0, 0, "fb");
    Post(RELAY_EVENT_WEIXIN_SHARE_RST, 0, 0, "wx");
    Post(5);   // no dispatch: dropped
    Post(99);  // unknown: dropped
    EXPECT_EQ(16u, SINGLETON(CRelayEvent).Pending());
    EXPECT_EQ(1, SINGLETON(CRelayEvent).Process());
    EXPECT_EQ(
        "OnLogin,7,{\"a\":1};OnLogout;OnKeyboardInput,320;OnPackageUpdateFinish;OnDeviceToken,3,tok;"
        "StartIndicatorView;StopIndicatorView;OnServerLst,srv;OnEnterBackground;OnEnterForeground;"
        "CloseCallboard;Transmit,-1,2,t;SetFBShareRst,fb;SetWeixinShareRst,wx",
        Calls());
    EXPECT_EQ(0u, SINGLETON(CRelayEvent).Pending());
}

TEST_F(CRelayEventTest, StartUpRunsOncePerPostedEvent) {
    Post(RELAY_EVENT_AUTOPATCH, 0);
    Post(RELAY_EVENT_AUTOPATCH, 0);
    SINGLETON(CRelayEvent).Process();
    EXPECT_EQ("OnSysStartup;OnSysStartup", Calls());
    EXPECT_EQ("1", Eval("adapterLoads"));  // required once, as require does
}

// The types seen are those of the background and foreground events; only the foreground event,
// whose handler answered 0, went on to its global.
TEST_F(CRelayEventTest, ScriptHandlersTakeOrDeclineTheirType) {
    std::vector<int> seen;
    CRelayEvent& relay = SINGLETON(CRelayEvent);
    EXPECT_EQ(1, relay.RegisterEvent(RELAY_EVENT_ENTER_BACKGROUND, VX_NEW(Recorder, &seen, 1)));
    EXPECT_EQ(1, relay.RegisterEvent(RELAY_EVENT_ENTER_FOREGROUND, VX_NEW(Recorder, &seen, 0)));
    Post(RELAY_EVENT_ENTER_BACKGROUND);
    Post(RELAY_EVENT_ENTER_FOREGROUND);
    relay.Process();
    EXPECT_EQ((std::vector<int>{10, 11}), seen);
    EXPECT_EQ("OnEnterForeground", Calls());  // 1 replaced the global, 0 fell through

    // A second handler replaces the first; a null one brings the global back.
    std::vector<int> seen2;
    // Registering again for a type replaces the earlier handler, so seen stays at two entries.
    relay.RegisterEvent(RELAY_EVENT_ENTER_BACKGROUND, VX_NEW(Recorder, &seen2, 1));
    Post(RELAY_EVENT_ENTER_BACKGROUND);
    relay.Process();
    EXPECT_EQ(2u, seen.size());
    EXPECT_EQ(1u, seen2.size());
    // A null handler removes the script handler for this type, and OnEnterBackground is called
    // again.
    relay.RegisterEvent(RELAY_EVENT_ENTER_BACKGROUND, nullptr);
    Post(RELAY_EVENT_ENTER_BACKGROUND);
    relay.Process();
    EXPECT_EQ("OnEnterForeground;OnEnterBackground", Calls());
}

// What a platform handler that completes at once does: posts its result.
int PostLoginFromLua(lua_State*) {
    // The post is made from within a handler while Process is draining the queue.
    SINGLETON(CRelayEvent).Post(VxRelayEvtArgs(RELAY_EVENT_LOGIN, 1, 0, "done"));
    return 0;
}

// The login posted during the drain is not delivered in the same Process call; it stays pending,
// one event, until the next call.
TEST_F(CRelayEventTest, APostFromInsideTheDrainDoesNotBlockAndWaitsForTheNextDrain) {
    lua_register(L, "platformLogin", &PostLoginFromLua);
    Run("OnLogout = function() calls[#calls + 1] = 'OnLogout'; platformLogin() end");
    Post(RELAY_EVENT_LOGOUT);
    SINGLETON(CRelayEvent).Process();
    EXPECT_EQ("OnLogout", Calls());
    EXPECT_EQ(1u, SINGLETON(CRelayEvent).Pending());
    SINGLETON(CRelayEvent).Process();
    EXPECT_EQ("OnLogout;OnLogin,1,done", Calls());
}

// The error in OnLogout and the missing OnLogin are each logged, which makes two messages. The
// background event after them is still delivered.
TEST_F(CRelayEventTest, ScriptErrorsAreLoggedAndTheDrainGoesOn) {
    rztest::LogCapture log;
    Run("OnLogout = function() error('boom') end OnLogin = nil");
    Post(RELAY_EVENT_LOGOUT);
    Post(RELAY_EVENT_LOGIN, 1, 0, "x");
    Post(RELAY_EVENT_ENTER_BACKGROUND);
    SINGLETON(CRelayEvent).Process();
    EXPECT_EQ("OnEnterBackground", Calls());
    EXPECT_EQ(2u, rztest::WholeMessages(log).size());
}

// This test has no fixture, so the framework is set up and the relay created by hand; Process runs
// on this thread while two threads post.
TEST(CRelayEventThreads, PostsFromOtherThreadsAreAllDelivered) {
    rztest::EnsureFramework();
    ASSERT_TRUE(CRelayEvent::CreateSingleton());
    std::vector<int> seen;
    SINGLETON(CRelayEvent).RegisterEvent(RELAY_EVENT_TRANSMIT, VX_NEW(Recorder, &seen, 1));
    const int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kPerThread; ++i) SINGLETON(CRelayEvent).Post(VxRelayEvtArgs(RELAY_EVENT_TRANSMIT));
        });
    // WaitUntil drains the queue repeatedly until all 1000 posts have been seen.
    EXPECT_TRUE(rztest::WaitUntil([&] {
        SINGLETON(CRelayEvent).Process();
        return seen.size() >= 2u * kPerThread;
    }));
    for (auto& t : threads) t.join();
    // One more drain after the join shows that no event arrives twice: exactly 2 * 500 are seen.
    SINGLETON(CRelayEvent).Process();
    EXPECT_EQ(2u * kPerThread, seen.size());
    CRelayEvent::ReleaseSingleton();
}

}  // namespace
