// The client's command line: accepted forms and the refusals that name the argument.
#include <gtest/gtest.h>

#include <vector>

#include "host/CHostOptions.h"

namespace {

// Takes the list by value and puts the program name in front, so the list becomes a full argv
// whose argc counts that name; the caller's list is left as it was.
bool Parse(std::vector<const char*> vecArgs, CHostOptions& options, std::string& strError) {
    vecArgs.insert(vecArgs.begin(), "rozodaru");
    return options.Parse(static_cast<int>(vecArgs.size()), vecArgs.data(), strError);
}

TEST(CHostOptionsTest, AcceptsEveryOption) {
    CHostOptions o;
    std::string strError;
    // Every option in one command line; if Parse refuses it, the failure prints its error text.
    ASSERT_TRUE(Parse({"--window", "--quiet", "--strict", "--size", "320x480", "--frames", "3", "--screenshot", "s.png",
                       "--documents", "d", "--control", "-", "--launch-options", "{}", "bundle"},
                      o, strError))
        << strError;
    EXPECT_TRUE(o.bWindow);
    EXPECT_EQ(320, o.nWidth);
    EXPECT_EQ(480, o.nHeight);
    // lFrames comes from --frames; --frames refuses -1 in the refusal table below.
    EXPECT_EQ(3, o.lFrames);
    EXPECT_EQ("s.png", o.strScreenshot);
    EXPECT_EQ("d", o.strDocuments);
    EXPECT_EQ("-", o.strControl);
    EXPECT_EQ("{}", o.strLaunchOptions);
    EXPECT_EQ("bundle", o.strBundle);
    EXPECT_FALSE(o.bHelp);
    EXPECT_TRUE(o.bQuiet);
    EXPECT_TRUE(o.bStrict);

    // With no arguments at all, Parse must still succeed and leave every default in place.
    CHostOptions defaults;
    ASSERT_TRUE(Parse({}, defaults, strError));
    EXPECT_FALSE(defaults.bWindow);
    EXPECT_EQ(640, defaults.nWidth);
    EXPECT_EQ(960, defaults.nHeight);
    // The default frame count is only required to be negative, a value that no accepted --frames
    // count can be.
    EXPECT_LT(defaults.lFrames, 0);
    EXPECT_EQ("", defaults.strBundle);
    EXPECT_FALSE(defaults.bQuiet);
    EXPECT_FALSE(defaults.bStrict);
    // The same object is parsed again; --help still counts as a successful parse, and it only
    // raises bHelp.
    ASSERT_TRUE(Parse({"--help"}, defaults, strError));
    EXPECT_TRUE(defaults.bHelp);
}

// Each expected text is matched as a fragment of strError, not as the whole message: for example
// "not '0x10'" shows that a zero side is refused, and "not ' 10x10'" that a leading space is
// refused.
TEST(CHostOptionsTest, RefusesWithTheReason) {
    const struct {
        std::vector<const char*> vecArgs;
        const char* pszError;
    } kCases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "640"}, "not '640'"},
        {{"--size", "0x10"}, "not '0x10'"},
        {{"--size", "10x16385"}, "not '10x16385'"},
        {{"--size", "-5x10"}, "not '-5x10'"},
        {{"--size", "10x10x"}, "not '10x10x'"},
        {{"--size", " 10x10"}, "not ' 10x10'"},
        {{"--frames", "-1"}, "--frames wants a count, not '-1'"},
        {{"--frames", "3x"}, "not '3x'"},
        {{"--frames", "99999999999999999999999"}, "--frames wants a count"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "shot.jpg"}, "must end in .png, not 'shot.jpg'"},
        {{"--screenshot", ".png"}, "not '.png'"},
        {{"--documents", ""}, "--documents needs a directory"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"a", "b"}, "one bundle only, got 'a' and 'b'"},
    };
    // A fresh options object and error string for each case, so nothing from an earlier case can
    // decide the result.
    for (const auto& c : kCases) {
        CHostOptions o;
        std::string strError;
        EXPECT_FALSE(Parse(c.vecArgs, o, strError)) << c.pszError;
        EXPECT_NE(std::string::npos, strError.find(c.pszError)) << strError;
    }
}

// Usage() is static and needs no parse; besides every option it must name the XDG_DATA_HOME
// variable and the SIGTERM signal.
TEST(CHostOptionsTest, UsageNamesEveryOption) {
    const std::string strUsage = CHostOptions::Usage();
    for (const char* psz : {"--window", "--size WxH", "--frames N", "--screenshot", "--documents", "--control",
                            "--launch-options", "--quiet", "--strict", "--help", "XDG_DATA_HOME", "SIGTERM"})
        EXPECT_NE(std::string::npos, strUsage.find(psz)) << psz;
}

// The larger of the two ratios frame/screen decides the scale. 640x960 on 1920x720 scales by
// 720/960 = 0.75 to 480x720. 2000x500 on 1000x1000 scales by 0.5 to 1000x250. 4000x4000 on 800x600
// scales by 0.15 to 600x600. 16384x1 on 100x100 would round the height down to 0, so it is kept at
// 1.
TEST(CHostOptionsTest, AFrameLargerThanTheScreenIsScaledDownKeepingItsAspect) {
    const struct {
        int w, h, sw, sh;
        bool bChanged;
        int wOut, hOut;
    } kCases[] = {
        {640, 960, 1920, 720, true, 480, 720},     // too tall: the height decides
        {640, 960, 1920, 1200, false, 640, 960},   // fits as it is
        {640, 960, 640, 960, false, 640, 960},     // exactly the screen
        {2000, 500, 1000, 1000, true, 1000, 250},  // too wide: the width decides
        {4000, 4000, 800, 600, true, 600, 600},    // both too large
        {16384, 1, 100, 100, true, 100, 1},        // a side never rounds to 0
        {640, 960, 0, 0, false, 640, 960},         // no screen size known
    };
    for (const auto& c : kCases) {
        // FitFrameToScreen changes w and h in place and returns whether it changed them, so each
        // case works on copies. A 0x0 screen leaves the frame as it was and returns false.
        int w = c.w, h = c.h;
        EXPECT_EQ(c.bChanged, FitFrameToScreen(w, h, c.sw, c.sh)) << c.w << "x" << c.h;
        EXPECT_EQ(c.wOut, w) << c.w << "x" << c.h << " on " << c.sw << "x" << c.sh;
        EXPECT_EQ(c.hOut, h) << c.w << "x" << c.h << " on " << c.sw << "x" << c.sh;
    }
}

}  // namespace
