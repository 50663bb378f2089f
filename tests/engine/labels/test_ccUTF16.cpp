// UTF-8 to 16-bit units: lengths by lead byte, bad and cut-off sequences, limits,
// white space and trimming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/ccUTF16.h"

using namespace e2d;

namespace {

typedef std::vector<unsigned short> Units;

TEST(UTF16, ConversionCases) {
    struct Case {
        std::string text;
        int limit;
        Units units;
        int length;
    } cases[] = {
        {"Ab", -1, {0x41, 0x62}, 2},
        {"\xC3\xA9", -1, {0xE9}, 1},
        {"\xE4\xB8\xAD", -1, {0x4E2D}, 1},
        {"\xF0\x9F\x98\x80", -1, {0xF600}, 1},  // low 16 bits of U+1F600
        {"\x80"
         "A",
         -1,
         {0xFFFF, 0x41},
         2},  // stray continuation byte
        {"\xC3"
         "A",
         -1,
         {0xFFFF},
         1},                                   // missing continuation: the lead's length is skipped
        {"A\xE4\xB8", -1, {0x41, 0xFFFF}, 2},  // cut off by the end
        {"\xFF"
         "A",
         -1,
         {0xFFFF, 0x41},
         2},
        {"AB\xC3\xA9", 3, {0x41, 0x42, 0xFFFF}, 2},  // the limit cuts the last character
        {"ABC", 0, {}, 0},
        // Longer runs of ASCII around multi-byte characters, bad bytes and limits.
        {"ABCDEFGHIJ\xC3\xA9K", -1, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 0xE9, 'K'}, 12},
        {"ABC\xE4\xB8\xAD"
         "DEFGHIJKL",
         -1,
         {'A', 'B', 'C', 0x4E2D, 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'},
         13},
        {"ABCDEFGH\xE4\xB8", -1, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xFFFF}, 9},
        {"ABCDEFG\x80"
         "ABCDEFGH",
         -1,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 0xFFFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
         16},
        {"ABCDEFGHIJKL", 9, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, 9},
        {"", -1, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.units, utf8ToUtf16Vector(c.text.c_str(), c.limit)) << c.text;
        EXPECT_EQ(c.length, utf8Length(c.text.c_str(), c.limit)) << c.text;
        int count = -1;
        unsigned short* p = utf8ToUtf16(c.text.c_str(), c.limit, &count);
        EXPECT_EQ(static_cast<int>(c.units.size()), count);
        EXPECT_EQ(count, utf16Length(p));
        delete[] p;
    }
    EXPECT_EQ(0, utf8Length(nullptr));
}

TEST(UTF16, SpacesAndTrimming) {
    for (unsigned short u : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(isUnicodeSpace(u)) << u;
    }
    for (unsigned short u : {0x08, 0x41, 0x200B, 0xFFFF}) EXPECT_FALSE(isUnicodeSpace(u)) << u;
    Units v = {0x41, 0x20, 0x0A, 0x20};
    trimTrailingSpaces(v);
    EXPECT_EQ(Units({0x41}), v);
    Units none = {0x20, 0x20};
    EXPECT_EQ(-1, findLastNotChar(none, 0x20));
    EXPECT_EQ(0, findLastNotChar(Units{0x41, 0x20}, 0x20));
    unsigned short* copy = utf16Copy(nullptr);
    EXPECT_EQ(0, utf16Length(copy));
    delete[] copy;
}

}  // namespace
