// BlockLZ blocks: the exact bytes the format fixes, and round trips of many shapes.
#include <gtest/gtest.h>

#include <cstring>

#include "BlockLZTestData.h"
#include "FrameworkTestEnv.h"
#include "VxBlockLZ.h"
#include "VxCodec.h"

using namespace Vx::BlockLZ;
using rztest::CompressOne;
using Bytes = std::vector<uint8_t>;

namespace {

std::string Decompress(const Bytes& block) {
    static DECOMPRESS_STATE s_state;
    if (block.size() < BLOCK_LONG_HEADER) return "<short>";
    std::vector<uint8_t> out(BlockDecompressedSize(block.data()));
    const uint32_t n = DecompressBlock(block.data(), block.size(), out.data(), out.size(), &s_state);
    if (n != out.size()) return "<refused>";
    return std::string(out.begin(), out.end());
}

// n distinct byte values 1, 2, 3, ...: no three-byte sequence repeats.
std::string Distinct(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (char)(i + 1);
    return s;
}

}  // namespace

TEST(BlockLZ, OneByteIsATwelveByteBlock) {
    const Bytes expected = {0x45, 12, 1, 0x00, 0x00, 0x00, 0x80, 'x', 0, 0, 0, 0};
    EXPECT_EQ(CompressOne("x"), expected);
    EXPECT_EQ(Decompress(expected), "x");
}

TEST(BlockLZ, ShortInputIsAllLiterals) {
    const std::string in = "abcabcabca";  // repeats, but below 11 bytes nothing is matched
    Bytes expected = {0x45, 17, 10, 0x00, 0x00, 0x00, 0x80};
    expected.insert(expected.end(), in.begin(), in.end());
    EXPECT_EQ(CompressOne(in), expected);
}

TEST(BlockLZ, RepeatAtDistanceThreeIsOneReference) {
    // Three literals, one reference of length 13 (limited by n - p - 4), four literals.
    // Hash of "abc": f = 0x636261, (f ^ f >> 12) & 0xFFF = 0x457; v = 0x457 << 4 | (13 - 2).
    const std::string in = "abcabcabcabcabcabcab";
    const Bytes expected = {0x45, 16, 20, 0x08, 0x00, 0x00, 0x80, 'a', 'b', 'c', 0x7B, 0x45, 'b', 'c', 'a', 'b'};
    EXPECT_EQ(CompressOne(in), expected);
    EXPECT_EQ(Decompress(expected), in);
}

TEST(BlockLZ, HeaderSwitchesAt216) {
    struct Case {
        size_t n;
        uint8_t flagLong;
        uint32_t header;
    } cases[] = {
        {215, 0, 3},
        {216, 2, 9},
    };
    for (const Case& c : cases) {
        const std::string in = rztest::TextBytes(c.n, 7);
        const Bytes block = CompressOne(in);
        ASSERT_GE(block.size(), c.header + BLOCK_MIN_DATA) << c.n;
        EXPECT_EQ(block[0] & 2, c.flagLong) << c.n;
        EXPECT_EQ(BlockHeaderSize(block.data()), c.header) << c.n;
        EXPECT_EQ(BlockCompressedSize(block.data()), block.size()) << c.n;
        EXPECT_EQ(BlockDecompressedSize(block.data()), c.n) << c.n;
        EXPECT_EQ(Decompress(block), in) << c.n;
    }
}

TEST(BlockLZ, RunOfThousandBytes) {
    // 4 literals, references of 255, 255, 255 and 227 (first at distance 1, then 255,
    // as only match starts enter the table), 4 final literals. Hash of "aaa" is 0x777.
    const std::string in(1000, 'a');
    Bytes expected = {0x47, 33, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xF0, 0x00, 0x00, 0x80, 'a', 'a', 'a', 'a'};
    for (int len : {255, 255, 255, 227}) {
        expected.push_back(0x70);
        expected.push_back(0x77);
        expected.push_back((uint8_t)len);
    }
    expected.insert(expected.end(), 4, 'a');
    EXPECT_EQ(CompressOne(in), expected);
    EXPECT_EQ(Decompress(expected), in);
}

TEST(BlockLZ, RandomDataIsStored) {
    const std::string in = rztest::RandomBytes(4000, 99);
    const Bytes block = CompressOne(in);
    ASSERT_EQ(block.size(), in.size() + 9);
    EXPECT_EQ(block[0], 0x46);
    EXPECT_EQ(BlockCompressedSize(block.data()), in.size() + 9);
    EXPECT_EQ(std::string(block.begin() + 9, block.end()), in);
    EXPECT_EQ(Decompress(block), in);
}

TEST(BlockLZ, StoredBlockTestCountsTheClosingControlWordAndHalvesDown) {
    // The test runs after 31 items, when p > n / 2 and the data written so far, the
    // control word being closed included, is longer than p - p / 32.
    // 31 literals: 35 bytes against 31 at p = 31; stored for n = 61 (31 > 30), not 62.
    EXPECT_EQ(CompressOne(Distinct(61))[0], 0x44);
    const Bytes literal62 = CompressOne(Distinct(62));
    EXPECT_EQ(literal62[0], 0x45);
    EXPECT_EQ(literal62.size(), 3u + 4 + 31 + 4 + 31);
    // 10 literals, a 6-byte reference, 20 literals: p = 36, written 36 > 35 (stored),
    // while without the control word it would be 32 (not stored).
    std::string in = Distinct(10) + Distinct(6);
    for (int i = 0; i < 44; ++i) in += (char)(100 + i);
    ASSERT_EQ(in.size(), 60u);
    const Bytes block = CompressOne(in);
    EXPECT_EQ(block[0], 0x44);
    EXPECT_EQ(block.size(), 63u);
    EXPECT_EQ(Decompress(block), in);
    // 10 literals, a 7-byte reference, 20 literals: p = 37 and 36 bytes written, while
    // 37 - 37 / 32 is 36 in whole numbers: not longer, so the block stays compressed.
    std::string whole = Distinct(10) + Distinct(7);
    for (int i = 0; i < 43; ++i) whole += (char)(100 + i);
    const Bytes kept = CompressOne(whole);
    EXPECT_EQ(kept[0], 0x45);
    EXPECT_EQ(kept.size(), 3u + 4 + 10 + 2 + 20 + 4 + 23);
    EXPECT_EQ(Decompress(kept), whole);
}

TEST(BlockLZ, EmptyEntryIsNotAValueAtPositionZero) {
    // The first zero triple at p = 8 finds an entry never stored: a literal, not a
    // reference to position 0.
    const std::string in = std::string("abcdefgh") + std::string(12, '\0');
    Bytes expected = {0x45, 27, 20, 0x00, 0x00, 0x00, 0x80};
    expected.insert(expected.end(), in.begin(), in.end());
    EXPECT_EQ(CompressOne(in), expected);
    EXPECT_EQ(Decompress(expected), in);
}

TEST(BlockLZ, RejectsEmptyAndOversizedInput) {
    COMPRESS_STATE state;
    uint8_t out[BLOCK_OUT_MARGIN + 1] = {0xAA};
    EXPECT_EQ(CompressBlock("x", 0, out, &state), 0u);
    EXPECT_EQ(CompressBlock("x", BLOCK_MAX_INPUT + 1, out, &state), 0u);
    EXPECT_EQ(out[0], 0xAA);
}

TEST(BlockLZ, RoundTripsManyShapes) {
    std::vector<std::string> inputs;
    for (size_t n = 1; n <= 80; ++n) inputs.push_back(rztest::TextBytes(n, (uint32_t)n));
    for (size_t n : {11u, 12u, 31u, 32u, 62u, 63u, 215u, 216u, 4095u, 65536u}) {
        inputs.push_back(std::string(n, '\0'));
        inputs.push_back(rztest::TextBytes(n, 3));
        inputs.push_back(rztest::RandomBytes(n, 5));
    }
    for (size_t period = 1; period <= 9; ++period) {
        std::string s;
        for (size_t i = 0; i < 3000; ++i) s += (char)('a' + i % period);
        inputs.push_back(s);
    }
    // Compressible first half, random second half, and the reverse.
    inputs.push_back(rztest::TextBytes(20000, 8) + rztest::RandomBytes(20000, 9));
    inputs.push_back(rztest::RandomBytes(20000, 10) + rztest::TextBytes(20000, 11));
    inputs.push_back(rztest::TextBytes(BLOCK_PIECE_SIZE, 12));
    for (const std::string& in : inputs) {
        const Bytes block = CompressOne(in);
        ASSERT_LE(block.size(), in.size() + BLOCK_OUT_MARGIN);
        ASSERT_EQ(Decompress(block), in) << "size " << in.size();
    }
}

TEST(BlockLZString, SixHundredThousandBytesAreThreeBlocks) {
    rztest::EnsureFramework();
    const std::string in = rztest::TextBytes(600000, 21);
    const StringT<char> out = Vx::BlockLZ::Deflate(in);
    std::vector<uint32_t> sizes;
    for (size_t pos = 0; pos < out.size(); pos += BlockCompressedSize(out.data() + pos)) {
        sizes.push_back(BlockDecompressedSize(out.data() + pos));
    }
    EXPECT_EQ(sizes, (std::vector<uint32_t>{262144, 262144, 75712}));
    bool ok = false;
    EXPECT_EQ(Vx::BlockLZ::Inflate(out, &ok), in);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Vx::BlockLZ::Deflate(StringT<char>()).empty());
    EXPECT_TRUE(Vx::BlockLZ::Inflate(StringT<char>()).empty());
}
