// The framework string's editing operations and CStrUtil::Split.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "StringT.h"

TEST(StringT, ConversionsAndFormat) {
    EXPECT_EQ("-2147483648", VxString(INT_MIN));
    VxString s;
    s.FromUINT(4294967295u);
    EXPECT_EQ("4294967295", s);
    s.FromInt(-7);
    EXPECT_EQ("-7", s);
    EXPECT_EQ("", VxString((const char*)nullptr));
    EXPECT_TRUE(VxString::Null.empty());

    EXPECT_TRUE(s.Format("%s=%d", "k", 5));
    EXPECT_EQ("k=5", s);
    std::string longText(5000, 'z');
    EXPECT_TRUE(s.Format("<%s>", longText.c_str()));
    EXPECT_EQ("<" + longText + ">", s);
    const char* noFormat = nullptr;
    EXPECT_FALSE(s.Format(noFormat));
    EXPECT_EQ("<" + longText + ">", s);
    EXPECT_TRUE(s.Format("a%cb", 0));  // ends at the first NUL
    EXPECT_EQ("a", s);
}

TEST(StringT, TrimLowerAndReplace) {
    struct TrimCase {
        const char* in;
        bool left, right;
        const char* out;
    };
    const TrimCase trims[] = {
        {" abc \r\n", true, true, "abc \r\n"},  // the line feed stops the right-hand trim
        {" \tabc\r", true, true, "abc"},       {" \tabc\r", true, false, "abc\r"}, {" \tabc\r", false, true, " \tabc"},
        {" \t\r ", true, false, ""},           {" \t\r ", false, true, ""},        {"", true, true, ""},
    };
    for (const auto& c : trims) {
        VxString s(c.in);
        s.Trim(c.left, c.right);
        EXPECT_EQ(c.out, s) << "trim of [" << c.in << "]";
    }

    VxString mixed("AbC-z\xC4");
    mixed.toLower();
    EXPECT_EQ("abc-z\xC4", mixed);

    struct ReplaceCase {
        const char* in;
        const char* from;
        const char* to;
        const char* out;
    };
    const ReplaceCase replaces[] = {
        {"aaa", "aa", "b", "ab"},  // the right-hand occurrence first
        {"aba", "a", "aa", "aabaa"}, {"x.y.z", ".", "::", "x::y::z"}, {"abc", "q", "r", "abc"},
        {"", "a", "b", ""},          {"abc", "", "x", "abc"},         {"abab", "ab", "", ""},
    };
    for (const auto& c : replaces) {
        VxString s(c.in);
        s.ReplaceStr(c.from, c.to);
        EXPECT_EQ(c.out, s) << "replace in [" << c.in << "] of [" << c.from << "]";
    }
}

TEST(CStrUtil, Split) {
    typedef std::vector<std::string> Pieces;
    struct Case {
        const char* src;
        const char* delims;
        bool keepEmpty;
        unsigned max;
        Pieces out;
    };
    const Case cases[] = {
        {"a,,b", ",", false, 0, {"a", "b"}},
        {"a,,b", ",", true, 0, {"a", "", "b"}},
        {"a,b,", ",", false, 0, {"a", "b"}},
        {"a,b,", ",", true, 0, {"a", "b", ""}},
        {"k:v:w", ":", false, 2, {"k", "v:w"}},
        {"k:v:w", ":", false, 1, {"k", "v", "w"}},
        {",a,b", ",", false, 2, {"a,b"}},  // the leading delimiter counts against the limit
        {",a,b", ",", true, 0, {"", "a", "b"}},
        {"HTTP/1.1 404 Not Found", " ", false, 3, {"HTTP/1.1", "404", "Not Found"}},
        {"l1\r\nl2\r\n\r\n", "\r\n", false, 0, {"l1", "l2"}},
        {",,,", ",", false, 0, {}},
        {",", ",", true, 0, {"", ""}},
        {"abc", "", false, 0, {"abc"}},
        {"abc", ",", true, 5, {"abc"}},
    };
    for (const Case& c : cases) {
        std::vector<VxString> out{"stale"};
        EXPECT_TRUE(CStrUtil::Split(c.src, out, c.delims, c.keepEmpty, c.max));
        EXPECT_EQ(c.out, Pieces(out.begin(), out.end())) << "split of [" << c.src << "] max " << c.max;
    }
    std::vector<VxString> kept{"x", "y"};
    EXPECT_TRUE(CStrUtil::Split("", kept, ",", true, 0));
    EXPECT_EQ(2u, kept.size());
}
