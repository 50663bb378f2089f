// The utility service: font settings, GBK lead bytes, memory refresh, salted keys,
// scrambler settings, host cache and the clock seam.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include "CMd5.h"
#include "CVxXmlDoc.h"
#include "LogCapture.h"
#include "TEvent.h"
#include "UtilTestEnv.h"

using rztest::LogCapture;
using rztest::ResourceTree;
using rztest::UtilService;

namespace {

// Matches a substring anywhere in any captured log line.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(UtilTest, FontSettings) {
    struct Case {
        const char* szFile;
        const char* szName;
        int nSize;
        bool bWarn;
    };
    // The "ios" line is the one read. The name runs up to the last '|', so "A|B|14" gives "A|B"
    // and 14. A size of zero or no size, a line without '|', or no "ios" line gives the warning,
    // an empty name where no name was read, and size 20. With no file there is no warning.
    const Case cases[] = {
        {"ios=Arial|14\n", "Arial", 14, false},
        {"android=x|3\r\nios=A|B|14\r\nwin=y|9", "A|B", 14, false},
        {"ios=Helvetica|0\n", "Helvetica", 20, true},
        {"ios=Helvetica|", "Helvetica", 20, true},
        {"ios=NoBar\nother=a|5", "", 20, true},
        {"android=x|3\n", "", 20, true},
        {nullptr, "", 20, false},
    };
    for (const Case& c : cases) {
        ResourceTree tree;
        if (c.szFile) tree.Loose("res/ini/font.ini", c.szFile);
        LogCapture log;
        UtilService service(tree);
        EXPECT_STREQ(c.szName, service.Util().GetDefaultFontName()) << c.szFile;
        EXPECT_EQ(c.nSize, service.Util().GetFontSize()) << c.szFile;
        EXPECT_EQ(c.bWarn, Contains(log.Messages(), "Wrong Font.ini settings!")) << c.szFile;
    }
}

TEST(UtilTest, DbcsLeadByte) {
    ResourceTree tree;
    UtilService service(tree);
    // "a", a GBK pair, a pair whose second byte is itself a lead byte, "b".
    const StringT<char> strText(
        "a\xC4\xE3\x81\x81"
        "b");
    struct Case {
        int nPos;
        bool bLead;
    };
    // Positions 1 and 3 start pairs. Position 4 is the second byte of the pair at 3, so it is not
    // a lead even though the byte value could be one. Positions -1 and 6 lie outside the text and
    // answer false.
    const Case cases[] = {{-1, false}, {0, false}, {1, true},  {2, false},
                          {3, true},   {4, false}, {5, false}, {6, false}};
    for (const Case& c : cases) EXPECT_EQ(c.bLead, service.Util().IsDBCSLeadByte(strText, c.nPos)) << c.nPos;
    // Bytes 0 and 1 form a pair, so byte 2 starts the next one.
    EXPECT_TRUE(service.Util().IsDBCSLeadByte("\x81\x81\x81", 2));  // a new pair starts
    EXPECT_FALSE(service.Util().IsDBCSLeadByte("", 0));
}

struct MemProbe {
    static int s_nAnswer;
    static int s_nCalls;
    // Stands in as the handler for event 0. It writes fixed memory figures and returns s_nAnswer,
    // and the test uses that answer to control whether PrintCurrentMem writes its line.
    static int Refresh(VxEvtArgs& args) {
        ++s_nCalls;
        // Holds 3 MiB used, 5 MiB virtual, half a MiB available, warning level 1 and 12.5 percent
        // CPU. The printed line shows these as 3, 5 and 0.5 megabytes.
        CVxUtil::MEM_INFO info = {3u * 1048576u, 5u * 1048576u, 1048576u / 2, 1, 12.5f};
        SINGLETON(CVxUtil).SetMemInfo(info);
        return args.GetEvtType() == 0 ? s_nAnswer : -1;
    }
};
int MemProbe::s_nAnswer = 1;
int MemProbe::s_nCalls = 0;

TEST(UtilTest, MemoryRefreshGoesThroughEventZero) {
    ResourceTree tree;
    UtilService service(tree);
    LogCapture log;
    service.Util().PrintCurrentMem();  // no handler: nothing written, nothing refreshed
    EXPECT_EQ(0u, service.Util().GetCurrentMem().uMemUsed);
    EXPECT_TRUE(log.Messages().empty());

    ASSERT_TRUE(service.Util().RegisterEvent(0, VxEvtGlobalFuncObj(&MemProbe::Refresh)));
    // With the handler answering 0, nothing is printed.
    MemProbe::s_nAnswer = 0;
    service.Util().PrintCurrentMem();
    EXPECT_TRUE(log.Messages().empty());
    MemProbe::s_nAnswer = 1;
    service.Util().PrintCurrentMem();
    EXPECT_EQ(std::vector<std::string>{"Memory in use (in m-bytes): 3.000000 m, virtula memory: "
                                       "5.000000 m, avaliable memory: 0.500000 m"},
              log.Messages());
    // GetCurrentMem refreshes through the handler exactly once per call.
    MemProbe::s_nCalls = 0;
    const CVxUtil::MEM_INFO& info = service.Util().GetCurrentMem();
    EXPECT_EQ(1, MemProbe::s_nCalls);
    EXPECT_EQ(12.5f, info.fCpuUsage);
    EXPECT_EQ(1, info.nWarningLev);
}

unsigned FixedClock() { return 1234u; }

// Installs a clock source for one scope.
class ClockSource {
public:
    // Installs the given clock for the object's lifetime. The destructor passes nullptr, and
    // TimeGetTime then reads the real clock again.
    explicit ClockSource(VxTimeSourceFunc pfn) { VxSetTimeSource(pfn); }
    ~ClockSource() { VxSetTimeSource(nullptr); }
};

TEST(UtilTest, SaltedKeys) {
    ResourceTree tree;
    tree.Loose("res/ini/salt.dat", VxEncrypt("<Salt ACCOUNT=\"acc-salt\" GAME=\"game-salt\"/>"));
    tree.Loose("res/ini/broken.dat", VxEncrypt("<Salt ACCOUNT=\"hidden-secret"));
    UtilService service(tree);
    // These pieces are used when no salt can be read: the first for "ACCOUNT", the second for any
    // other type.
    CVxUtil::SetSaltPieces("PA", "PO");
    ClockSource clock(&FixedClock);
    auto md5 = [](const char* s) { return CMd5(StringT<char>(s)).GetResult(); };
    struct Case {
        const char* szType;
        const char* szFile;
        std::string strExpect;
    };
    // For "ACCOUNT" the salt goes before the time, and for any other type it goes after the time.
    // A missing attribute, a missing file or an empty file name all use the fallback piece in that
    // same position.
    const Case cases[] = {
        {"ACCOUNT", "ini/salt.dat", md5("textacc-salt1234")},  // text, salt, clock
        {"GAME", "ini/salt.dat", md5("text1234game-salt")},    // text, clock, salt
        {"OTHER", "ini/salt.dat", md5("text1234PO")},          // no such attribute
        {"ACCOUNT", "ini/missing.dat", md5("textPA1234")},    {"GAME", "", md5("text1234PO")},
    };
    for (const Case& c : cases) {
        CVxUtil::SALT_KEY_INFO info = service.Util().MakeSaltKey("text", c.szType, c.szFile);
        EXPECT_EQ(c.strExpect, info.strKey) << c.szType << " " << c.szFile;
        EXPECT_EQ(1234u, info.dwTime);
    }
    // An unparsable salt file falls back to the first piece and logs it, but no log line may carry
    // any of the file's text.
    LogCapture log;
    EXPECT_EQ(md5("textPA1234"), service.Util().MakeSaltKey("text", "ACCOUNT", "ini/broken.dat").strKey);
    ASSERT_FALSE(log.Messages().empty());
    for (const std::string& m : log.Messages()) EXPECT_EQ(std::string::npos, m.find("hidden-secret")) << m;
    CVxUtil::SetSaltPieces("Rz!Acc0unt#Pepper", "Rz!Gener1c#Pepper");
}

TEST(UtilTest, ScramblerKeySetting) {
    // Every byte value from 0 to 255, so the check below covers each one.
    const StringT<char> strAll = [] {
        StringT<char> s;
        for (int i = 0; i < 256; ++i) s += (char)i;
        return s;
    }();
    EXPECT_EQ(kVxScrambleKeyDefault, VxGetScrambleKey());
    EXPECT_EQ(StringT<char>("\x3b\x38\x39", 3), VxEncrypt("abc"));
    EXPECT_EQ(strAll, VxDecrypt(VxEncrypt(strAll)));
    // Encrypting twice gives back the input, so VxEncrypt is its own inverse.
    EXPECT_EQ(strAll, VxEncrypt(VxEncrypt(strAll)));
    VxSetScrambleKey(0x11);
    EXPECT_EQ(StringT<char>("\x70\x73\x72", 3), VxEncrypt("abc"));
    // Setting the default key back leaves later tests with the default output.
    VxSetScrambleKey(kVxScrambleKeyDefault);
}

int s_nResolves = 0;
// Counts its calls, and resolves only "game.example".
unsigned long FakeResolve(const char* szHost) {
    ++s_nResolves;
    return std::string(szHost) == "game.example" ? 0x0A000001UL : CVxUtil::kUnresolved;
}

TEST(UtilTest, HostCache) {
    ResourceTree tree;
    UtilService service(tree);
    CVxUtil::SetResolver(&FakeResolve);
    s_nResolves = 0;
    EXPECT_EQ(0x0A000001UL, service.Util().GetHostByName("game.example"));
    EXPECT_EQ(0x0A000001UL, service.Util().GetHostByName("game.example"));
    // A successful lookup is cached, so the second call does not reach the resolver.
    EXPECT_EQ(1, s_nResolves);
    EXPECT_EQ(CVxUtil::kUnresolved, service.Util().GetHostByName("nowhere.invalid"));
    EXPECT_EQ(CVxUtil::kUnresolved, service.Util().GetHostByName("nowhere.invalid"));
    // Failed lookups are not cached: 1 + 2 = 3 calls.
    EXPECT_EQ(3, s_nResolves);  // failures are asked again
    CVxUtil::SetResolver(nullptr);
    // With no resolver set, a dotted address still comes back as inet_addr gives it.
    EXPECT_EQ((unsigned long)inet_addr("127.0.0.1"), service.Util().GetHostByName("127.0.0.1"));
}

unsigned s_uNow = 0;
unsigned SteppedClock() { return s_uNow; }

TEST(UtilTest, ClockSourceCanBeReplaced) {
    const unsigned uReal = TimeGetTime();
    {
        ClockSource clock(&SteppedClock);
        s_uNow = 0xFFFFFFFFu;
        EXPECT_EQ(0xFFFFFFFFu, TimeGetTime());
        s_uNow = 5;
        // 5 - 0xFFFFFFFF wraps modulo 2^32 to 6.
        EXPECT_EQ(6u, TimeGetTime() - 0xFFFFFFFFu);  // unsigned differences span the wrap
    }
    // Once the scope ends the real clock is read again, and it does not go backwards.
    EXPECT_GE(TimeGetTime(), uReal);
    EXPECT_EQ((unsigned)CVxUtil::E_TP_MAC, CVxUtil::GetPlatform());
}

TEST(UtilTest, XmlLoadsThroughPackages) {
    ResourceTree tree;
    tree.Package("cfg.pak", {{"cfg/a.xml", "<R v=\"1\"/>"}});
    tree.List("cfg.pak\n");
    // Lets the XML loader find files inside packages.
    rztest::MountWithPackage(tree);
    CVxXmlDoc doc;
    CVxXmlNode* root = doc.LoadFile("cfg/a.xml", 1);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("1", root->GetAttribute("v"));
    CVxXmlDoc missing;
    EXPECT_EQ(nullptr, missing.LoadFile("cfg/none.xml", 1));
    // Unmounting here keeps the package from reaching later tests.
    tree.Unmount();
}

}  // namespace
