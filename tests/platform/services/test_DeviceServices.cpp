// The device services on their own: configuration sources cached and read again while
// they fail, the Documents override of "ini/misc.ini", the owner-only keychain file and
// the UUID made once, the local-notification schedule, the /proc probes, the web
// rectangle conversion and the version check's URL splitting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CVxUtil.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "analytics/COutsideServices.h"
#include "delegates/CVersionCheck.h"
#include "services/CConfigSources.h"
#include "services/CDeviceProbe.h"
#include "services/CHostApplication.h"
#include "services/CKeychain.h"
#include "services/CLocalNotifications.h"
#include "services/CPlatformServices.h"
#include "services/CWebViews.h"
#include "sharing/CShareClients.h"

namespace {

using rztest::TempDir;

// Produces text in the scrambled form that misc.ini is read in.
std::string Scrambled(const std::string& strText) { return VxEncrypt(strText); }

// A failed parse is not cached, so each lookup reads the file again; once a parse succeeds, its
// result is kept and later edits of the file go unseen.
TEST(ConfigSourcesTest, MiscIniIsReadAgainWhileItFailsThenCached) {
    TempDir dir;
    // Plain, unscrambled and truncated text that cannot parse.
    dir.write("res/ini/misc.ini", "{ broken");
    CConfigSources config(dir / "res/", dir / "Documents/");
    EXPECT_TRUE(config.GetItemFromMiscIniConfig("accessGroup").is_null());
    EXPECT_TRUE(config.GetItemFromMiscIniConfig("accessGroup").is_null());
    EXPECT_EQ(2, config.Misc().LoadCount());  // read again while it fails

    dir.write("res/ini/misc.ini", Scrambled("{\"accessGroup\": \"GRP.\"}"));
    EXPECT_EQ("GRP.", config.GetItemFromMiscIniConfig("accessGroup"));
    dir.write("res/ini/misc.ini", Scrambled("{\"accessGroup\": \"OTHER.\"}"));
    EXPECT_EQ("GRP.", config.GetItemFromMiscIniConfig("accessGroup"));  // cached once parsed
    // Two failed reads plus one successful read make three loads; the rewrite with "OTHER." caused
    // none.
    EXPECT_EQ(3, config.Misc().LoadCount());
    // Empty and unknown keys answer null rather than failing.
    EXPECT_TRUE(config.GetItemFromMiscIniConfig("").is_null());
    EXPECT_TRUE(config.GetItemFromMiscIniConfig("missing").is_null());
}

// Each case gets a fresh directory and CConfigSources, so nothing cached carries over; the cases
// are empty text, a top-level array, string and null, 100000 nested brackets, a cut-off object,
// and bytes that are not UTF-8.
TEST(ConfigSourcesTest, HostileMiscIniIsSurvived) {
    const std::string kCases[] = {"", "[1, 2]", "\"text\"", "null", std::string(100000, '['), "{\"a\":", "\xff\xfe"};
    for (const std::string& strCase : kCases) {
        TempDir dir;
        dir.write("res/ini/misc.ini", Scrambled(strCase));
        CConfigSources config(dir / "res/", dir / "Documents/");
        // Only the first 20 characters go into the failure message, which keeps the
        // 100000-character case readable.
        EXPECT_TRUE(config.GetItemFromMiscIniConfig("accessGroup").is_null()) << strCase.substr(0, 20);
    }
}

// Text is returned raw here, not descrambled; the Documents copy wins only when it has at least
// four bytes and those four are not all zero.
TEST(ConfigSourcesTest, DocumentsCopyOverridesTheBundleUnlessItStartsWithFourZeroBytes) {
    TempDir dir;
    dir.write("res/ini/misc.ini", "bundle");
    CConfigSources config(dir / "res/", dir / "Documents/");
    // Lengths are given explicitly so embedded zeros survive: "documents" wins; the 8 bytes
    // starting with four zeros lose; "\0\0\0x" wins whole, zeros included, because its fourth byte
    // is not zero; "abc" is too short.
    const struct {
        const char* pszDocuments;  // null: no Documents copy
        size_t uLength;
        std::string strExpected;
    } kCases[] = {
        {nullptr, 0, "bundle"},        {"documents", 9, "documents"},
        {"\0\0\0\0rest", 8, "bundle"}, {"\0\0\0x", 4, std::string("\0\0\0x", 4)},
        {"abc", 3, "bundle"},  // fewer than four bytes
    };
    for (const auto& c : kCases) {
        // Removes the previous case's copy, so each case starts from the bundle alone.
        std::filesystem::remove(dir / "Documents/ini/misc.ini");
        if (c.pszDocuments) dir.write("Documents/ini/misc.ini", std::string(c.pszDocuments, c.uLength));
        std::string strText;
        ASSERT_TRUE(config.GetStringFromFile("ini/misc.ini", strText));
        EXPECT_EQ(c.strExpected, strText);
    }
    std::string strText;
    // Parent-directory steps, absolute paths and the empty name are refused rather than read.
    for (const char* pszBad : {"../res/ini/misc.ini", "/etc/passwd", "ini/../../x", ""})
        EXPECT_FALSE(config.GetStringFromFile(pszBad, strText)) << pszBad;
}

// The file must end with mode 0600, be the only entry in its directory, and give its values back
// through a new instance.
TEST(KeychainTest, OwnerOnlyFileWrittenWholeAndReadBack) {
    TempDir dir;
    const std::string strFile = dir / "Keychain.dat";
    {
        rztest::LogCapture log;
        CKeychain keychain(strFile);
        ASSERT_TRUE(keychain.Set("grp", "token", "s3cret-value"));
        ASSERT_TRUE(keychain.Set("grp", "other", "v2"));
        // No log line may carry the stored value.
        for (const std::string& m : log.Messages()) EXPECT_EQ(std::string::npos, m.find("s3cret")) << m;
    }
    struct stat st;
    ASSERT_EQ(0, stat(strFile.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    size_t uFiles = 0;
    // Counts every entry in the directory; (void)entry only marks the loop variable as used.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) (void)entry, ++uFiles;
    EXPECT_EQ(1u, uFiles);  // no temporary file left behind

    CKeychain again(strFile);
    std::string strValue;
    ASSERT_TRUE(again.Get("grp", "token", strValue));
    EXPECT_EQ("s3cret-value", strValue);
    // A lookup must match both the group and the key.
    EXPECT_FALSE(again.Get("other-group", "token", strValue));
    EXPECT_FALSE(again.Get("grp", "none", strValue));
}

// Set reports a failed write, and the value it tried to store is not kept in memory either.
TEST(KeychainTest, AStoreThatCannotBeWrittenAnswersFalseAndAHostileFileReadsAsEmpty) {
    TempDir dir;
    CKeychain missingDir(dir / "no/such/dir/Keychain.dat");
    EXPECT_FALSE(missingDir.Set("g", "k", "v"));
    std::string strValue;
    EXPECT_FALSE(missingDir.Get("g", "k", strValue));  // not kept after the failed write

    // Malformed text, a non-object top level, a group that is not an object, and a value that is
    // not a string all read as absent, yet Set still succeeds over such a file.
    for (const char* pszBad : {"not json", "[]", "{\"g\": 5}", "{\"g\": {\"k\": 5}}"}) {
        CKeychain hostile(dir.write("bad.dat", pszBad));
        EXPECT_FALSE(hostile.Get("g", "k", strValue)) << pszBad;
        EXPECT_TRUE(hostile.Set("g", "k", "v")) << pszBad;
    }
}

// Builds a device over res/ and Documents/ inside the temporary directory, creating both so the
// services can read and write there.
CHostDevice Device(const TempDir& dir) {
    CHostDevice device;
    device.strResPath = dir / "res/";
    device.strDocPath = dir / "Documents/";
    device.strIdentifier = "test.services";
    std::filesystem::create_directories(device.strResPath);
    std::filesystem::create_directories(device.strDocPath);
    return device;
}

// Runs once with an access group in misc.ini and once without; in both runs the UUID survives into
// a second CPlatformServices over the same directories.
TEST(KeychainTest, UuidIsMadeOnceAndKeptWithOrWithoutAnAccessGroup) {
    for (bool bGroup : {true, false}) {
        TempDir dir;
        if (bGroup) dir.write("res/ini/misc.ini", Scrambled("{\"accessGroup\": \"TEAM.\"}"));
        std::string strFirst;
        {
            CPlatformServices services(Device(dir), 640, 960);
            strFirst = services.GetUUID();
            // 36 characters is the textual UUID form with hyphens.
            EXPECT_EQ(36u, strFirst.size()) << strFirst;
            EXPECT_EQ(strFirst, services.GetUUID());
            std::string strValue;
            // With the group, the UUID is readable as the keychain item "UUID"; without it,
            // keychain reads and writes answer false.
            EXPECT_EQ(bGroup, services.GetKeychainItem("UUID", strValue));
            EXPECT_EQ(bGroup, services.SetKeychainItem("k", "v"));  // scripts need the group
        }
        CPlatformServices again(Device(dir), 640, 960);
        EXPECT_EQ(strFirst, again.GetUUID()) << "group " << bGroup;
    }
}

// Each member of the object becomes an item; a number is stored as its text, so 2 reads back as
// "2".
TEST(KeychainTest, ItemsFromAJsonObject) {
    TempDir dir;
    dir.write("res/ini/misc.ini", Scrambled("{\"accessGroup\": \"TEAM.\"}"));
    CPlatformServices services(Device(dir), 640, 960);
    EXPECT_TRUE(services.OnProcKeychainItem("{\"a\": \"1\", \"b\": 2}"));
    std::string strValue;
    ASSERT_TRUE(services.GetKeychainItem("b", strValue));
    EXPECT_EQ("2", strValue);
    // Empty, non-JSON and non-object input is refused, as is an object with an array member, whose
    // member "c" is not stored.
    for (const char* pszBad : {"", "not json", "[1]", "{\"c\": [1]}"})
        EXPECT_FALSE(services.OnProcKeychainItem(pszBad)) << pszBad;
    EXPECT_FALSE(services.GetKeychainItem("c", strValue));
}

// Behaves like time(): writes the fixed second 1000 through a non-null pointer and returns it.
time_t FixedNow(time_t* p) {
    if (p) *p = 1000;
    return 1000;
}

// Add needs "time" and "msg"; the time, a number or numeric text, counts seconds from the clock's
// now; the badge defaults to 1 and sound to on unless "hasSound" is "NO"; "data" becomes user
// information only if it parses.
TEST(LocalNotificationsTest, ScheduleAndCancelByUserInformation) {
    CLocalNotifications notes;
    notes.SetClock(FixedNow);
    const struct {
        const char* pszJson;
        bool bAdded;
    } kAdds[] = {
        {R"({"time": 60, "msg": "a", "data": "{\"k\": \"v\"}"})", true},
        {R"({"time": "30", "msg": "b", "iconNumber": 5, "hasSound": "NO", "data": "{\"k\": \"w\"}"})", true},
        {R"({"time": 10, "msg": "c", "hasSound": "YES", "data": "not json"})", true},
        {R"({"msg": "no time"})", false},
        {R"({"time": 10})", false},
        {R"({"time": [1], "msg": "x"})", false},
        {"not json", false},
    };
    for (const auto& c : kAdds) EXPECT_EQ(c.bAdded, notes.Add(c.pszJson)) << c.pszJson;
    ASSERT_EQ(3u, notes.Scheduled().size());
    const CLocalNotifications::Notification& a = notes.Scheduled()[0];
    // The fire date is 1000 + 60 = 1060.
    EXPECT_EQ(1060, a.tFireDate);
    EXPECT_EQ(1, a.llBadge);
    EXPECT_TRUE(a.bSound);
    EXPECT_EQ(5, notes.Scheduled()[1].llBadge);
    EXPECT_FALSE(notes.Scheduled()[1].bSound);
    // With "not json" as data, the notification is still added, but its user information is null.
    EXPECT_TRUE(notes.Scheduled()[2].userInfo.is_null());

    EXPECT_FALSE(notes.Delete("not json"));
    // The entry whose user information is {"k": "v"} is removed despite the extra null member;
    // "b", with {"k": "w"}, stays.
    EXPECT_TRUE(notes.Delete(R"({"k": "v", "other": null})"));
    ASSERT_EQ(2u, notes.Scheduled().size());
    EXPECT_EQ("b", notes.Scheduled()[0].strMessage);

    // At 1035 both remaining notifications are due, "c" at 1010 and "b" at 1030; they come back
    // sorted by fire date although "b" was scheduled first, and the schedule is left empty.
    const auto due = notes.TakeDue(1035);
    ASSERT_EQ(2u, due.size());
    EXPECT_EQ("c", due[0].strMessage);  // earliest first
    EXPECT_TRUE(notes.Scheduled().empty());
}

// The probe reads from a chosen root laid out like /proc and turns sizes given in kB into bytes.
TEST(DeviceProbeTest, MemoryFromProcFilesAndFailureWhenTheyAreMissing) {
    TempDir dir;
    dir.write("proc/meminfo", "MemTotal: 100 kB\nMemAvailable:   2048 kB\n");
    dir.write("proc/self/status", "Name:\tx\nVmSize:\t  400 kB\nVmRSS:\t  300 kB\n");
    dir.write("proc/uptime", "100.00 50.00\n");
    // The command name "(a (b) c)" holds spaces and parentheses, so fields must be counted after
    // the last closing parenthesis; utime and stime are 500 each.
    dir.write("proc/self/task/7/stat", "7 (a (b) c) S 1 1 1 0 -1 0 0 0 0 0 500 500 0 0 20 0 1 0 0 0\n");
    CDeviceProbe probe(dir / "proc/");
    probe.SetPressureLevel(2);
    CDeviceProbe::MemInfo info;
    ASSERT_TRUE(probe.ReadMemInfo(info));
    // VmRSS 300 kB is 307200 bytes; VmSize gives the virtual size and MemAvailable the free
    // memory.
    EXPECT_EQ(300 * 1024, info.llResident);
    EXPECT_EQ(400 * 1024, info.llVirtual);
    EXPECT_EQ(2048 * 1024, info.llFree);
    // The level set before reading is reported unchanged.
    EXPECT_EQ(2, info.nLevel);
    EXPECT_GE(info.fCpu, 0.0f);

    // With no files, ReadMemInfo fails and CpuUsage answers -1.
    CDeviceProbe missing(dir / "none/");
    EXPECT_FALSE(missing.ReadMemInfo(info));
    EXPECT_EQ(-1.0f, missing.CpuUsage());

    // The default probe reads the live /proc of this process.
    CDeviceProbe real;
    ASSERT_TRUE(real.ReadMemInfo(info));
    EXPECT_GT(info.llResident, 0);
    EXPECT_GE(real.CpuUsage(), 0.0f);
}

// Script rectangles are in pixels with y measured from the bottom; each part is divided by the
// scale 2 and truncated, and the top is 480 minus y/2 minus h/2.
TEST(WebViewsTest, ScriptRectanglesInPointsFromTheTop) {
    const CWebScreen screen{2.0f, 480.0f};
    const struct {
        double x, y, w, h;
        CWebFrame expected;
    } kCases[] = {
        {40, 100, 560, 600, {20, 130, 280, 300}},
        {0, 0, 640, 100, {0, 430, 320, 50}},                    // y 0: on the bottom edge
        {41, 101, 3, 5, {20, 428, 1, 2}},                       // each part truncated to whole points
        {1e300, -1e300, 0, 0, {2147483647, 2147483647, 0, 0}},  // saturated, never undefined
    };
    // First case: x is 40/2 = 20, width 280, height 300, top 480 - 50 - 300 = 130; in the third
    // case the top is 480 - 50 - 2 = 428, not 480 - 53, because y and height are truncated
    // separately.
    for (const auto& c : kCases) {
        const CWebFrame f = ConvertScriptRect(screen, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(f == c.expected) << c.x << "," << c.y << " -> " << f.x << "," << f.y << "," << f.width << ","
                                     << f.height;
    }
}

// An empty style opens the rectangle page, which loads about:blank first; "onlyClose" opens the
// browser page with back and forward hidden, and OpenURL then shows them.
TEST(WebViewsTest, CallboardStylesAndRectanglePages) {
    CWebViews views(CWebScreen{2.0f, 480.0f});
    views.initSubView(320, 480);
    EXPECT_FALSE(views.OnProcOpenCallBoard("not json"));
    EXPECT_TRUE(views.OnProcOpenCallBoard(
        R"({"style": "", "url": "http://a/", "x": 40, "y": 100, "width": 560, "height": 600})"));
    EXPECT_TRUE(views.Common().bInView);
    EXPECT_EQ((std::vector<std::string>{"about:blank", "http://a/"}), views.Common().vecLoads);
    EXPECT_TRUE(views.Common().frame == (CWebFrame{20, 130, 280, 300}));
    // The request has no "height", so it is refused.
    EXPECT_FALSE(views.OnProcOpenUrlInRect(R"({"url": "http://a/", "x": 1, "y": 1, "width": 1})"));
    EXPECT_TRUE(views.OnProcCloseWebPage());
    EXPECT_TRUE(views.OnProcCloseWebPage());  // twice is harmless
    EXPECT_FALSE(views.Common().bInView);

    EXPECT_TRUE(views.OnProcOpenCallBoard(R"({"style": "onlyClose", "url": "http://b/"})"));
    EXPECT_TRUE(views.Browser().bInView);
    EXPECT_FALSE(views.Browser().bBackForwardShown);
    EXPECT_EQ("http://b/", views.Browser().strUrl);
    // An unknown style answers true but leaves the browser where it was.
    EXPECT_TRUE(views.OnProcStyleUrl(R"({"style": "other", "url": "http://c/"})"));
    EXPECT_EQ("http://b/", views.Browser().strUrl);
    // A browser style without "url" is refused.
    EXPECT_FALSE(views.OnProcStyleUrl(R"({"style": "browser"})"));
    EXPECT_TRUE(views.OnProcOpenURL("http://d/"));
    EXPECT_TRUE(views.Browser().bBackForwardShown);
    views.Browser().goBack();
    EXPECT_EQ("http://b/", views.Browser().strUrl);
    views.Browser().goForward();
    EXPECT_EQ("http://d/", views.Browser().strUrl);
}

// OpenURL always records the URL, but only after SetLaunchUrls(true) does it run the first
// xdg-open on PATH, and the URL must arrive as its single argument with shell characters
// untouched.
TEST(HostApplicationTest, UrlsAreRecordedAndHandedToXdgOpenAsOneArgumentWhenAsked) {
    TempDir dir;
    // The fake tool writes its first argument and its argument count, joined by "|", to a file
    // beside itself.
    const std::string strTool = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$0.out\"\n");
    chmod(strTool.c_str(), 0755);
    const std::string strPath = getenv("PATH") ? getenv("PATH") : "";
    // Puts the fake tool's directory ahead of the existing PATH.
    setenv("PATH", (dir / "bin:" + strPath).c_str(), 1);
    CHostApplication& app = CHostApplication::Get();
    app.Reset();
    app.OpenURL("http://a/");  // recorded only
    EXPECT_FALSE(std::filesystem::exists(strTool + ".out"));
    app.SetLaunchUrls(true);
    // The semicolon, backquotes, $HOME and quotes would split the URL or run commands if it passed
    // through a shell.
    const std::string strUrl = "http://b/?q=1;touch $HOME/x `id` \"quoted\"";
    app.OpenURL(strUrl);
    // The file is polled rather than read once, so the check does not depend on when the tool
    // finishes.
    EXPECT_TRUE(rztest::WaitUntil([&] { return TempDir::read(strTool + ".out") == strUrl + "|1"; }))
        << TempDir::read(strTool + ".out");
    EXPECT_EQ((std::vector<std::string>{"http://a/", strUrl}), app.OpenedUrls());
    // Restores PATH and the shared application, so later tests see neither the fake tool nor these
    // URLs.
    setenv("PATH", strPath.c_str(), 1);
    app.Reset();
}

// Each recorder keeps only its latest 256 entries, so 300 calls leave u44 to u299; the
// process-wide singletons are reset before and after.
TEST(StandInsTest, EachKeepsTheLast256CallsOfAKind) {
    CWebViews views(CWebScreen{2.0f, 480.0f});
    views.initSubView(320, 480);
    const struct {
        const char* what;
        std::function<void(const std::string&)> call;
        std::function<std::vector<std::string>()> recorded;
    } kCases[] = {
        {"opened URLs", [](const std::string& s) { CHostApplication::Get().OpenURL(s); },
         [] { return CHostApplication::Get().OpenedUrls(); }},
        {"alerts", [](const std::string& s) { CHostApplication::Get().ShowAlert({s, "", {"OK"}, nullptr}); },
         [] {
             std::vector<std::string> v;
             for (const auto& a : CHostApplication::Get().PendingAlerts()) v.push_back(a.strTitle);
             return v;
         }},
        {"analytics", [](const std::string& s) { COutsideServices::Get().umeng.Record(s); },
         [] {
             std::vector<std::string> v;
             for (const auto& c : COutsideServices::Get().umeng.Calls()) v.push_back(c.strOperation);
             return v;
         }},
        {"micro-blog requests", [](const std::string& s) { CWeiboClient::Get().SendRequest(s, "GET", Json()); },
         [] {
             std::vector<std::string> v;
             for (const auto& r : CWeiboClient::Get().vecRequests) v.push_back(r.strUrl);
             return v;
         }},
        {"WeChat messages",
         [](const std::string& s) {
             CWeixinClient::Message m;
             m.strText = s;
             CWeixinClient::Get().Send(m);
         },
         [] {
             std::vector<std::string> v;
             for (const auto& m : CWeixinClient::Get().vecSent) v.push_back(m.strText);
             return v;
         }},
        {"browser history", [&](const std::string& s) { views.OnProcOpenURL(s); },
         [&] { return views.Browser().vecHistory; }},
        {"rectangle pages",
         [&](const std::string& s) {
             views.OnProcOpenUrlInRect(R"({"url": ")" + s + R"(", "x": 0, "y": 0, "width": 2, "height": 2})");
         },
         [&] { return views.Common().vecLoads; }},
    };
    CHostApplication::Get().Reset();
    COutsideServices::Get().Clear();
    CWeiboClient::Get().Reset();
    CWeixinClient::Get().Reset();
    for (const auto& c : kCases) {
        std::vector<std::string> expected;
        for (int i = 0; i < 300; ++i) {
            c.call("u" + std::to_string(i));
            // 300 - 256 = 44 is the first index kept.
            if (i >= 300 - 256) expected.push_back("u" + std::to_string(i));
        }
        std::vector<std::string> got = c.recorded();
        // Each rectangle load adds two entries, so 256 entries hold the last 128 calls, u172 to
        // u299.
        if (std::string(c.what) == "rectangle pages") {
            // Each load is preceded by "about:blank": the last 128 pairs.
            expected.clear();
            for (int i = 300 - 128; i < 300; ++i) expected.insert(expected.end(), {"about:blank", "u" + std::to_string(i)});
        }
        EXPECT_EQ(expected, got) << c.what;
    }
    // Going back from the newest page, u299, lands on the one opened before it.
    views.Browser().goBack();
    EXPECT_EQ("u298", views.Browser().strUrl);
    CHostApplication::Get().Reset();
    COutsideServices::Get().Clear();
    CWeiboClient::Get().Reset();
    CWeixinClient::Get().Reset();
}

// Only plain http is split: the port defaults to 80 and the target to "/", a query is kept and a
// fragment dropped; https, an empty host or port, a port over 65535, and user information are
// refused.
TEST(VersionUrlTest, SplitsHttpUrlsOnly) {
    const struct {
        const char* pszUrl;
        bool bOk;
        const char* pszHost;
        unsigned short usPort;
        const char* pszTarget;
    } kCases[] = {
        {"http://127.0.0.1:8080/v.json?x=1#frag", true, "127.0.0.1", 8080, "/v.json?x=1"},
        {"http://host", true, "host", 80, "/"},
        {"http://host?q", true, "host", 80, "/?q"},
        {"https://host/", false, "", 0, ""},
        {"http://:80/", false, "", 0, ""},
        {"http://host:99999/", false, "", 0, ""},
        {"http://host:/", false, "", 0, ""},
        {"http://user@host/", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const auto& c : kCases) {
        std::string strHost, strTarget;
        unsigned short usPort = 0;
        ASSERT_EQ(c.bOk, CVersionCheck::SplitUrl(c.pszUrl, strHost, usPort, strTarget)) << c.pszUrl;
        // The outputs after a refused URL are not checked.
        if (!c.bOk) continue;
        EXPECT_EQ(c.pszHost, strHost);
        EXPECT_EQ(c.usPort, usPort);
        EXPECT_EQ(c.pszTarget, strTarget);
    }
}

}  // namespace
