// GBK <-> UTF-8 conversion through the shared result buffer.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VxCodec.h"

using Vx::Utf8::FromAnsi;
using Vx::Utf8::ToAnsi;
using S = StringT<char>;

namespace {

const char* const GBK_ZHONGWEN = "\xD6\xD0\xCE\xC4";           // "中文" in GBK
const char* const UTF8_ZHONGWEN = "\xE4\xB8\xAD\xE6\x96\x87";  // "中文" in UTF-8

// The converted text: the shared buffer up to its first zero byte.
std::string Text(const S& s) { return std::string(s.c_str()); }

bool OnlyZerosAfterText(const S& s) {
    for (size_t i = Text(s).size(); i < s.size(); ++i) {
        if (s[i] != '\0') return false;
    }
    return true;
}

}  // namespace

TEST(Utf8, ConvertsBothWays) {
    rztest::LogCapture log;
    struct Case {
        S gbk;
        std::string utf8;
    } cases[] = {
        {GBK_ZHONGWEN, UTF8_ZHONGWEN},
        {S("abc 123"), "abc 123"},
        {S("\xC4\xE3\xBA\xC3, world"), "\xE4\xBD\xA0\xE5\xA5\xBD, world"},  // "你好, world"
    };
    for (const Case& c : cases) {
        const S& utf8 = FromAnsi(c.gbk);
        EXPECT_EQ(Text(utf8), c.utf8);
        EXPECT_TRUE(OnlyZerosAfterText(utf8));
        EXPECT_EQ(Text(ToAnsi(S(c.utf8))), std::string(c.gbk));
    }
    // The buffer is the result: ASCII comes back followed by zero bytes up to its size.
    const S& ascii = FromAnsi(S("hello"));
    EXPECT_GT(ascii.size(), 5u);
    EXPECT_EQ(Text(ascii), "hello");
    EXPECT_TRUE(OnlyZerosAfterText(ascii));
    EXPECT_TRUE(FromAnsi(S()).empty());
    EXPECT_TRUE(ToAnsi(S()).empty());
    // Converting the previous result again reads it before it is overwritten.
    EXPECT_EQ(Text(ToAnsi(FromAnsi(S(GBK_ZHONGWEN)))), GBK_ZHONGWEN);
}

TEST(Utf8, ConversionErrorKeepsThePrefix) {
    struct Case {
        bool toGbk;
        S in;
        std::string prefix;
    } cases[] = {
        {false, S("\xD6\xD0\xFF\xFF\xCE\xC4"), "\xE4\xB8\xAD"},  // bad GBK pair after "中"
        {false, S("ab\xD6"), "ab"},                              // GBK pair cut short
        {true, S("a\xC3"), "a"},                                 // UTF-8 sequence cut short
        {true,
         S("xy\xFF"
           "z"),
         "xy"},  // byte never valid in UTF-8
        {true,
         S("ab\xF4\x90\x80\x80"
           "cd"),
         "ab"},  // U+110000, above the last code point
        {true,
         S("ab\xF8\x88\x80\x80\x80"
           "cd"),
         "ab"},  // an old five-byte form
        {true,
         S("ab\xED\xA0\x80"
           "cd"),
         "ab"},  // a surrogate
    };
    for (const Case& c : cases) {
        rztest::LogCapture log;
        const S& out = c.toGbk ? ToAnsi(c.in) : FromAnsi(c.in);
        EXPECT_EQ(Text(out), c.prefix);
        EXPECT_TRUE(OnlyZerosAfterText(out));
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_NE(log.Messages().back().find("Utf8:"), std::string::npos);
    }
}

TEST(Utf8, SharedBufferIsClearedAfterTheTextAndShrunkAfterALargeCall) {
    // A long text, then a short one in the same buffer: nothing of the first survives.
    FromAnsi(S(std::string(1000, 'z')));
    const S& shorter = ToAnsi(S("q"));
    EXPECT_GE(shorter.size(), 1000u);
    EXPECT_EQ(Text(shorter), "q");
    EXPECT_TRUE(OnlyZerosAfterText(shorter));
    // A large call leaves a large buffer; the next small call lets it go.
    const S& large = FromAnsi(S(std::string(4u << 20, 'a')));
    EXPECT_GE(large.size(), 8u << 20);
    const S& small = FromAnsi(S("hi"));
    EXPECT_EQ(Text(small), "hi");
    EXPECT_LT(small.size(), 64u * 1024);
    EXPECT_LT(small.capacity(), 64u * 1024);
    EXPECT_TRUE(OnlyZerosAfterText(small));
}

TEST(Utf8, ToAnsiTransliteratesWithoutLosingTheEnd) {
    EXPECT_EQ(Text(ToAnsi(S("a\xEF\xAC\x81"
                            "b"))),
              "afib");  // the "fi" ligature is not in GBK
    // Each "½" (2 bytes) becomes " 1/2 " (5 bytes): longer than the buffer sized from
    // the input, which grows rather than cutting the text.
    std::string half;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        half += "\xC2\xBD";
        expected += " 1/2 ";
    }
    half += "!";
    EXPECT_EQ(Text(ToAnsi(S(half))), expected + "!");
}

TEST(Utf8, ConverterObject) {
    rztest::LogCapture log;
    Vx::Utf8::CConv none("NO-SUCH-CHARSET", "utf-8");
    char out[8] = "xxxxxxx";
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.Translate("abc", 3, out, sizeof(out)));
    EXPECT_STREQ(out, "xxxxxxx");  // untouched

    Vx::Utf8::CConv conv("utf-8", "GBK");
    EXPECT_FALSE(conv.Translate(nullptr, 3, out, sizeof(out)));
    EXPECT_FALSE(conv.Translate("abc", 3, nullptr, 0));
    EXPECT_TRUE(conv.Translate("ab", 2, out, sizeof(out)));
    EXPECT_EQ(std::string(out, sizeof(out)), std::string("ab\0\0\0\0\0\0", 8));  // zero-filled
    size_t used = 0, made = 0;
    EXPECT_EQ(conv.Convert(GBK_ZHONGWEN, 4, out, 4, &used, &made), Vx::Utf8::CConv::CONV_OUT_FULL);
    EXPECT_EQ(used, 2u);  // one character fitted
    EXPECT_EQ(made, 3u);
    EXPECT_TRUE(conv.Translate(GBK_ZHONGWEN, 4, out, 4));  // what fits, without garbage after it
    EXPECT_EQ(std::string(out, 4), std::string(UTF8_ZHONGWEN, 3) + '\0');
}
