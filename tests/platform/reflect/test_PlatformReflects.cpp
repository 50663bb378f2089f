// The platform side in process over a bundle built here: initMisc's order and the
// start-up relay event, the 26 reflect handlers and their answers, the keychain across
// a restart, the platform delegates' login and log-out, WeChat and micro-blog sharing,
// and the version check against a loopback HTTP server.
#include <lua.hpp>
#include "LoopbackServer.h"
#include "PlatformBootFixture.h"
#include "WaitUntil.h"
#include "delegates/CPlatformDelegates.h"
#include "delegates/PlatformClassHooks.h"
#include "reflect/PlatformReflects.h"

#include "lua/CVxLua.h"
#include "root/CEnvRoot.h"
#include "script/CCLuaStack.h"
#include "sharing/CWeixinMgr.h"

namespace {

using rztest::PlatformBootFixture;

// Aliased so the tests below run as reflect tests on the boot fixture; each TEST_F starts from the
// fixture's fresh state, and most begin with Start(), which must succeed before anything it left
// behind is read.
typedef PlatformBootFixture PlatformReflectsTest;

TEST_F(PlatformReflectsTest, StartUpRunsInOrderAndPostsTheStartUpEvent) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_pRoot->IsInit());
    // Exactly three binding modules are handed to the Lua stack during start-up; adding or
    // dropping one changes this count.
    EXPECT_EQ(3u, e2d::CCLuaStack::getModuleOpeners().size()) << "the binding modules handed to the Lua stack";
    // The delegate named by the configuration, the UUID in the init record.
    EXPECT_NE(nullptr, dynamic_cast<OxPlatformDelegate*>(Services().GetPlatformDelegate()));
    // The UUID the services keep and the environment root's unique id are the same value, and it
    // has the 36 characters of the hyphenated UUID form.
    EXPECT_EQ(Services().GetUUID(), std::string(SINGLETON(CEnvRoot).GetUniqueId()));
    EXPECT_EQ(36u, Services().GetUUID().size());
    // The outside services from the SDK configuration (a Linux model is a phone).
    const COutsideServices& services = COutsideServices::Get();
    // Start-up calls the conversion tracker exactly once, and the arguments recorded for that call
    // come from the SDK configuration.
    ASSERT_EQ(1u, services.conversionTracker.Calls().size());
    EXPECT_EQ((std::vector<std::string>{"G-1", "L", "9", "not repeatable"}),
              services.conversionTracker.Calls()[0].vecArgs);
    EXPECT_EQ((std::vector<std::string>{"TD", "ch"}), services.talkingData.Calls().at(0).vecArgs);
    EXPECT_EQ((std::vector<std::string>{"UPHONE", "0", "uc"}), services.umeng.Calls().at(0).vecArgs);
    EXPECT_TRUE(Services().WebViews().IsCreated());
    // The ids are compared in the order PlatformReflectIds answers them, which is not sorted (15
    // first, 14 before 13, 12 after 23), so changing the order the handlers are registered in
    // breaks this line. Ids 5, 17 to 20, 25 and 27 are absent; the next test expects those to
    // answer 0.
    EXPECT_EQ((std::vector<int>{15, 1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 14, 13,
                                16, 21, 22, 23, 12, 24, 26, 28, 29, 30, 31, 32, 33}),
              PlatformReflectIds());
    // Each relayed record reads as its id, two numbers and its text: start-up posts one record
    // with id 4, both numbers 0 and no text.
    EXPECT_EQ((std::vector<std::string>{"4 0 0 "}), Relayed());
}

// Fire answers the handler's result for an id, text and first parameter. Unregistered ids answer
// 0, and so do malformed inputs: id 13 without a platform, without content, naming a class that is
// not a share service, or with text that is not JSON; id 30 with text that is not JSON; id 32
// lacking time and data; id 33 with a bare "[".
TEST_F(PlatformReflectsTest, EachHandlerAnswersAsTheScriptsExpect) {
    ASSERT_TRUE(Start());
    const struct {
        int nId;
        const char* pszText;
        int nParam1;
        int nExpected;
    } kCases[] = {
        {17, "", 0, 0},
        {18, "", 0, 0},
        {19, "", 0, 0},
        {20, "", 0, 0},
        {25, "", 0, 0},
        {27, "", 0, 0},
        {15, "{}", 0, 1},
        {2, "done", 0, 1},
        {6, "", 0, 1},
        {7, "", 0, 1},
        {9, "", 0, 1},
        {24, "ad", 0, 1},
        {26, "fb", 0, 1},
        {10, "", 0, 1},
        {12, "", 0, 1},
        {14, "", 1, 1},
        {31, "", 1, 1},
        {13, R"({"platform": "SinaWeiboDelegate"})", 0, 0},
        {13, R"({"content": "x"})", 0, 0},
        {13, R"({"platform": "NSFileManager", "content": "x"})", 0, 0},  // not a share service
        {13, "not json", 0, 0},
        {16, "not json", 0, 1},
        {21, "", 0, 1},
        {22, "{}", 0, 1},
        {23, "", 0, 1},
        {8, "http://x/", 0, 1},
        {28, "not json", 0, 1},
        {29, "never-stored", 0, 1},
        {30, "not json", 0, 0},
        {30, "{\"k\": \"v\"}", 0, 1},
        {32, R"({"time": 5, "msg": "m", "data": "{\"id\": \"1\"}"})", 0, 1},
        {32, R"({"msg": "m"})", 0, 0},
        {33, "[", 0, 0},
        {33, R"({"id": "1"})", 0, 1},
    };
    // The cases run in table order, and some leave state behind that the lines below read: the
    // idle timer, the services' open flag, the browser URL set by id 8, and an empty notification
    // schedule.
    for (const auto& c : kCases) EXPECT_EQ(c.nExpected, Fire(c.nId, c.pszText, c.nParam1)) << c.nId << " " << c.pszText;
    EXPECT_TRUE(CHostApplication::Get().IsIdleTimerDisabled());
    EXPECT_TRUE(Services().IsOpenChartboost());
    EXPECT_EQ("http://x/", Services().WebViews().Browser().strUrl);
    EXPECT_TRUE(Services().Notifications().Scheduled().empty());
    // An exit code of -1 means no exit has run yet. Id 4 is kept out of the table because firing
    // it exits.
    EXPECT_EQ(-1, rztest::ExitCode());

    // A record of another kind is refused.
    VxRelayEvtArgs notReflect(8, 0, 0, VxString("http://y/"));
    // FireEvent refuses a relay record even though it carries id 8 and a URL. It answers 0, and
    // the browser keeps the URL from the table.
    EXPECT_EQ(0, SINGLETON(CReflectSystem).FireEvent(notReflect));
    EXPECT_EQ("http://x/", Services().WebViews().Browser().strUrl);

    // Firing id 4 exits through the hook, which sets the exit code to 0.
    EXPECT_EQ(1, Fire(4));  // exit through the hook
    EXPECT_EQ(0, rztest::ExitCode());
}

// A JSON object given to SetKeychainItem is stored key by key, and a key never stored reads back
// as an empty string. Stop and Start simulate a restart: the stored items and the UUID must
// survive it.
TEST_F(PlatformReflectsTest, KeychainWrittenByOneRunIsReadByTheNext) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(1, SINGLETON(CEnvRoot).SetKeychainItem("{\"account\": \"alice\", \"pin\": \"0042\"}"));
    EXPECT_EQ("0042", std::string(SINGLETON(CEnvRoot).GetKeychainItem("pin")));
    EXPECT_EQ("", std::string(SINGLETON(CEnvRoot).GetKeychainItem("never")));
    // Captured before the stop so that the UUID read after the restart can be compared with it.
    const std::string strUuid = Services().GetUUID();
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ("alice", std::string(SINGLETON(CEnvRoot).GetKeychainItem("account")));
    EXPECT_EQ(strUuid, Services().GetUUID());
}

// Runs a chunk in the shell's Lua state; answers its result as text, or the error.
std::string RunLua(const std::string& strChunk) {
    // The stack top is recorded first and restored at the end, so repeated calls leave the shell's
    // Lua stack as it was. On failure the message on top is prefixed with "error: ". On success
    // only a result Lua can read as a string is kept (numbers count too); any other result gives
    // an empty string.
    lua_State* L = SINGLETON(CVxLua).GetLuaState();
    const int nTop = lua_gettop(L);
    std::string strOut;
    if (luaL_dostring(L, strChunk.c_str()) != 0) strOut = std::string("error: ") + lua_tostring(L, -1);
    else if (lua_isstring(L, -1)) strOut = lua_tostring(L, -1);
    lua_settop(L, nTop);
    return strOut;
}

// The chunk stores a pin through reflect 30 and reads it back through the keychain. Id 17 has no
// handler, so it returns false. The first analytics service logs a JSON argument as "attributes"
// and plain text as a "label". Event 7 becomes a custom event, while event 11 records no call at
// all.
TEST_F(PlatformReflectsTest, ScriptsReachTheHandlersAndTheAnalyticsServices) {
    const char* const kChunk = R"(
        local reflect = CReflectSystem:GetSingleton()
        local args = VxReflectEvtArgs:new_local(30, 0, 0, '{"pin": "0042"}')
        local stored = reflect:FireEvent(args)
        local value = CEnvRoot:GetSingleton():GetKeychainItem("pin")
        local none = reflect:FireEvent(VxReflectEvtArgs:new_local(17))
        CUMengAgent:OnEvent("level", '{"n": "1"}')
        CUMengAgent:OnEvent("level", "plain")
        CTalkingDataAgent:OnEvent(7)
        CTalkingDataAgent:OnEvent(11)
        return tostring(stored) .. " " .. value .. " " .. tostring(none)
    )";
    ASSERT_TRUE(Start());
    EXPECT_EQ("true 0042 false", RunLua(kChunk));
    const COutsideServices& services = COutsideServices::Get();
    EXPECT_EQ((std::vector<ServiceCall>{{"OnEvent", {"level", "attributes {\"n\": \"1\"}"}},
                                        {"OnEvent", {"level", "label plain"}}}),
              services.umeng.CallsOf("OnEvent"));
    EXPECT_EQ((std::vector<ServiceCall>{{"OnEvent", {"onCustEvent7"}}}), services.talkingData.CallsOf("OnEvent"));

    // The next run of the client reads what this one stored.
    Stop();
    ASSERT_TRUE(Start());
    // The parentheses keep only the first value GetKeychainItem returns, so RunLua reads exactly
    // one result.
    EXPECT_EQ("0042", RunLua("return (CEnvRoot:GetSingleton():GetKeychainItem('pin'))"));
}

// An empty misc configuration has no access group. Storing answers 0 and nothing can be read back,
// but the unique id is still produced at 36 characters.
TEST_F(PlatformReflectsTest, WithoutAnAccessGroupScriptsStoreNothing) {
    MiscIni("{}");
    ASSERT_TRUE(Start());
    EXPECT_EQ(0, SINGLETON(CEnvRoot).SetKeychainItem("{\"k\": \"v\"}"));
    EXPECT_EQ("", std::string(SINGLETON(CEnvRoot).GetKeychainItem("k")));
    EXPECT_EQ(36u, std::string(SINGLETON(CEnvRoot).GetUniqueId()).size());
}

// Relayed() drains the pending records, so this first call drops the start-up record. With no
// store delegate configured, login and logout each answer 1 and relay ids 1 and 2 straight away.
TEST_F(PlatformReflectsTest, LoginWithoutAStoreSucceedsBeforeTheNextTick) {
    ASSERT_TRUE(Start());
    Relayed();
    EXPECT_EQ(1, Fire(REFLECT_EVENT_LOGIN, "user"));
    EXPECT_EQ(1, Fire(REFLECT_EVENT_LOGOUT));
    EXPECT_EQ((std::vector<std::string>{"1 0 0 ", "2 0 0 "}), Relayed());
}

// The store delegate parses the string AppId "1234" into the number 1234 and checks for updates
// once. When the second init lacks AppKey, the id 77 is not kept either: both fields fall back to
// their defaults.
TEST_F(PlatformReflectsTest, StoreDelegateRelaysTheStoresCallbacks) {
    PlatformConfig("PpPlatformDelegate");
    ASSERT_TRUE(Start());
    Relayed();
    CStoreClient& store = CStoreClient::Get();
    EXPECT_EQ(1, Fire(REFLECT_EVENT_INIT_SDK, "{\"AppId\": \"1234\", \"AppKey\": \"abc\"}"));
    EXPECT_EQ(1234, store.llAppId);
    EXPECT_EQ(1, store.nUpdateChecks);
    EXPECT_EQ(1, Fire(REFLECT_EVENT_INIT_SDK, "{\"AppId\": 77}"));  // the key missing: both defaults
    EXPECT_EQ(CStoreClient::s_llDefaultAppId, store.llAppId);
    EXPECT_EQ(CStoreClient::s_strDefaultAppKey, store.strAppKey);

    // A logout before any login answers 1 but reaches neither the store nor the relay. Only the
    // login success and the logout that follows it appear in the final list.
    EXPECT_EQ(1, Fire(REFLECT_EVENT_LOGOUT));  // not logged in: nothing
    EXPECT_EQ(0, store.nLogouts);
    EXPECT_EQ(1, Fire(REFLECT_EVENT_LOGIN));
    EXPECT_EQ(1, store.nLoginViews);
    store.FireLoginSucceeded("ticket \"7\"");
    EXPECT_EQ(1, Fire(REFLECT_EVENT_LOGOUT));
    EXPECT_EQ(1, Fire(REFLECT_EVENT_ENTER_PLATFORM));
    EXPECT_EQ(1, store.nUserCenters);
    // The ticket's quotes are escaped inside the relayed JSON under "checkSidFuncParam". The C++
    // literal escapes those backslashes once more.
    EXPECT_EQ((std::vector<std::string>{"1 0 0 {\"checkSidFuncParam\":\"ticket \\\"7\\\"\"}", "2 0 0 "}), Relayed());
}

// observeLogoutResult relays id 2 without checking the login state. messageBox adds exactly one
// alert, with the text as its title and a single button.
TEST_F(PlatformReflectsTest, StoreDelegatesLogoutObserverAndMessageBox) {
    PlatformConfig("PpPlatformDelegate");
    ASSERT_TRUE(Start());
    Relayed();
    PpPlatformDelegate* pStore = dynamic_cast<PpPlatformDelegate*>(Services().GetPlatformDelegate());
    ASSERT_NE(nullptr, pStore);
    pStore->observeLogoutResult();  // posts whatever the login state
    EXPECT_EQ((std::vector<std::string>{"2 0 0 "}), Relayed());
    // The alert count is taken first, so alerts that start-up may have queued do not disturb the
    // check of exactly one more.
    const size_t uAlerts = CHostApplication::Get().PendingAlerts().size();
    pStore->messageBox("no network");
    ASSERT_EQ(uAlerts + 1, CHostApplication::Get().PendingAlerts().size());
    const CHostApplication::Alert& alert = CHostApplication::Get().PendingAlerts().back();
    EXPECT_EQ("no network", alert.strTitle);
    EXPECT_EQ((std::vector<std::string>{"确定"}), alert.vecButtons);
}

// What a registered class hook heard.
std::vector<std::string>& HookCalls() {
    // This is a function-local static because the hooks are plain function pointers that cannot
    // capture state. It lasts for the whole process, so each test that reads it clears it first.
    static std::vector<std::string> s_calls;
    return s_calls;
}
// Records the URL and whether both the application and the delegate pointer were passed.
void OpenUrlHook(const std::string& strUrl, CHostApplication* pApp, PlatformProtocol* pDelegate) {
    HookCalls().push_back("url " + strUrl + (pApp && pDelegate ? " with app and delegate" : ""));
}
void ActiveHook(CHostApplication* pApp, PlatformProtocol* pDelegate) {
    HookCalls().push_back(std::string("active") + (pApp && pDelegate ? " with app and delegate" : ""));
}

// Find answers null hooks for any class with none registered, including an empty name. Without
// hooks, an unclaimed URL is refused and activation records nothing.
TEST_F(PlatformReflectsTest, ClassHooksFindNothingUnlessTheClassHasOne) {
    ASSERT_TRUE(Start());
    HookCalls().clear();
    // No class of the system answers the hooks: the lookups find nothing.
    for (const char* pszClass : {"OxPlatformDelegate", "PpPlatformDelegate", ""}) {
        EXPECT_EQ(nullptr, PlatformClassHooks::Find(pszClass).pfnOpenUrl) << pszClass;
        EXPECT_EQ(nullptr, PlatformClassHooks::Find(pszClass).pfnActive) << pszClass;
    }
    EXPECT_FALSE(m_pRoot->handleOpenURL("other://x"));
    m_pRoot->didBecomeActive();
    EXPECT_TRUE(HookCalls().empty());
    // A class with hooks hears of every URL (whoever takes it) and of each activation.
    PlatformClassHooks hooks;
    hooks.pfnOpenUrl = OpenUrlHook;
    hooks.pfnActive = ActiveHook;
    PlatformClassHooks::Register("OxPlatformDelegate", hooks);
    // The hook hears this URL, yet handleOpenURL still answers false: the hook's call does not
    // decide whether the URL is taken.
    EXPECT_FALSE(m_pRoot->handleOpenURL("other://y"));  // the hook's call does not change the answer
    m_pRoot->didBecomeActive();
    // The class is registered again with an empty set before the comparison, so later tests in the
    // process find no hooks pointing at this test's functions.
    PlatformClassHooks::Register("OxPlatformDelegate", PlatformClassHooks());
    EXPECT_EQ((std::vector<std::string>{"url other://y with app and delegate", "active with app and delegate"}),
              HookCalls());
}

// Before Start there is no controller, so even a file in the packages reads as empty. After the
// start, the lookup reads the packages, then the bundle's loose files, then Documents; a path
// found nowhere gives an empty string.
TEST_F(PlatformReflectsTest, StringFromPackReadsThePackagesOnceStartedElseTheFiles) {
    m_files["op/notice.txt"] = "from the package";
    m_dir.write("bundle/op/loose.txt", "from the bundle");
    EXPECT_EQ("", CRootViewController::GetStringFromPack("op/notice.txt"));  // no controller yet
    ASSERT_TRUE(Start());
    // Written after the start and outside the packages, yet still found through Documents.
    m_dir.write("docs/notes/extra.txt", "from Documents");  // out of the packages' reach
    const struct {
        const char* pszPath;
        const char* pszText;
    } kCases[] = {
        {"op/notice.txt", "from the package"},
        {"op/loose.txt", "from the bundle"},
        {"notes/extra.txt", "from Documents"},
        {"op/missing.txt", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.pszText, CRootViewController::GetStringFromPack(c.pszPath)) << c.pszPath;
}

// Only orientations 1 and 2 turn the root controller. The web view and call board controllers
// refuse even orientation 1.
TEST(RootViewControllerTest, PortraitOrientationsOnly) {
    const struct {
        int nOrientation;
        bool bTurns;
    } kCases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.bTurns, CRootViewController::shouldAutorotateToInterfaceOrientation(c.nOrientation))
            << c.nOrientation;
    EXPECT_EQ(6, CRootViewController::supportedInterfaceOrientations());
    EXPECT_TRUE(CRootViewController::shouldAutorotate());
    EXPECT_FALSE(CWebViewController().shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(CCallBoardController().shouldAutorotateToInterfaceOrientation(1));
}

// openURL records the URL, the cache policy and the timeout, and appends the URL to vecLoads.
// Starting a load sets bLoading, a failed load leaves it set, and a finished load clears it.
// goBack takes the board out of view.
TEST(CallBoardControllerTest, LoadsUncachedPagesAndItsBackButtonCloses) {
    CCallBoardController board;
    board.bInView = true;
    board.openURL("http://notice/1");
    EXPECT_EQ("http://notice/1", board.strUrl);
    EXPECT_EQ(1, board.nCachePolicy);
    EXPECT_EQ(60, board.nTimeout);
    board.webViewDidStartLoad();
    EXPECT_TRUE(board.bLoading);
    board.webViewDidFailLoad();  // nothing changes
    EXPECT_TRUE(board.bLoading);
    board.webViewDidFinishLoad();
    EXPECT_FALSE(board.bLoading);
    board.openURL("http://notice/2");
    EXPECT_EQ((std::vector<std::string>{"http://notice/1", "http://notice/2"}), board.vecLoads);
    board.goBack();
    EXPECT_FALSE(board.bInView);
}

// The picture is written after Start because a new version empties Patch/ at start-up. "Sessin"
// maps to scene 0, a share without a Scene goes to scene 1, and "Favorites" to scene 2.
// FireResponse(0) relays id 15 with the code "0".
TEST_F(PlatformReflectsTest, WeixinSharesAndReportsTheAnswerAndTheInstallState) {
    ASSERT_TRUE(Start());
    m_dir.write("docs/Patch/pic.png", "png");  // after the start: a new version empties Patch/
    Relayed();
    CWeixinClient& weixin = CWeixinClient::Get();
    EXPECT_EQ(1, Fire(REFLECT_EVENT_WEIXIN_SHARE, R"({"Scene": "Sessin", "Text": "hello"})"));
    EXPECT_EQ("wx123", weixin.strRegisteredId);
    ASSERT_EQ(1u, weixin.vecSent.size());
    EXPECT_EQ(0, weixin.vecSent[0].nScene);
    EXPECT_TRUE(weixin.vecSent[0].bTextOnly);
    EXPECT_EQ("hello", weixin.vecSent[0].strText);
    weixin.FireResponse(0);

    EXPECT_EQ(1, Fire(28, R"({"ShareType": "Link", "Title": "t", "ImagePath": "pic.png"})"));
    EXPECT_EQ(
        1,
        Fire(28, R"({"Scene": "Favorites", "ShareType": "Video", "ImagePath": "../../etc/passwd", "VideoUrl": "v"})"));
    ASSERT_EQ(3u, weixin.vecSent.size());
    EXPECT_EQ(1, weixin.vecSent[1].nScene);
    EXPECT_EQ("webpage", weixin.vecSent[1].strKind);
    EXPECT_EQ("", weixin.vecSent[1].strUrl);  // a link without "PageUrl"
    // Thumbnails are resolved under Documents' Patch folder. The path that climbs out of it is
    // refused, and the bundle's Icon.png is used instead.
    EXPECT_EQ(m_device.strDocPath + "Patch/pic.png", weixin.vecSent[1].strThumbnail);
    EXPECT_EQ(2, weixin.vecSent[2].nScene);
    EXPECT_EQ(m_device.strResPath + "Icon.png", weixin.vecSent[2].strThumbnail);  // refused name

    // "GetWeixinInfo" sends nothing but relays the install state. When the client is not
    // installed, the share sends nothing and relays the state with bWeixinInstall "0", so three
    // messages remain.
    EXPECT_EQ(1, Fire(28, R"({"Scene": "GetWeixinInfo", "Text": "never"})"));
    weixin.bInstalled = false;
    EXPECT_EQ(1, Fire(28, R"({"Text": "not installed"})"));
    EXPECT_EQ(3u, weixin.vecSent.size());
    const std::string strInfo = R"({"WeixinInstallUrl":"http://weixin.qq.com/","WeixinVersion":"1.5",)";
    EXPECT_EQ((std::vector<std::string>{"15 0 0 {\"WeixinCode\":\"0\"}",
                                        "15 0 0 " + strInfo + R"("bWeixinInstall":"1","bWeixinOpenApi":"1"})",
                                        "15 0 0 " + strInfo + R"("bWeixinInstall":"0","bWeixinOpenApi":"1"})"}),
              Relayed());
}

// With an empty SDK configuration there is no app id: the share still answers 1, but no client
// exists and nothing is sent.
TEST_F(PlatformReflectsTest, WeixinWithoutAnIdSharesNothingAndTriesAgain) {
    SdkConfig("{}");
    ASSERT_TRUE(Start());
    EXPECT_EQ(1, Fire(28, R"({"Text": "x"})"));
    EXPECT_EQ(nullptr, Services().GetWeixin());
    EXPECT_TRUE(CWeixinClient::Get().vecSent.empty());
}

// The share logs in once with the app key "k". Standard output is captured across the login and
// request callbacks so the test can prove neither token is printed. The post goes to
// statuses/update.json with the content as "status" and ends in one success alert.
TEST_F(PlatformReflectsTest, MicroBlogPostsAfterTheLoginWithoutLoggingTokens) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(1, Fire(REFLECT_EVENT_WEIBO_SHARE, R"({"platform": "SinaWeiboDelegate", "content": "post me"})"));
    CWeiboClient& weibo = CWeiboClient::Get();
    EXPECT_EQ("k", weibo.strAppKey);
    EXPECT_EQ(1, weibo.nLogins);
    ASSERT_NE(nullptr, weibo.pDelegate);
    testing::internal::CaptureStdout();
    weibo.pDelegate->OnLoggedIn("uid", "ACCESS-TOKEN", "2030-01-01", "REFRESH-TOKEN");
    weibo.pDelegate->OnRequestFinished("https://api/statuses/update.json", Json{{"text", "post me"}});
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, strOut.find("ACCESS-TOKEN")) << strOut;
    EXPECT_EQ(std::string::npos, strOut.find("REFRESH-TOKEN")) << strOut;
    ASSERT_EQ(1u, weibo.vecRequests.size());
    EXPECT_EQ("statuses/update.json", weibo.vecRequests[0].strUrl);
    EXPECT_EQ("post me", weibo.vecRequests[0].params["status"]);
    ASSERT_EQ(1u, CHostApplication::Get().PendingAlerts().size());
    EXPECT_EQ("Post status \"post me\" succeed!", CHostApplication::Get().PendingAlerts()[0].strMessage);
    EXPECT_TRUE(Services().handleOpenURL("http://r/?code=1"));
    EXPECT_FALSE(Services().handleOpenURL("other://x"));
}

// The version check against a loopback server answering one request.
class VersionCheckTest : public PlatformBootFixture {
protected:
    // Fires reflect 11 at a server answering with the response; pumps until the check ends.
    void Check(const std::string& strResponse) {
        // The server answers one request with the given bytes. The loop pumps the services and
        // ticks until a relay record or an alert appears.
        rztest::LoopbackServer server({rztest::ServerStep{{strResponse}}});
        const std::string strUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/version.json";
        EXPECT_EQ(1, Fire(REFLECT_EVENT_CHECK_UPDATE, "{\"versionUrl\": \"" + strUrl + "\"}"));
        ASSERT_TRUE(rztest::WaitUntil([&] {
            Services().Pump();
            Tick();
            return !m_vecRelay.empty() || !CHostApplication::Get().PendingAlerts().empty();
        }));
    }
    // Content-Length comes from the body size, and Connection: close marks the end of the
    // response.
    static std::string Http(const std::string& strStatus, const std::string& strBody) {
        return "HTTP/1.1 " + strStatus + "\r\nContent-Length: " + std::to_string(strBody.size()) +
               "\r\nConnection: close\r\n\r\n" + strBody;
    }
};

// An equal version (4 against the installed 4.2), a string version, a 404, a body that is not
// JSON, a missing version and a malformed response each relay "4 3 0 " with no alert. Afterwards,
// text that is not JSON relays nothing, while the ftp URL relays once.
TEST_F(VersionCheckTest, AnythingButANewerVersionLetsTheScriptsGoOn) {
    ASSERT_TRUE(Start());
    Relayed();
    const std::string kResponses[] = {
        Http("200 OK", "{\"version\": 4, \"size\": 10}"),  // installed 4.2: up to date
        Http("200 OK", "{\"version\": \"3\"}"),
        Http("404 Not Found", "{\"version\": 5}"),
        Http("200 OK", "<html>not json</html>"),
        Http("200 OK", "{\"size\": 5242880}"),  // no version: the scripts still hear
        "garbage\r\n\r\n",
    };
    for (const std::string& strResponse : kResponses) {
        Check(strResponse);
        EXPECT_EQ((std::vector<std::string>{"4 3 0 "}), Relayed()) << strResponse;
        EXPECT_TRUE(CHostApplication::Get().PendingAlerts().empty());
    }
    EXPECT_EQ(1, Fire(REFLECT_EVENT_CHECK_UPDATE, "not json"));  // nothing at all
    EXPECT_EQ(1, Fire(REFLECT_EVENT_CHECK_UPDATE, "{\"versionUrl\": \"ftp://x/\"}"));
    EXPECT_EQ((std::vector<std::string>{"4 3 0 "}), Relayed());
}

// A newer version raises one alert. Its size is 5242880 / 1048576, shown as 5.00 M. Resetting the
// exit code before each answer shows that either button exits with code 0. The URL list stays at
// one entry after button 0, so only button 1 opened the update URL, and neither button relays
// anything.
TEST_F(VersionCheckTest, ANewerVersionAsksThePlayerAndBothButtonsLeave) {
    ASSERT_TRUE(Start());
    Relayed();
    for (int nButton : {1, 0}) {
        Check(Http("200 OK", "{\"version\": 5, \"size\": 5242880}"));
        ASSERT_EQ(1u, CHostApplication::Get().PendingAlerts().size());
        const CHostApplication::Alert& alert = CHostApplication::Get().PendingAlerts()[0];
        EXPECT_EQ("更新", alert.strTitle);
        EXPECT_EQ("发现新版本(5.00 M)，是否前往更新", alert.strMessage);
        EXPECT_EQ((std::vector<std::string>{"取消", "更新"}), alert.vecButtons);
        rztest::ExitCode() = -1;
        ASSERT_TRUE(CHostApplication::Get().AnswerAlert(nButton));
        EXPECT_EQ(0, rztest::ExitCode());
        EXPECT_EQ(1u, CHostApplication::Get().OpenedUrls().size());  // button 0 opens nothing
        EXPECT_EQ("http://update.example/", CHostApplication::Get().OpenedUrls().at(0));
        EXPECT_TRUE(Relayed().empty());
    }
}

}  // namespace
