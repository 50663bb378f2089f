// The shell root: start-up order and its results on disk, the version check on the
// patch directory, pacing from the System table, identity values, keychain requests,
// the calls the platform forwards, and the engine error sink.
#include <filesystem>
#include <thread>

#include "CVxUtil.h"
#include "KFDBSystem.h"
#include "LuaCallRecorder.h"
#include "ShellTestHost.h"
#include "engine/CEngineDelegate.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "system/CVariableSystem.h"

namespace {

using rztest::HostHandler;

class CEnvRootTest : public rztest::ShellTestHost {};

TEST_F(CEnvRootTest, InitCreatesEveryServiceAndWritesTheSystemVariables) {
    ASSERT_TRUE(Start());
    EXPECT_NE(nullptr, CVariableSystem::GetSingletonPtr());
    EXPECT_NE(nullptr, CVxUtil::GetSingletonPtr());
    EXPECT_NE(nullptr, KFDBGetSystem());
    EXPECT_NE(nullptr, CVxLua::GetSingletonPtr());
    EXPECT_NE(nullptr, CRelayEvent::GetSingletonPtr());
    EXPECT_NE(nullptr, CReflectSystem::GetSingletonPtr());
    EXPECT_NE(nullptr, CNetMgr::GetSingletonPtr());
    EXPECT_NE(nullptr, CEngineDelegate::GetSingletonPtr());
    EXPECT_EQ(static_cast<IRelayEventListener*>(CRelayEvent::GetSingletonPtr()), Root().GetRelayEvent());
    EXPECT_EQ(&Root(), IEnvAdapter::GetInstance());

    const CVariableSystem& vars = SINGLETON(CVariableSystem);
    const std::pair<int, std::string> expected[] = {
        {GV_VERSION, "3"}, {GV_RESPATH, Info().strResPath}, {GV_DOCPATH, DocPath()},
        {GV_PATCHPATH, DocPath() + "Patch/"}, {GV_OPERATORPATH, "op/"}, {GV_SCREENWIDTH, "640"},
        {GV_SCREENHEIGHT, "1136"}, {GV_DEVICE_NAME, "iPhone9,1"}, {GV_PKG_IDENTIFIER, "com.example.game"},
        {GV_DEVICE_VER, "16.1"}, {GV_EXE_VER, "3"}, {GV_IDFV, "IDFV-1"}, {GV_RES_VER, "0"},
    };
    for (const auto& e : expected) EXPECT_EQ(e.second, vars.GetSysVariable(e.first)) << e.first;
    // The version is on disk already, before any release.
    EXPECT_NE(std::string::npos, DocFile("var/Variable.xml").find("GV_Version=\"3\""));
    EXPECT_TRUE(std::filesystem::is_directory(DocPath() + "Patch"));
    // The log now lives in the Documents directory; the scripts' global functions exist.
    WriteLog("marker line");
    EXPECT_NE(std::string::npos, LogText().find("marker line"));
    EXPECT_EQ("function", Eval("type(BPHash)"));
}

TEST_F(CEnvRootTest, AVersionChangeEmptiesThePatchDirectory) {
    BuildBundle();
    const struct {
        int nVersion;
        bool bRelease;        // an orderly release after this start, else a crash
        bool bWiped;          // the patch file is gone after this start
        const char* pszRes;   // the resource version after this start
    } starts[] = {
        {3, false, true, "0"},   // first start: no stored version
        {3, true, false, "0"},   // after a crash: the version saved at start-up holds
        {3, true, false, "7"},
        {4, true, true, "0"},
    };
    for (const auto& s : starts) {
        m_dir.write("Documents/Patch/script/new.lua", "x");
        ASSERT_TRUE(Start(Info(s.nVersion)));
        EXPECT_EQ(!s.bWiped, std::filesystem::exists(DocPath() + "Patch/script/new.lua")) << s.nVersion;
        EXPECT_TRUE(std::filesystem::is_directory(DocPath() + "Patch"));
        EXPECT_EQ(s.pszRes, SINGLETON(CVariableSystem).GetSysVariable(GV_RES_VER));
        SINGLETON(CVariableSystem).SetSysVariable(GV_RES_VER, "7");
        // A process that ends releases and saves nothing: the disk keeps what start-up wrote.
        const std::string strOnDisk = DocFile("var/Variable.xml");
        Root().Release();
        if (!s.bRelease) m_dir.write("Documents/var/Variable.xml", strOnDisk);
        m_bStarted = false;
    }
}

TEST_F(CEnvRootTest, PacingComesFromTheSystemRecord) {
    const struct {
        int nLogicRate;  // < 0: no System table
        int nMaxRender;
        unsigned uLogicFps;
        unsigned uDrawInterval;
    } cases[] = {
        {-1, 0, 60, 16}, {30, 20, 30, 50}, {0, 0, 1, 1000}, {60, 30, 60, 33}, {45, 255, 45, 3},
    };
    for (const auto& c : cases) {
        m_files.erase("db/System.sql");
        if (c.nLogicRate >= 0) Table("System", rztest::SystemTable(c.nLogicRate, c.nMaxRender, 5));
        BuildBundle();
        IEnvAdapter::ReleaseInstance();
        ASSERT_TRUE(IEnvAdapter::CreateInstance());
        ASSERT_TRUE(Start(Info()));
        EXPECT_EQ(c.uLogicFps, Root().GetLogicFps()) << c.nLogicRate;
        EXPECT_EQ(c.uDrawInterval, Root().GetDrawInterval()) << c.nMaxRender;
        Root().Release();
        m_bStarted = false;
    }
}

TEST_F(CEnvRootTest, IdentityValuesAreKeptTrimmed) {
    BuildBundle();
    ENV_INIT_INFO info = Info();
    ASSERT_TRUE(Start(info));
    EXPECT_EQ("UUID-1234", Root().GetUniqueId());
    EXPECT_EQ("IDFA-1", Root().GetIdfa());
    EXPECT_EQ("02:00:00:00:00:00", Root().GetMacAddr());
    EXPECT_EQ("1.2.3", Root().GetVersionName());
    EXPECT_EQ(0, CEnvRoot::IsDevMode());
    Root().Release();
    info.strUniqueId = "UUID-5678\n";  // a line feed is not trimmed
    ASSERT_TRUE(Root().Init(info));
    EXPECT_EQ("UUID-5678\n", Root().GetUniqueId());
}

// The platform's keychain: id 29 hands the value back during the call, 30 stores.
struct Keychain {
    static int Read(VxEvtArgs& args) {
        auto& r = static_cast<VxReflectEvtArgs&>(args);
        if (r.strArg == "silent") return 1;  // answers without a value
        SINGLETON(CEnvRoot).SetReturnString("secret-of-" + r.strArg);
        return 1;
    }
    static int Write(VxEvtArgs& args) {
        Stored() = static_cast<VxReflectEvtArgs&>(args).strArg;
        return 1;
    }
    static std::string& Stored() {
        static std::string s;
        return s;
    }
};

TEST_F(CEnvRootTest, KeychainGoesThroughReflectIdsWithoutReachingTheLog) {
    ASSERT_TRUE(Start());
    EXPECT_EQ("", Root().GetKeychainItem("token"));
    EXPECT_EQ(0, Root().SetKeychainItem("{\"token\":\"hunter2\"}"));
    Root().RegisterReflect(29, VxEvtGlobalFuncObj(&Keychain::Read));
    Root().RegisterReflect(30, VxEvtGlobalFuncObj(&Keychain::Write));
    EXPECT_EQ("secret-of-token", Root().GetKeychainItem("token"));
    EXPECT_EQ("", Root().GetKeychainItem("silent"));  // not the previous key's value
    EXPECT_EQ(1, Root().SetKeychainItem("{\"token\":\"hunter2\"}"));
    EXPECT_EQ("{\"token\":\"hunter2\"}", Keychain::Stored());
    std::string strLog = LogText();
    EXPECT_EQ(std::string::npos, strLog.find("secret-of"));
    EXPECT_EQ(std::string::npos, strLog.find("hunter2"));
}

TEST_F(CEnvRootTest, ForwardedCallsReachLuaAtOnceAndLifecycleWaitsForTheTick) {
    File("script/HostAdapter.lua",
         rztest::RecordingGlobals({"OnMemoryLow", "ChangeGameViewSize", "OnNetworkStatusChanged", "SetSdkFuncStatus",
                                   "OnAvaliableStorageSize", "OnSwitchConsole", "OnEnterBackground",
                                   "OnEnterForeground", "OnProcess", "OnSysStartup"}));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SINGLETON(CVxLua).Require("HostAdapter"));
    Root().OnMemoryLow(2);
    Root().ChangeGameViewSize(320, 480);
    Root().OnNetworkStatusChanged(NETWORK_WIFI, NETWORK_NONE);
    Root().SetSdkFuncStatus("share", 1);
    Root().OnAvaliableStorageSize(1024);
    EXPECT_EQ(1, Root().GetInputListener()->OnKey(41));
    EXPECT_EQ(1, Root().GetInputListener()->OnKey(40));
    Root().OnEnterBackground();
    Root().OnEnterForeground();
    Root().Reserved1();
    Root().Reserved2();
    EXPECT_EQ("OnMemoryLow,2;ChangeGameViewSize,320,480;OnNetworkStatusChanged,1,0;SetSdkFuncStatus,share,1;"
              "OnAvaliableStorageSize,1024;OnSwitchConsole",
              Eval("table.concat(calls, ';')"));
    Run("calls = {}");
    Root().OnProcess();
    EXPECT_EQ("OnEnterBackground;OnEnterForeground;OnProcess", Eval("table.concat(calls, ';')"));

    Root().UpdateMemInfo(1, 2, 3, 4, 5.5f);
    EXPECT_EQ(3u, SINGLETON(CVxUtil).GetCurrentMem().uMemAvailble);
    IInputEventListener* pInput = Root().GetInputListener();
    EXPECT_EQ(1, pInput->OnKeyUp(1));
    EXPECT_EQ(1, pInput->OnChar(1));
    EXPECT_EQ(1, pInput->OnText("x"));
    EXPECT_EQ(0, pInput->OnImeState(1));
}

TEST_F(CEnvRootTest, EngineErrorsGoToTheLogUntilLuaExistsThenToTheTrackback) {
    rztest::LogCapture early;
    EnvEngineErrorSink("missing %s at 100%%", "texture");
    EnvEngineErrorSink("%s", "50% off %d");
    std::vector<std::string> lines = early.Messages();
    ASSERT_EQ(3u, lines.size());  // the accessor's assertion (once: repeats are folded), then each text
    EXPECT_NE(std::string::npos, lines[0].find("*ASSERT(s_singleton)"));
    EXPECT_EQ("missing texture at 100%", lines[1]);
    EXPECT_EQ("50% off %d", lines[2]);

    File("script/HostAdapter.lua", "");
    ASSERT_TRUE(Start());
    // Without __G__TRACKBACK__ the report is dropped.
    e2d::CCLogHookReport("dropped %d", 1);
    EXPECT_EQ(std::string::npos, LogText().find("dropped 1"));
    Run("seen = {} function __G__TRACKBACK__(m) seen[#seen + 1] = m; return 'handled' end");
    e2d::CCLogHookReport("engine says %s", "hello");
    e2d::CCLogHookReport("%s", std::string(20000, 'z').c_str());
    EXPECT_EQ("engine says hello", Eval("seen[1]"));
    EXPECT_EQ("16383", Eval("#seen[2]"));
    EXPECT_EQ(std::string::npos, LogText().find("engine says"));
    // A trackback that makes the engine report again does not recurse.
    Run("function __G__TRACKBACK__(m) seen[#seen + 1] = m; engineReport(); end");
    lua_register(L(), "engineReport", [](lua_State*) {
        e2d::CCLogHookReport("nested");
        return 0;
    });
    e2d::CCLogHookReport("outer");
    EXPECT_EQ("3 outer", Eval("#seen .. ' ' .. seen[3]"));
    // A report from another thread (the texture loader's) stays out of the Lua state.
    std::thread([] { e2d::CCLogHookReport("from the loader %d", 7); }).join();
    EXPECT_EQ("3", Eval("#seen"));
    EXPECT_NE(std::string::npos, LogText().find("from the loader 7"));
}

}  // namespace
