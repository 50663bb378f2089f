// Little-endian reads and writes: byte order, every width, unaligned addresses.
#include <gtest/gtest.h>

#include "VxEndian.h"

TEST(VxEndian, ReadsAndWritesLeastSignificantByteFirstAtAnyAddress) {
    const unsigned char bytes[] = {0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    EXPECT_EQ(0x0201u, VxReadLE16(bytes + 1));
    EXPECT_EQ(0x04030201u, VxReadLE32(bytes + 1));
    EXPECT_EQ(0x8807060504030201ull, VxReadLE64(bytes + 1));

    unsigned char out[9] = {0};
    VxWriteLE16(out + 1, 0xA1B2);
    EXPECT_EQ(0xB2, out[1]);
    EXPECT_EQ(0xA1, out[2]);
    VxWriteLE32(out + 1, 0x04030201u);
    VxWriteLE64(out + 1, VxReadLE64(bytes + 1));
    EXPECT_EQ(0, memcmp(out + 1, bytes + 1, 8));
    EXPECT_EQ(0, out[0]);  // nothing written before the address
}
