// Console lines and the engine log hook: replacement, the empty hook, long lines.
#include "platform/CCCommon.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineLogCapture.h"

namespace {

using e2d::CCLog;
using e2d::CCLogHookReport;
using e2d::CCLuaLog;
using e2d::CCSetLogHook;

// Keeps two record lists, one per hook instance. They are function statics so that a plain
// function pointer, which has no captures, can reach them.
std::vector<std::string>& Received(int nHook) {
    static std::vector<std::string> s_received[2];
    return s_received[nHook];
}

// The template parameter gives two distinct function addresses from one body, so a test can tell
// which hook got each report. Messages longer than 255 characters are cut by the local buffer.
template <int N>
void RecordingHook(const char* pszFormat, ...) {
    char szBuf[256];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(szBuf, sizeof(szBuf), pszFormat, ap);
    va_end(ap);
    Received(N).push_back(szBuf);
}

class LogHookTest : public testing::Test {
protected:
    void SetUp() override {
        Received(0).clear();
        Received(1).clear();
    }
    // Resets the hook so that one pointing at these lists cannot catch reports from other tests.
    void TearDown() override { CCSetLogHook(nullptr); }
};

TEST_F(LogHookTest, ReplacingTheHookTakesEffectForTheNextReport) {
    CCSetLogHook(&RecordingHook<0>);
    CCLogHookReport("Failed to load file '%s'.", "a.png");
    CCSetLogHook(&RecordingHook<1>);
    CCLogHookReport("popScene: running scene should not null");
    CCLogHookReport("%s %d", "n", 7);
    EXPECT_EQ((std::vector<std::string>{"Failed to load file 'a.png'."}), Received(0));
    EXPECT_EQ((std::vector<std::string>{"popScene: running scene should not null", "n 7"}), Received(1));
    EXPECT_EQ(&RecordingHook<1>, e2d::CCGetLogHook());
}

TEST_F(LogHookTest, ReportsAreDroppedWhileTheHookIsEmpty) {
    CCSetLogHook(&RecordingHook<0>);
    CCSetLogHook(nullptr);
    rztest::StdoutCapture oOut;
    // With no hook set, a report is neither forwarded nor printed to stdout.
    CCLogHookReport("Couldn't make dictionay for file %s", "x.plist");
    EXPECT_EQ("", oOut.Take());
    EXPECT_TRUE(Received(0).empty());
    EXPECT_EQ(nullptr, e2d::CCGetLogHook());
}

TEST(CCLogTest, WritesOnePrefixedLine) {
    rztest::StdoutCapture oOut;
    // CCLog adds the "Engine: " prefix and a newline. CCLuaLog prints its text with no prefix, and
    // a null text gives an empty line.
    CCLog("%s has %d items", "list", 3);
    CCLuaLog("from a script");
    CCLuaLog(nullptr);
    EXPECT_EQ("Engine: list has 3 items\nfrom a script\n\n", oOut.Take());
}

// The expectations imply a 16384-byte buffer that keeps at most 16383 characters. In the 16384
// case the trailing 'z' is lost, and in the 16383 case it survives.
TEST(CCLogTest, LongMessageIsCutToTheBufferLessOne) {
    const struct {
        size_t uLen;
        size_t uKept;
    } kCases[] = {{16382, 16382}, {16383, 16383}, {16384, 16383}, {40000, 16383}};
    for (const auto& c : kCases) {
        std::string strMessage(c.uLen, 'a');
        strMessage.back() = 'z';  // shows whether the end survived
        rztest::StdoutCapture oOut;
        CCLog("%s", strMessage.c_str());
        EXPECT_EQ("Engine: " + strMessage.substr(0, c.uKept) + "\n", oOut.Take()) << c.uLen;
    }
}

}  // namespace
