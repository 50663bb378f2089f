// The client end to end over a bundle built here: the shell starts and the start-up
// relay event runs the scripts' OnSysStartup; lifecycle events from the control
// surface reach the scripts in order; --frames and --screenshot; SIGTERM ends the run
// cleanly; a window under Xvfb; command-line mistakes; folders that are no bundle;
// script errors on standard error and in the exit status.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "CPackBuilder.h"
#include "CTableBuilder.h"
#include "ClientProcess.h"
#include "ClientScripts.h"
#include "PlistText.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "support/CCImage.h"

// Last: its macros (Status, None, Bool) would change the headers above.
#include <X11/Xlib.h>

namespace {

// The test's start-up script: every entry point the host reaches prints "EVT ...".
const char* const kHostAdapter = R"(
local function evt(text) print("EVT " .. text) io.stdout:flush() end
function OnSysStartup() evt("startup") end
function OnProcess() end
function OnEnterBackground() evt("background") end
function OnEnterForeground() evt("foreground") end
function OnMemoryLow(level) evt("memory " .. level) end
function OnDeviceToken(kind, text) evt("token " .. kind .. " " .. text) end
function OnKeyboardInput(height) evt("keyboard " .. height) end
)";

using rztest::PlistText;

CTableBuilder SystemTable() {
    CTableBuilder b;
    for (const char* n : {"ucFontAnti", "ucFrameRate", "ucNetThruput", "ucProcessFrameRate", "ucMinRenderFrameRate",
                          "ucMaxRenderFrameRate"})
        b.AddField(T_UCHAR, n);
    b.AddField(T_UINT, "uMaxLeaveTime");
    b.AddRecord({1, 0, 0, 60, 10, 60, 30u}, nullptr);
    return b;
}

// The "EVT" lines of the output, without the prefix.
std::vector<std::string> Events(const std::string& strOutput) {
    std::vector<std::string> vecEvents;
    std::istringstream in(strOutput);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("EVT ", 0) == 0) vecEvents.push_back(line.substr(4));
    return vecEvents;
}

// Width and height of a PNG file's header; false when it is no PNG.
bool PngSize(const std::string& strPath, unsigned& uWidth, unsigned& uHeight) {
    const std::string s = rztest::TempDir::read(strPath);
    if (s.size() < 24 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t i) {
        return (unsigned(uint8_t(s[i])) << 24) | (unsigned(uint8_t(s[i + 1])) << 16) |
               (unsigned(uint8_t(s[i + 2])) << 8) | unsigned(uint8_t(s[i + 3]));
    };
    uWidth = be32(16);
    uHeight = be32(20);
    return true;
}

class ClientBootTest : public ::testing::Test {
protected:
    // Runs the client once per named end ("frames", "quit", "SIGTERM", "SIGINT",
    // "window closed"): each run's OnSysShutdown runs once and what it stored is there
    // at the next start.
    void CheckOrderlyEnds(const std::vector<std::string>& vecEnds);
    void SetUp() override {
        for (const auto& script : rztest::ClientScripts(kHostAdapter))
            m_dir.write("src/" + script.first, script.second);
        std::string strError;
        ASSERT_TRUE(SystemTable().Write(m_dir.write("src/db/System.sql", ""), &strError)) << strError;
        CTableBuilder sprites;
        sprites.AddField(T_LPCSTR, "file");
        sprites.AddField(T_LPCSTR, "plist");
        ASSERT_TRUE(sprites.Write(m_dir.write("src/db/SpriteMap.sql", ""), &strError)) << strError;
        m_dir.write("src/Info.plist", PlistText({{"CFBundleIdentifier", "test.boot"},
                                                 {"CFBundleShortVersionString", "4.2"},
                                                 {"CFBundleVersion", "42"}}));
        m_dir.write("src/platformConfig.plist", PlistText({{"PlatformOperatorPath", "op/"}}));
        ASSERT_TRUE(BuildBundle(m_dir / "src", m_dir / "bundle", ".pak", {}, nullptr, &strError)) << strError;
    }

    // The client's arguments over the bundle and the test's Documents directory.
    std::vector<std::string> Args(std::vector<std::string> vecMore) const {
        vecMore.insert(vecMore.begin(), {m_dir / "bundle", "--documents", m_dir / "docs"});
        return vecMore;
    }
    std::string Out() const { return m_dir / "out.txt"; }
    std::string Err() const { return m_dir / "err.txt"; }
    std::string Shot() const { return m_dir / "shot.png"; }
    // A bundle of the test's scripts with another start-up script, built under the name.
    std::string BundleWith(const std::string& strName, const std::string& strHostAdapter) {
        m_dir.write("src/script/HostAdapter.lua", strHostAdapter);
        std::string strError;
        EXPECT_TRUE(BuildBundle(m_dir / "src", m_dir / strName, ".pak", {}, nullptr, &strError)) << strError;
        return m_dir / strName;
    }

    rztest::TempDir m_dir;
};

TEST_F(ClientBootTest, StartsTheScriptsDrawsTheFramesAndWritesTheScreenshot) {
    const int status = rztest::RunClient(Args({"--frames", "3", "--size", "64x96", "--screenshot", Shot()}), Out());
    const std::string strOut = rztest::TempDir::read(Out());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    // Relay 4 ran the start-up; the end of the run told the scripts of the background.
    EXPECT_EQ((std::vector<std::string>{"startup", "background"}), Events(strOut)) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: 3 frames drawn; screenshot: " + Shot())) << strOut;
    unsigned uWidth = 0, uHeight = 0;
    ASSERT_TRUE(PngSize(Shot(), uWidth, uHeight));
    EXPECT_EQ(64u, uWidth);
    EXPECT_EQ(96u, uHeight);

    // The init record reached the shell: the version ("4.2") was saved, the patch
    // directory made under the Documents directory.
    EXPECT_NE(std::string::npos, rztest::TempDir::read(m_dir / "docs/var/Variable.xml").find("GV_Version=\"4\""));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "docs/Patch"));
}

TEST_F(ClientBootTest, LifecycleEventsReachTheScriptsInOrder) {
    const std::string strControl = m_dir.write("control", "");
    rztest::ClientProcess client;
    ASSERT_TRUE(client.Start(
        Args({"--size", "32x48", "--control", strControl, "--launch-options", "{\"z\": 0, \"y\": \"q\"}"}), Out()));
    ASSERT_TRUE(client.WaitForOutput("EVT startup")) << client.Output();
    std::ofstream(strControl, std::ios::app) << "memory-warning 2\n"
                                                "device-token abc\n"
                                                "device-token-fail no network\n"
                                                "notification {\"b\": 1, \"a\": [2]}\n"
                                                "notification not json\n"
                                                "keyboard-show 24\n"
                                                "keyboard-hide\n"
                                                "type hello\n"
                                                "network cellular\n"
                                                "network 4\n"
                                                "open-url nothing-here\n"
                                                "background\n"
                                                "foreground\n";
    ASSERT_TRUE(client.WaitForOutput("EVT foreground")) << client.Output();
    std::ofstream(strControl, std::ios::app) << "quit\n";
    const int status = client.Wait();
    const std::string strOut = client.Output();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    const std::vector<std::string> vecExpected = {
        "startup",
        "token 2 {\"y\":\"q\",\"z\":0}",  // launch options, after the start-up event
        "memory 2",                       // at once, not through the queue
        "token 1 abc",
        "token 0 no network",
        "token 3 {\"a\":[2],\"b\":1}",
        "token 3 ",     // a payload that is no JSON posts the empty text
        "keyboard 24",  // shown: its height in pixels
        "keyboard 0",   // hidden
        "background",
        "foreground",
        "background",  // the end of the run
    };
    EXPECT_EQ(vecExpected, Events(strOut)) << strOut;
    // The console lines go to standard error, one each; the control commands say what they did.
    for (const char* psz : {"rozodaru: My token is: abc\n",
                            "rozodaru: apns -> didReceiveRemoteNotification,Receive Data: {\"b\": 1, \"a\": [2]}\n",
                            "network: status 2 (NETWORK_MOBILE) from now on\n",
                            "network wants none, wifi, cellular or a status from 0 to 3, not '4'",
                            "open-url nothing-here: not taken: ", "(and it has no scheme)",
                            "rozodaru: type: no edit box is being edited\n"})
        EXPECT_NE(std::string::npos, strOut.find(psz)) << psz << "\n" << strOut;
    EXPECT_EQ(std::string::npos, strOut.find("\n\n")) << strOut;
}

TEST_F(ClientBootTest, TermSignalEndsTheRunCleanly) {
    rztest::ClientProcess client;
    ASSERT_TRUE(client.Start(Args({"--size", "32x48"}), Out()));
    ASSERT_TRUE(client.WaitForOutput("EVT startup")) << client.Output();
    client.Signal(SIGTERM);
    const int status = client.Wait();
    const std::string strOut = client.Output();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    EXPECT_EQ((std::vector<std::string>{"startup", "background"}), Events(strOut)) << strOut;
    EXPECT_NE(std::string::npos, strOut.find(" drawn; screenshot: none")) << strOut;
    EXPECT_NE(std::string::npos, rztest::TempDir::read(m_dir / "docs/var/Variable.xml").find("GV_Version=\"4\""));
}

// A script stuck in a loop never returns to the frame loop, so the first interrupt
// cannot end the run cleanly; the next one ends it by the signal.
TEST_F(ClientBootTest, ASecondInterruptEndsAHungRun) {
    const std::string strHung =
        std::string(kHostAdapter) + "function OnSysStartup() evt('looping') while true do end end\n";
    m_dir.write("src/script/HostAdapter.lua", strHung);
    std::string strError;
    ASSERT_TRUE(BuildBundle(m_dir / "src", m_dir / "hung", ".pak", {}, nullptr, &strError)) << strError;
    rztest::ClientProcess client;
    ASSERT_TRUE(client.Start({m_dir / "hung", "--documents", m_dir / "docs", "--size", "16x16"}, Out()));
    ASSERT_TRUE(client.WaitForOutput("EVT looping")) << client.Output();
    // Interrupts until it ends: the first may still be pending when the next is sent.
    int status = -1;
    rztest::WaitUntil([&] {
        client.Signal(SIGINT);
        status = client.Wait(std::chrono::milliseconds(100));
        return status != -1;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status << "\n" << client.Output();
    EXPECT_EQ(SIGINT, WTERMSIG(status));
    EXPECT_NE(std::string::npos, client.Output().find("rozodaru: ending the run")) << client.Output();
}

// Closes a client's window as a window manager would. It watches the screen from its
// start (open it before the client starts), takes the top-level window whose mapping it
// sees next and sends that window WM_DELETE_WINDOW. Its connection, kept to the end,
// also keeps the server from resetting itself between the runs.
class WindowCloser {
public:
    WindowCloser() : m_pDisplay(XOpenDisplay(nullptr)) {
        if (!m_pDisplay) return;
        XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
        XSync(m_pDisplay, False);
    }
    ~WindowCloser() {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }
    // Forgets the windows mapped so far: the next one is the next client's.
    void Forget() {
        if (m_pDisplay) XSync(m_pDisplay, True);
    }
    // Waits until a top-level window is mapped, then asks it to close; false when none
    // is mapped before the deadline or the server refused the request.
    bool CloseNextMappedWindow() {
        if (!m_pDisplay) return false;
        Window window = 0;
        rztest::WaitUntil([&] {
            while (window == 0 && XPending(m_pDisplay) > 0) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if (event.type == MapNotify) window = event.xmap.window;
            }
            return window != 0;
        });
        if (window == 0) return false;
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
        // An error (the window gone already) is counted, not the end of the test process.
        s_nErrors = 0;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            ++s_nErrors;
            return 0;
        });
        XSendEvent(m_pDisplay, window, False, NoEventMask, &close);
        XSync(m_pDisplay, False);
        XSetErrorHandler(previous);
        return s_nErrors == 0;
    }

private:
    Display* m_pDisplay;
    static int s_nErrors;
};

int WindowCloser::s_nErrors = 0;

// Every orderly end of a run shuts the shell down once: the scripts' OnSysShutdown
// runs after the last tick, and what it stored is there at the next start.
// The ends run in turn on one Documents folder.
void ClientBootTest::CheckOrderlyEnds(const std::vector<std::string>& vecEnds) {
    const std::string strBundle = BundleWith("shutdown", std::string(kHostAdapter) + R"(
local function ends() return CCUserDefault:sharedUserDefault():getStringForKey("ends") end
function OnSysStartup() evt("startup after [" .. ends() .. "]") end
function OnSysShutdown()
  CCUserDefault:sharedUserDefault():setStringForKey("ends", ends() .. "+")
  evt("shutdown")
end
)");
    rztest::XvfbServer server;
    std::string why;
    const bool bWindow = server.start(why);
    WindowCloser closer;
    const std::string strControl = m_dir.write("control", "");
    const struct {
        const char* pszEnd;
        std::vector<std::string> vecArgs;
        std::function<void(rztest::ClientProcess&)> end;  // null: the frame count ends it
    } kCases[] = {
        {"frames", {"--frames", "3"}, nullptr},
        {"quit", {"--control", strControl},
         [&](rztest::ClientProcess&) { std::ofstream(strControl, std::ios::app) << "quit\n"; }},
        {"SIGTERM", {}, [](rztest::ClientProcess& client) { client.Signal(SIGTERM); }},
        {"SIGINT", {}, [](rztest::ClientProcess& client) { client.Signal(SIGINT); }},
        {"window closed", {"--window"},
         [&](rztest::ClientProcess&) { ASSERT_TRUE(closer.CloseNextMappedWindow()) << "no window was mapped"; }},
    };
    std::string strEnds;
    for (const auto& c : kCases) {
        if (std::find(vecEnds.begin(), vecEnds.end(), c.pszEnd) == vecEnds.end()) continue;
        if (c.vecArgs == std::vector<std::string>{"--window"} && !bWindow) {
            std::cout << "window closed: skipped, " << why << "\n";
            continue;
        }
        std::vector<std::string> vecArgs = {strBundle, "--documents", m_dir / "docs", "--size", "32x48"};
        vecArgs.insert(vecArgs.end(), c.vecArgs.begin(), c.vecArgs.end());
        closer.Forget();
        rztest::ClientProcess client;
        ASSERT_TRUE(client.Start(vecArgs, Out())) << c.pszEnd;
        if (c.end) {
            ASSERT_TRUE(client.WaitForOutput("EVT startup")) << c.pszEnd << "\n" << client.Output();
            c.end(client);
        }
        const int status = client.Wait();
        const std::string strOut = client.Output();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.pszEnd << " " << status << "\n" << strOut;
        EXPECT_EQ((std::vector<std::string>{"startup after [" + strEnds + "]", "background", "shutdown"}),
                  Events(strOut))
            << c.pszEnd << "\n" << strOut;
        strEnds += "+";
    }
}

TEST_F(ClientBootTest, EveryOrderlyEndRunsOnSysShutdownOnceAndKeepsWhatItStored) {
    CheckOrderlyEnds({"frames", "quit"});
}

TEST_F(ClientBootTest, SignalsAndAClosedWindowRunOnSysShutdownOnceAndKeepWhatItStored) {
    CheckOrderlyEnds({"frames", "SIGTERM", "SIGINT", "window closed"});
}

TEST_F(ClientBootTest, OpensAWindowAndDrawsUnderXvfb) {
    rztest::XvfbServer server;
    std::string why;
    if (!server.start(why)) GTEST_SKIP() << why;
    const int status =
        rztest::RunClient(Args({"--window", "--frames", "3", "--size", "64x96", "--screenshot", Shot()}), Out());
    const std::string strOut = rztest::TempDir::read(Out());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    EXPECT_NE(std::string::npos, strOut.find("3 frames drawn")) << strOut;
    EXPECT_EQ((std::vector<std::string>{"startup", "background"}), Events(strOut)) << strOut;
    unsigned uWidth = 0, uHeight = 0;
    ASSERT_TRUE(PngSize(Shot(), uWidth, uHeight)) << strOut;
    EXPECT_EQ(64u, uWidth);
    EXPECT_EQ(96u, uHeight);

    // Taller than the server's 320x240 screen: scaled down to fit, keeping the aspect.
    const int bigStatus =
        rztest::RunClient(Args({"--window", "--frames", "1", "--size", "640x960", "--screenshot", Shot()}), Out());
    const std::string strBigOut = rztest::TempDir::read(Out());
    ASSERT_TRUE(WIFEXITED(bigStatus) && WEXITSTATUS(bigStatus) == 0) << bigStatus << "\n" << strBigOut;
    EXPECT_NE(std::string::npos,
              strBigOut.find("rozodaru: 640x960 does not fit the 320x240 screen: the window is 160x240"))
        << strBigOut;
    ASSERT_TRUE(PngSize(Shot(), uWidth, uHeight)) << strBigOut;
    EXPECT_EQ(160u, uWidth);
    EXPECT_EQ(240u, uHeight);
}

TEST_F(ClientBootTest, CommandLineMistakesAndMissingBundles) {
    const struct {
        std::vector<std::string> vecArgs;
        int nExit;
        const char* pszOutput;
    } kCases[] = {
        {{"--help"}, 0, "usage: rozodaru [options] [BUNDLE]"},
        {{"--size", "0x0"}, 2, "rozodaru: --size wants WxH"},
        {{"--frames"}, 2, "rozodaru: --frames needs a value"},
        {{"--bogus"}, 2, "rozodaru: unknown option '--bogus' (see rozodaru --help)\n"},
        {{"--documents", ""}, 2, "rozodaru: --documents needs a directory"},
        {{"--screenshot", "shot.jpg"}, 2, "the name must end in .png, not 'shot.jpg'"},
        {{m_dir / "no-such-bundle"}, 1, "rozodaru: no bundle directory"},
        {{m_dir / "bundle", "--documents", "/proc/self"}, 1, "'/proc/self/' is not writable"},
        {Args({"--frames", "0", "--screenshot", Shot()}), 1, "screenshot: not written (no frame drawn)"},
        {Args({"--frames", "1", "--screenshot", m_dir / "no-such-dir/shot.png"}), 1,
         "screenshot: not written (No such file or directory);"},
    };
    for (const auto& c : kCases) {
        const int status = rztest::RunClient(c.vecArgs, Out());
        const std::string strOut = rztest::TempDir::read(Out());
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << strOut;
        EXPECT_EQ(c.nExit, WEXITSTATUS(status)) << strOut;
        EXPECT_NE(std::string::npos, strOut.find(c.pszOutput)) << strOut;
        // A wrong command line says what was wrong in one line, not the whole usage.
        if (c.nExit == 2) {
            EXPECT_EQ(std::string::npos, strOut.find("usage:")) << strOut;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Shot())) << "a screenshot without a drawn frame";
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build carries the tests' sanitizer defaults itself: a run by hand,
// with nothing in the environment, does not intercept the thread-local block look-up
// whose guessed size crashed the leak check at exit.
TEST_F(ClientBootTest, TheSanitizerBuildCarriesTheTestsDefaults) {
    const char* pszSaved = getenv("ASAN_OPTIONS");
    const std::string strSaved = pszSaved ? pszSaved : "";
    setenv("ASAN_OPTIONS", "help=1", 1);  // lists every flag with its value
    const int status = rztest::RunClient({"--help"}, Out(), Err());
    if (pszSaved) setenv("ASAN_OPTIONS", strSaved.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    const std::string strErr = rztest::TempDir::read(Err());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strErr;
    for (const std::string strFlag : {"intercept_tls_get_addr", "detect_leaks", "abort_on_error"}) {
        const size_t uAt = strErr.find("\t" + strFlag + "\n");
        ASSERT_NE(std::string::npos, uAt) << strFlag << "\n" << strErr.substr(0, 2000);
        const std::string strValue = strFlag == "intercept_tls_get_addr" ? "false" : "true";
        EXPECT_EQ(strErr.find("(Current Value: ", uAt), strErr.find("(Current Value: " + strValue + ")", uAt))
            << strFlag << "\n" << strErr.substr(uAt, 400);
    }
}
#endif

// Folders that are no game are refused before a frame is drawn; a window that cannot
// be had fails the run; variables that cannot be saved are a warning.
TEST_F(ClientBootTest, RefusalsAndWarningsOnStandardError) {
    m_dir.write("empty/.keep", "");
    m_dir.write("sources/script/HostAdapter.lua", kHostAdapter);  // a bundle's sources, not built
    m_dir.write("sources/db/Items.txt", "UINT:id\n1\n");
    m_dir.write("plain", "not a folder");
    m_dir.write("scriptless/ini/data.ini", "missing.pak\n");  // no package, so no script
    m_dir.write("docs-novar/var", "a file where the folder goes");
    m_dir.write("docs-nodefaults/UserDefaults.plist/in-the-way", "a folder where the file goes");
    const std::string strDefaults = BundleWith(
        "defaults", std::string(kHostAdapter) +
                        "function OnSysStartup() CCUserDefault:sharedUserDefault():setStringForKey('k', 'v') end\n");
    const char* pszDisplay = getenv("DISPLAY");
    const std::string strDisplay = pszDisplay ? pszDisplay : "";
    unsetenv("DISPLAY");
    const struct {
        std::vector<std::string> vecArgs;
        int nExit;
        std::string strError;
    } kCases[] = {
        {{m_dir / "empty"}, 1, "rozodaru: not a game bundle: '" + m_dir / "empty" + "' has no ini/data.ini"},
        // The sources of a bundle: the message names the command that builds and runs them.
        {{m_dir / "sources"},
         1,
         "not a game bundle: '" + m_dir / "sources" +
             "' has no ini/data.ini (the list of its packages). A folder of bundle sources is built into a bundle "
             "first, from the repository's root (the tools as scripts/run-sample.sh builds them): bash "
             "samples/build-bundle.sh build/run/tools/rzpack build/run/tools/rztabledb '" +
             m_dir / "sources" + "' build/run/my-bundle && build/run/app/rozodaru build/run/my-bundle\n"},
        {{m_dir / "plain"}, 1, "rozodaru: '" + m_dir / "plain" + "' is not a directory"},
        {{m_dir / "scriptless", "--documents", m_dir / "docs"}, 1, "rozodaru: not a game bundle: no package of"},
        {Args({"--window", "--frames", "1"}), 1, "rozodaru: --window: no window: DISPLAY is not set"},
        {{m_dir / "bundle", "--documents", m_dir / "docs-novar", "--frames", "1"},
         0,
         "rozodaru: warning: the variables could not be saved in " + m_dir / "docs-novar/var/"},
        {{strDefaults, "--documents", m_dir / "docs-nodefaults", "--frames", "1"},
         0,
         "rozodaru: warning: the user defaults could not be saved in " + m_dir / "docs-nodefaults/UserDefaults.plist"},
    };
    for (const auto& c : kCases) {
        const int status = rztest::RunClient(c.vecArgs, Out(), Err());
        const std::string strErr = rztest::TempDir::read(Err());
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << strErr;
        EXPECT_EQ(c.nExit, WEXITSTATUS(status)) << c.strError << "\n" << strErr;
        EXPECT_NE(std::string::npos, strErr.find(c.strError)) << strErr;
        if (c.nExit != 0) {
            EXPECT_EQ(std::string::npos, rztest::TempDir::read(Out()).find("drawn")) << c.strError;
        }
    }
    if (pszDisplay) setenv("DISPLAY", strDisplay.c_str(), 1);
}

// Script errors reach standard error with their traceback (not with --quiet, the log
// has them either way); a start-up that failed, or any error under --strict, fails the run.
TEST_F(ClientBootTest, ScriptErrorsReachStandardErrorAndTheExitStatus) {
    const std::string strBase = kHostAdapter;
    const struct {
        const char* pszName;
        std::string strScript;
        std::vector<std::string> vecArgs;
        int nExit;
        std::vector<std::string> vecErrors;  // each on standard error
        const char* pszNotOnErrors;
    } kCases[] = {
        {"syntax",
         strBase + "function OnProcess( end\n",
         {"--frames", "2"},
         1,
         {"rozodaru: log: ", "HostAdapter.lua:", "near 'end'",
          "rozodaru: the start-up script did not run: HostAdapter did not load\n"},
         nullptr},
        {"raises",
         strBase + "function OnSysStartup() error('no start today') end\n",
         {"--frames", "2"},
         1,
         {"no start today", "stack traceback:",
          "rozodaru: the start-up script did not run: HostAdapter loaded, but its OnSysStartup raised\n"},
         nullptr},
        {"tick",
         strBase + "function OnProcess() error('tick failed') end\n",
         {"--frames", "3"},
         0,
         {"rozodaru: log: ", "tick failed", "stack traceback:"},
         "did not run"},
        {"strict",
         strBase + "function OnProcess() error('tick failed') end\n",
         {"--strict"},
         1,
         {"tick failed", "rozodaru: --strict: the run ended at the first script error"},
         nullptr},
        {"quiet",
         strBase + "function OnProcess() error('tick failed') end\n",
         {"--frames", "2", "--quiet"},
         0,
         {},
         "tick failed"},
        {"undefined",
         "function OnSysStartup() end\n",
         {"--frames", "2"},
         0,
         {"OnProcess is not defined: ", "attempt to call a nil value"},
         nullptr},
    };
    for (const auto& c : kCases) {
        const std::string strDocs = m_dir / (std::string("docs-") + c.pszName);
        std::vector<std::string> vecArgs = {BundleWith(c.pszName, c.strScript), "--documents", strDocs, "--size",
                                            "16x16"};
        vecArgs.insert(vecArgs.end(), c.vecArgs.begin(), c.vecArgs.end());
        const int status = rztest::RunClient(vecArgs, Out(), Err());
        const std::string strErr = rztest::TempDir::read(Err()), strOut = rztest::TempDir::read(Out());
        ASSERT_TRUE(WIFEXITED(status)) << c.pszName << " " << status << "\n" << strErr;
        EXPECT_EQ(c.nExit, WEXITSTATUS(status)) << c.pszName << "\n" << strErr;
        for (const std::string& strText : c.vecErrors)
            EXPECT_NE(std::string::npos, strErr.find(strText)) << c.pszName << ": " << strText << "\n" << strErr;
        if (c.pszNotOnErrors) {
            EXPECT_EQ(std::string::npos, strErr.find(c.pszNotOnErrors)) << c.pszName << "\n" << strErr;
        }
        // The frames are drawn all the same, and the end names the log that has the error.
        EXPECT_NE(std::string::npos,
                  strOut.find(" drawn; screenshot: none; saved variables in " + strDocs + "/; log: " + strDocs + "/"))
            << c.pszName << "\n"
            << strOut;
        EXPECT_EQ(std::string::npos, strOut.find("rozodaru: log:")) << c.pszName << "\n" << strOut;
        // The log is named once, its path with single separators.
        const std::string strAll = strOut + strErr;
        EXPECT_EQ(std::string::npos, strAll.find("//")) << c.pszName << "\n" << strAll;
        const size_t uLog = strAll.find(".log");
        EXPECT_NE(std::string::npos, uLog) << c.pszName << "\n" << strAll;
        EXPECT_EQ(std::string::npos, strAll.find(".log", uLog + 1)) << c.pszName << "\n" << strAll;
    }
}

// Every kind of call the engine or the shell makes into a script reports an error it
// raises the same way: on standard error with its traceback, counted for --strict,
// which ends the run with status 1; a script's __G__TRACKBACK__ is still called, and
// the report is not doubled.
TEST_F(ClientBootTest, EveryKindOfCallBackReportsItsErrors) {
    // A scene of its own with a node; each case hangs a failing call-back on them.
    const std::string strStage = std::string(kHostAdapter) + R"(
local function stage(setup)
  local scene, node = CCScene:create(), CCNode:create()
  scene:addChild(node)
  setup(scene, node)
  CCDirector:sharedDirector():runWithScene(scene)
  evt("staged")
end
-- Raises at its first call only, so that one error is reported once.
local function fails(kind)
  local raised = false
  return function()
    if not raised then raised = true error("deliberate " .. kind) end
  end
end
)";
    const struct {
        const char* pszKind;
        const char* pszSetup;  // the body of OnSysStartup
        bool bTap;             // a finger is needed
    } kCases[] = {
        {"touch", "stage(function(s) local l = CCLayer:create() l:registerScriptTouchHandler(fails('touch'))"
                  " l:setTouchEnabled(true) s:addChild(l) end)", true},
        {"menu", "stage(function(s) local i = CCMenuItemLabel:create(CCLabelTTF:create('XXXXXXXX', '', 40))"
                 " i:registerScriptTapHandler(fails('menu')) local m = CCMenu:create() m:addChild(i)"
                 " s:addChild(m) end)", true},
        {"schedule", "stage(function() CCDirector:sharedDirector():getScheduler()"
                     ":scheduleScriptFunc(fails('schedule'), 0, false) end)", false},
        {"action", "stage(function(s, n) n:runAction(CCCallFunc:create(fails('action'))) end)", false},
        {"node event", "stage(function(s, n) n:registerScriptHandler(fails('node event')) end)", false},
        {"data source", "stage(function(s) local t = CCTableView:create(CCSizeMake(32, 32))"
                        " t:registerScriptHandler(fails('data source'), CCTableView.kNumberOfCellsInTableView)"
                        " s:addChild(t) t:reloadData() end)", false},
        {"proxy", "stage(function(s) local p = CCTableViewProxy:create() p:hook(fails('proxy'))"
                  " local v = CCTableViewEx:create(p, CCSizeMake(32, 32)) s:addChild(v) v:reloadData(true) end)",
         false},
        {"http", "stage(function() OnHttpError = fails('http') local r = IVxHttp.Request:new_local()"
                 " r.uReqId = 1 r.strMethod = 'GET' r.strHost = '127.0.0.1' r.usPort = 1 r.strAction = '/'"
                 " IVxHttp:GetInstance():SendRequest(r) end)", false},
    };
    const std::string strTrackback = "function __G__TRACKBACK__(m) evt('trackback ' .. tostring(m)) end\n";
    for (const auto& c : kCases) {
        for (const bool bTrackback : {false, true}) {
            // The scripts' own handler, on two of the engine's calls (the shell's never
            // reached it).
            if (bTrackback && std::string(c.pszKind) != "schedule" && std::string(c.pszKind) != "proxy") continue;
            const std::string strName = std::string(c.pszKind) + (bTrackback ? " with __G__TRACKBACK__" : "");
            const std::string strBundle =
                BundleWith("bundle-" + std::to_string(&c - kCases) + (bTrackback ? "t" : ""),
                           strStage + (bTrackback ? strTrackback : "") + "function OnSysStartup() " + c.pszSetup +
                               " end\n");
            const std::string strControl = m_dir.write("control", "");
            rztest::ClientProcess client;
            ASSERT_TRUE(client.Start({strBundle, "--documents", m_dir / "docs", "--size", "64x64", "--strict",
                                      "--control", strControl},
                                     Out(), Err()));
            ASSERT_TRUE(client.WaitForOutput("EVT staged")) << strName << "\n" << rztest::TempDir::read(Err());
            // Taps until the run ends: the scene is on the stage from its first frame.
            int status = -1;
            rztest::WaitUntil([&] {
                if (c.bTap) std::ofstream(strControl, std::ios::app) << "tap 32 32\n";
                status = client.Wait(std::chrono::milliseconds(100));
                return status != -1;
            });
            const std::string strErr = rztest::TempDir::read(Err()), strOut = rztest::TempDir::read(Out());
            ASSERT_TRUE(WIFEXITED(status)) << strName << " " << status << "\n" << strErr;
            EXPECT_EQ(1, WEXITSTATUS(status)) << strName << "\n" << strErr;
            const std::string strError = "deliberate " + std::string(c.pszKind);
            const size_t uAt = strErr.find(strError);
            EXPECT_NE(std::string::npos, uAt) << strName << "\n" << strErr;
            EXPECT_EQ(std::string::npos, strErr.find(strError, uAt + 1)) << strName << ": reported twice\n" << strErr;
            EXPECT_NE(std::string::npos, strErr.find("stack traceback:", uAt)) << strName << "\n" << strErr;
            EXPECT_NE(std::string::npos, strErr.find("rozodaru: --strict: the run ended at the first script error"))
                << strName << "\n" << strErr;
            EXPECT_EQ(bTrackback, strOut.find("EVT trackback ") != std::string::npos) << strName << "\n" << strOut;
            if (bTrackback) {
                EXPECT_NE(std::string::npos, strOut.find(strError)) << strName << "\n" << strOut;
            }
        }
    }
}

// A loopback HTTP server answering one request with a fixed body.
class OneShotHttpServer {
public:
    explicit OneShotHttpServer(const std::string& strBody) : m_strBody(strBody) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_fd, 1) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_nPort = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~OneShotHttpServer() {
        shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        close(m_fd);
    }
    int Port() const { return m_nPort; }

private:
    void Serve() {
        const int fd = accept(m_fd, nullptr, nullptr);
        if (fd < 0) return;
        std::string strRequest;
        char buf[1024];
        while (strRequest.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = read(fd, buf, sizeof(buf));
            if (n <= 0) break;
            strRequest.append(buf, static_cast<size_t>(n));
        }
        const std::string strAnswer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_strBody.size()) +
                                      "\r\nContent-Type: text/plain\r\n\r\n" + m_strBody;
        if (write(fd, strAnswer.data(), strAnswer.size()) < 0) {}
        close(fd);
    }

    std::string m_strBody;
    int m_fd = -1;
    int m_nPort = 0;
    std::thread m_thread;
};

// The sample bundle built with the client: it runs with nothing in its log, and with
// RZ_SAMPLE_HTTP it fetches a page from a local server.
TEST(SampleBundleTest, RunsCleanAndFetchesALocalPage) {
    rztest::TempDir dir;
    OneShotHttpServer server("hello from a local server");
    ASSERT_NE(0, server.Port());
    setenv("RZ_SAMPLE_HTTP", ("127.0.0.1:" + std::to_string(server.Port()) + "/index.html").c_str(), 1);
    rztest::ClientProcess client;
    const bool bStarted = client.Start({"--size", "32x48", "--documents", dir / "docs"}, dir / "out.txt");
    unsetenv("RZ_SAMPLE_HTTP");
    ASSERT_TRUE(bStarted);
    ASSERT_TRUE(client.WaitForOutput("HostAdapter: HTTP request 1 answered with 25 bytes")) << client.Output();
    client.Signal(SIGTERM);
    const int status = client.Wait();
    const std::string strOut = client.Output();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    for (const char* psz :
         {"HostAdapter: OnSysStartup", "item 2 is a lantern for 40 coins", "runs so far: 1",
          "reflect 6 (REFLECT_EVENT_FOUCSVIEW_CHANGED) answered true", "HostAdapter: OnEnterBackground",
          "HostAdapter: OnSysShutdown after "})
        EXPECT_NE(std::string::npos, strOut.find(psz)) << psz << "\n" << strOut;
    // Nothing went wrong enough to be logged.
    EXPECT_NE(std::string::npos, strOut.find("; no log: nothing went wrong")) << strOut;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "docs"))
        EXPECT_NE(".log", entry.path().extension()) << rztest::TempDir::read(entry.path().string());

    // The run counter is kept with the user variables: a second run counts on.
    const int nextStatus =
        rztest::RunClient({"--frames", "1", "--size", "16x16", "--documents", dir / "docs"}, dir / "next.txt");
    const std::string strNext = rztest::TempDir::read(dir / "next.txt");
    ASSERT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0) << nextStatus << "\n" << strNext;
    EXPECT_NE(std::string::npos, strNext.find("runs so far: 2")) << strNext;
}

// The scenes of the sample's gallery: every Lua file of its folder ("index" too).
std::vector<std::string> GalleryScenes() {
    std::vector<std::string> vecNames;
    for (const auto& entry : std::filesystem::directory_iterator(RZ_SAMPLE_GALLERY))
        if (entry.path().extension() == ".lua") vecNames.push_back(entry.path().stem().string());
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

// The number of distinct colours of a PNG file's pixels (0 when it does not decode).
size_t ColoursIn(const std::string& strPath) {
    std::string strBytes = rztest::TempDir::read(strPath);
    e2d::CCImage* pImage = new e2d::CCImage();
    std::set<uint32_t> setColours;
    if (pImage->initWithImageData(&strBytes[0], static_cast<int>(strBytes.size()))) {
        const uint32_t* pPixels = reinterpret_cast<const uint32_t*>(pImage->getData());
        const size_t uCount = static_cast<size_t>(pImage->getWidth()) * pImage->getHeight();
        for (size_t i = 0; i < uCount && setColours.size() < 64; ++i) setColours.insert(pPixels[i]);
    }
    pImage->release();
    return setColours.size();
}

// The inputs scene's edit box, tapped open and typed into from the control surface:
// the scene hears the text when the return key ends the editing.
TEST(SampleBundleTest, TheControlSurfaceTypesIntoTheInputsScenesEditBox) {
    rztest::TempDir dir;
    const std::string strControl = dir.write("control", "type too early\n");
    setenv("RZ_SAMPLE_SCENE", "inputs", 1);
    rztest::ClientProcess client;
    const bool bStarted = client.Start({"--strict", "--size", "160x240", "--documents", dir / "docs", "--control",
                                        strControl, "--screenshot", dir / "shot.png"},
                                       dir / "out.txt");
    unsetenv("RZ_SAMPLE_SCENE");
    ASSERT_TRUE(bStarted);
    ASSERT_TRUE(client.WaitForOutput("Gallery: showing inputs")) << client.Output();
    // The box: 360 x 48 design points at 16 % of the height, a quarter scale here.
    std::ofstream(strControl, std::ios::app) << "tap 80 202\n"
                                                "type hello!\n"
                                                "delete-backward\n"
                                                "paste \xE4\xBD\xA0\n"
                                                "return\n";
    ASSERT_TRUE(client.WaitForOutput("Gallery: typed hello\xE4\xBD\xA0")) << client.Output();
    std::ofstream(strControl, std::ios::app) << "type after the end\nquit\n";
    const int status = client.Wait();
    const std::string strOut = client.Output();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
    EXPECT_NE(std::string::npos, strOut.find("rozodaru: type: no edit box is being edited")) << strOut;
    EXPECT_GE(ColoursIn(dir / "shot.png"), 3u);
}

// Each gallery scene, named by RZ_SAMPLE_SCENE, runs headless for a few frames: it is
// shown, it draws more than the clear colour, and no script error stops the run.
TEST(SampleBundleTest, EveryGallerySceneDrawsWithoutScriptErrors) {
    const std::vector<std::string> vecScenes = GalleryScenes();
    ASSERT_FALSE(vecScenes.empty());
    for (const std::string& strScene : vecScenes) {
        SCOPED_TRACE(strScene);
        rztest::TempDir dir;
        setenv("RZ_SAMPLE_SCENE", strScene.c_str(), 1);
        const int status = rztest::RunClient({"--strict", "--frames", "8", "--size", "160x240", "--documents",
                                              dir / "docs", "--screenshot", dir / "shot.png"},
                                             dir / "out.txt");
        unsetenv("RZ_SAMPLE_SCENE");
        const std::string strOut = rztest::TempDir::read(dir / "out.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << strOut;
        EXPECT_NE(std::string::npos, strOut.find("Gallery: showing " + strScene + "\n")) << strOut;
        EXPECT_GE(ColoursIn(dir / "shot.png"), 3u) << "the frame holds little beyond the clear colour\n" << strOut;
    }
}

}  // namespace
