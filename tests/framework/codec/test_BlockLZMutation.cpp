// BlockLZ decoding of hostile blocks: lying sizes, bad references, truncation and
// random damage are refused inside the buffers (exact heap buffers, so AddressSanitizer
// sees any stray byte), with a log line, and never loop.
#include <gtest/gtest.h>

#include <cstring>

#include "BlockLZTestData.h"
#include "LogCapture.h"
#include "VxBlockLZ.h"
#include "VxCodec.h"

using namespace Vx::BlockLZ;
using rztest::CompressOne;
using Bytes = std::vector<uint8_t>;

namespace {

// Decodes into an output of exactly the claimed size (capped); returns the result.
uint32_t DecodeExact(const Bytes& block, size_t uCap = 1 << 20) {
    // One decoder state is reused by every call, so each case also decodes after whatever the
    // previous hostile block left behind.
    static DECOMPRESS_STATE s_state;
    Bytes in(block);  // exact-size heap copy
    // A block shorter than the long header gets an empty output instead of having its sizes read,
    // so a cut at 0, 1 or 2 bytes never reads past the copy.
    const uint32_t claimed = in.size() >= BLOCK_LONG_HEADER ? BlockDecompressedSize(in.data()) : 0;
    // The cap keeps a forged size, such as four 0xFF bytes, from allocating up to 4 GB; the
    // decoder then gets a buffer shorter than the claim and has to refuse rather than write past
    // it.
    Bytes out(std::min<size_t>(claimed, uCap));
    return DecompressBlock(in.data(), in.size(), out.data(), out.size(), &s_state);
}

// True when any captured message contains the text as a substring.
bool Logged(const rztest::LogCapture& log, const std::string& part) {
    for (const std::string& m : log.Messages()) {
        if (m.find(part) != std::string::npos) return true;
    }
    return false;
}

// A short-header compressed block around a data part, sizes filled in.
Bytes Block(uint8_t n, const Bytes& data) {
    // Byte 1 is the whole block size, header included, and byte 2 the decoded size; both stay
    // exact only while the data is under 253 bytes.
    Bytes b = {0x45, (uint8_t)(3 + data.size()), n};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(BlockLZHostile, MalformedBlocksAreRefusedWithALogLine) {
    const Bytes good = CompressOne("abcabcabcabcabcabcab");  // 3 literals, a reference, 4 literals
    // Each copy of the 16-byte block changes one header byte: the flags, the block size (2 is
    // under the 3-byte header, 40 is more than the 16 bytes given) or the decoded size.
    Bytes badFlags = good;
    badFlags[0] = 0x55;
    Bytes sizeBelowHeader = good;
    sizeBelowHeader[1] = 2;
    Bytes sizeAboveInput = good;
    sizeAboveInput[1] = 40;
    Bytes refPastOutput = good;
    // 3 literals plus the 13-byte reference need 16 output bytes.
    refPastOutput[2] = 14;  // the 13-byte reference at 3 no longer fits
    // The control word's top bit 0x80 leaves 31 item bits, all zero for literals, so after 31 'a'
    // a new 4-byte word is due.
    Bytes thirtyOneLiterals = {0, 0, 0, 0x80};  // then two bytes where a control word belongs
    thirtyOneLiterals.insert(thirtyOneLiterals.end(), 31, 'a');
    thirtyOneLiterals.insert(thirtyOneLiterals.end(), 2, 0);
    // A stored block (0x44) that claims 30 decoded bytes but carries 9 after its header.
    Bytes storedTooShort = {0x44, 12, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Hand-built cases: 0x1234 is a reference to hash 0x123 of length 6 with nothing hashed yet;
    // 0x0213 after one literal refers to hash 0x021 before any position is hashed; 0x7770 has a
    // zero length nibble, so the next byte, 2, is the length.
    struct Case { const char* name; Bytes block; const char* log; } cases[] = {
        {"flags", badFlags, "are not level 1"},
        {"size below header", sizeBelowHeader, "do not fit"},
        {"size above input", sizeAboveInput, "do not fit"},
        {"zero output", Block(0, {0, 0, 0, 0x80, 1, 0, 0, 0, 0}), "do not fit"},
        {"reference past output", refPastOutput, "reference past the output"},
        {"unset position", Block(20, {0x01, 0, 0, 0x80, 0x34, 0x12, 0, 0, 0}), "unset position"},
        {"reference before any hashed position", Block(20, {0x02, 0, 0, 0x80, 'a', 0x13, 0x02, 0, 0}), "unset position"},
        {"length byte below 3", Block(30, {0x08, 0, 0, 0x80, 'a', 'b', 'c', 0x70, 0x77, 2, 0, 0}),
         "length below 3"},
        {"literals past block", Block(40, {0, 0, 0, 0x80, 'a', 'b', 'c', 'd', 'e'}), "literal past the block"},
        {"control word past block", Block(40, thirtyOneLiterals), "control word past the block"},
        {"stored too short", storedTooShort, "stored data shorter"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so the expected line must come from this decode; on failure
        // the last message is printed.
        rztest::LogCapture log;
        EXPECT_EQ(DecodeExact(c.block), 0u) << c.name;
        EXPECT_TRUE(Logged(log, c.log)) << c.name << ": " << (log.Messages().empty() ? "" : log.Messages().back());
    }
}

TEST(BlockLZHostile, EveryTruncationAndByteChangeStaysInBounds) {
    rztest::LogCapture log;
    const std::vector<std::string> inputs = {
        "x", "abcabcabcabcabcabcab", std::string(1000, 'a'), rztest::TextBytes(700, 4),
        rztest::RandomBytes(300, 2), rztest::TextBytes(100, 5)};
    for (const std::string& in : inputs) {
        const Bytes block = CompressOne(in);
        ASSERT_EQ(DecodeExact(block), in.size());
        // Every proper prefix, from no bytes to all but the last, must be refused.
        for (size_t len = 0; len < block.size(); ++len) {
            Bytes cut(block.begin(), block.begin() + len);
            EXPECT_EQ(DecodeExact(cut), 0u) << in.size() << " cut at " << len;
        }
        for (size_t i = 0; i < block.size(); ++i) {
            // Five values per byte position; a change may still decode, but then only to the full
            // claimed size, never a partial count.
            for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes bad = block;
                bad[i] = v;
                const uint32_t n = DecodeExact(bad);
                EXPECT_TRUE(n == 0 || n == BlockDecompressedSize(bad.data())) << i;
            }
        }
    }
}

TEST(BlockLZHostile, RandomDamageStaysInBounds) {
    rztest::LogCapture log;
    const Bytes block = CompressOne(rztest::TextBytes(3000, 6));
    uint32_t x = 77;
    // A fixed linear congruential generator makes every run damage the same bytes, 1 to 4 per
    // round.
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = block;
        for (int k = 0; k < 1 + round % 4; ++k) {
            x = x * 1664525u + 1013904223u;
            // Bits 8 and up pick the position and the top byte the value.
            bad[(x >> 8) % bad.size()] = (uint8_t)(x >> 24);
        }
        const uint32_t n = DecodeExact(bad);
        ASSERT_TRUE(n == 0 || n == BlockDecompressedSize(bad.data())) << round;
    }
}

TEST(BlockLZHostile, StreamKeepsTheBlocksBeforeAFault) {
    rztest::LogCapture log;
    const std::string first = rztest::TextBytes(500, 1), second = rztest::TextBytes(300, 2);
    const StringT<char> a = Vx::BlockLZ::Deflate(first), b = Vx::BlockLZ::Deflate(second);

    StringT<char> huge = b;  // claims 4 GB from a few hundred bytes
    // Bytes 5 to 8 are the decoded size in a long header, bytes 1 to 4 the block size.
    huge[5] = huge[6] = huge[7] = huge[8] = (char)0xFF;
    StringT<char> zeroSize = b;  // a block size of 0 must not stall the walk
    zeroSize[1] = zeroSize[2] = zeroSize[3] = zeroSize[4] = 0;
    StringT<char> damaged = b;
    damaged[20] ^= 0x40;

    struct Case { const char* name; StringT<char> tail; bool ok; const char* log; } cases[] = {
        {"truncated", b.substr(0, b.size() - 1), false, "ASSERT(pos <= str.size())"},
        {"huge size", huge, false, "refused"},
        {"zero size", zeroSize, false, "less than its header"},
        {"nine stray bytes", StringT<char>("123456789"), true, ""},
    };
    for (const Case& c : cases) {
        rztest::LogCapture caseLog;
        // Starts as the opposite of the expectation, so the check proves Inflate set it.
        bool ok = !c.ok;
        // Whatever follows, the text of the first block is kept; nine bytes that are no block are
        // dropped with ok still true.
        EXPECT_EQ(Vx::BlockLZ::Inflate(a + c.tail, &ok), first) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        if (*c.log) {
            EXPECT_TRUE(Logged(caseLog, c.log)) << c.name;
        }
    }
    bool ok = true;
    const StringT<char> out = Vx::BlockLZ::Inflate(a + damaged, &ok);
    // A flipped bit may or may not be caught, so either result passes, but nothing else does.
    EXPECT_TRUE(out == first || out == first + second) << "damage inside a block";
}

TEST(BlockLZHostile, DecodedSizeCeiling) {
    rztest::LogCapture log;
    const std::string in = rztest::TextBytes(5000, 3);
    const StringT<char> packed = Vx::BlockLZ::Deflate(in);
    Vx::SetMaxDecodedSize(4000);
    bool ok = true;
    // Unlike zlib, a size over the ceiling gives no prefix: the result is empty.
    EXPECT_TRUE(Vx::BlockLZ::Inflate(packed, &ok).empty());
    EXPECT_FALSE(ok);
    // Sets the ceiling back to 256 MB so later tests are not limited by it.
    Vx::SetMaxDecodedSize(size_t(256) << 20);
    EXPECT_EQ(Vx::BlockLZ::Inflate(packed, &ok), in);
    EXPECT_TRUE(ok);
}
