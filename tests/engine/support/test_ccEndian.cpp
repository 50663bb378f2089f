// Byte-order reads: both orders, every width, unaligned addresses, big-endian
// numbers of any width.
#include <gtest/gtest.h>

#include "support/ccEndian.h"

using namespace e2d;

TEST(ccEndian, ReadsEachOrderAndWidthAtAnyAddress) {
    const unsigned char bytes[] = {0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    const unsigned char* p = bytes + 1;  // odd address
    EXPECT_EQ(0x0201u, ccReadLE16(p));
    EXPECT_EQ(0x04030201u, ccReadLE32(p));
    EXPECT_EQ(0x8807060504030201ull, ccReadLE64(p));
    EXPECT_EQ(0x0102u, ccReadBE16(p));
    EXPECT_EQ(0x01020304u, ccReadBE32(p));
    EXPECT_EQ(0x0102030405060788ull, ccReadBE64(p));
}

TEST(ccEndian, BigEndianNumbersOfAnyWidth) {
    const unsigned char bytes[] = {0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8};
    const struct {
        unsigned nBytes;
        uint64_t uValue;
    } cases[] = {
        {0, 0},
        {1, 0x81},
        {2, 0x8102},
        {3, 0x810203},  // a width with no fixed-size read
        {4, 0x81020304},
        {7, 0x81020304050607ull},
        {8, 0x81020304050607F8ull},
    };
    for (const auto& c : cases) EXPECT_EQ(c.uValue, ccReadBE(bytes, c.nBytes)) << c.nBytes;
}
