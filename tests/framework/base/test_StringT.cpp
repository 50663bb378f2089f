// The framework string's editing operations and CStrUtil::Split.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "StringT.h"

TEST(StringT, ConversionsAndFormat) {
    // INT_MIN is the one int whose negation overflows, so it checks the edge of the signed
    // conversion.
    EXPECT_EQ("-2147483648", VxString(INT_MIN));
    VxString s;
    // The largest 32-bit value must print as unsigned and not wrap to a negative number.
    s.FromUINT(4294967295u);
    EXPECT_EQ("4294967295", s);
    s.FromInt(-7);
    EXPECT_EQ("-7", s);
    // A null char pointer gives an empty string rather than being read.
    EXPECT_EQ("", VxString((const char*)nullptr));
    EXPECT_TRUE(VxString::Null.empty());

    EXPECT_TRUE(s.Format("%s=%d", "k", 5));
    EXPECT_EQ("k=5", s);
    std::string longText(5000, 'z');
    // A 5000-character argument checks that Format is not capped at some short length.
    EXPECT_TRUE(s.Format("<%s>", longText.c_str()));
    EXPECT_EQ("<" + longText + ">", s);
    const char* noFormat = nullptr;
    // A null format returns false and leaves the earlier text in place, as the next line checks.
    EXPECT_FALSE(s.Format(noFormat));
    EXPECT_EQ("<" + longText + ">", s);
    EXPECT_TRUE(s.Format("a%cb", 0));  // ends at the first NUL
    EXPECT_EQ("a", s);
}

// std::vector moves elements when it grows only if the move constructor is noexcept; otherwise it
// copies them.
static_assert(std::is_nothrow_move_constructible<VxString>::value, "vectors of strings must move them when they grow");
static_assert(std::is_nothrow_move_assignable<VxString>::value, "");

TEST(StringT, MovesTakeTheBufferAndKeepTheText) {
    // Texts on both sides of the short-string limit: a long one's buffer is handed over.
    const std::string texts[] = {"", "k", "fifteen chars!!", "sixteen chars!!!", std::string(300, 'x')};
    for (const std::string& text : texts) {
        VxString source(text);
        const char* pBuffer = source.data();
        VxString moved(std::move(source));
        EXPECT_EQ(text, moved);
        // The 15- and 16-character texts sit on either side of the short-string limit; only above
        // it is the heap buffer expected to pass unchanged to the new string.
        if (text.size() > 15) {
            EXPECT_EQ(pBuffer, moved.data()) << text.size();
        }
        source = "reused";  // a moved-from string takes a new value
        EXPECT_EQ("reused", source);

        VxString assigned("old text that is long enough to live on the heap");
        // Move assignment must replace an existing long text with the source's text.
        assigned = std::move(moved);
        EXPECT_EQ(text, assigned);

        // Moved into itself, the string keeps its text (a copy once served here).
        VxString& alias = assigned;
        assigned = std::move(alias);
        EXPECT_EQ(text, assigned) << "self-move of " << text.size() << " bytes";

        std::string base(text);
        const char* pBase = base.data();
        // The heap buffer of a long std::string is taken over and not copied, as the pointer check
        // shows.
        VxString fromBase(std::move(base));
        EXPECT_EQ(text, fromBase);
        if (text.size() > 15) {
            EXPECT_EQ(pBase, fromBase.data());
        }
        std::string base2(text);
        VxString assignedFromBase;
        assignedFromBase = std::move(base2);
        EXPECT_EQ(text, assignedFromBase);
    }
    // A NULL text is still the empty string, constructed or assigned.
    EXPECT_EQ("", VxString((const char*)nullptr));
    VxString s("x");
    // Assigning a null pointer empties the string instead of keeping "x".
    s = (const char*)nullptr;
    EXPECT_EQ("", s);
}

TEST(StringT, GrowingVectorsMoveTheirStrings) {
    std::vector<VxString> strings;
    std::vector<std::pair<VxString, VxString>> pairs;
    std::vector<const char*> buffers;
    for (int i = 0; i < 100; ++i) {
        VxString text;
        // Even values of i get the long prefix and so a heap text; odd ones are just the number
        // and stay short.
        text.Format("%s%d", i % 2 ? "" : "a text long enough for the heap, number ", i);
        strings.push_back(text);
        pairs.emplace_back(text, VxString(i));
        // Takes the buffer address right after insertion; later reallocations of the vector must
        // keep that same address.
        buffers.push_back(strings.back().data());
    }
    for (int i = 0; i < 100; ++i) {
        VxString text;
        text.Format("%s%d", i % 2 ? "" : "a text long enough for the heap, number ", i);
        EXPECT_EQ(text, strings[i]);
        EXPECT_EQ(text, pairs[i].first);
        EXPECT_EQ(VxString(i), pairs[i].second);
        // Every growth moved the heap texts instead of copying them.
        if (text.size() > 15) {
            EXPECT_EQ(buffers[i], strings[i].data()) << i;
        }
    }
}

// The left and right flags choose which ends to trim; space, tab and carriage return are removed
// but a line feed is not, so the first case keeps its right end.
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

    // Only ASCII letters are lowered; the last byte, outside the ASCII range, stays as it is.
    VxString mixed("AbC-z\xC4");
    mixed.toLower();
    EXPECT_EQ("abc-z\xC4", mixed);

    struct ReplaceCase {
        const char* in;
        const char* from;
        const char* to;
        const char* out;
    };
    // The inserted text is not searched again, so "a" to "aa" gives "aabaa" and does not grow
    // without end; an empty pattern changes nothing, and an empty replacement deletes every match.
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

// With keepEmpty false, empty pieces are dropped; with it true, they are kept, including one after
// a trailing delimiter. A max of 2 ends after two pieces and leaves the rest unsplit ("k", "v:w"),
// while the cases with max 0 and max 1 both split everywhere.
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
        // Starts with a stale element that Split must clear before it adds the pieces.
        std::vector<VxString> out{"stale"};
        EXPECT_TRUE(CStrUtil::Split(c.src, out, c.delims, c.keepEmpty, c.max));
        EXPECT_EQ(c.out, Pieces(out.begin(), out.end())) << "split of [" << c.src << "] max " << c.max;
    }
    std::vector<VxString> kept{"x", "y"};
    // An empty source returns true but leaves the vector untouched, unlike the non-empty cases
    // above, which clear it.
    EXPECT_TRUE(CStrUtil::Split("", kept, ",", true, 0));
    EXPECT_EQ(2u, kept.size());
}
