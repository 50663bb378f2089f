// The reader's primitives, read from a record's property block by a probe loader:
// a primitive that reads too much or too little leaves the record's child count
// misplaced and the reading fails.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "EngineLogCapture.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBReader.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::CCBFileWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// Selects which primitive a case reads: readInt as unsigned or signed, readFloat, or
// readCachedString.
enum Kind { kUnsigned, kSigned, kFloat, kString };

// A document whose root record's property block is `block`, read by `parse`.
CCNode* readBlock(const Bytes& block, const std::function<void(CCBReader*)>& parse,
                  const std::vector<std::string>& strings = {}) {
    // The document is laid out in this order: cached strings, the document timeline count, the
    // auto-play index, the root node head, its timeline count, the block under test and a zero
    // child count. The root comes back non-null only if the probe's reads stop exactly where the
    // child count begins.
    CCBFileWriter w;
    for (const std::string& s : strings) w.str(s);
    w.writeUInt(0);   // timelines
    w.writeSInt(-1);  // auto-play
    w.writeNodeHead("Probe");
    w.writeUInt(0);  // node timelines
    w.append(block);
    w.writeUInt(0);  // children
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    rztest::ProbeLoader* probe = rztest::ProbeLoader::create();
    // Capturing parse by reference holds because readBytes runs the probe before readBlock
    // returns.
    probe->parse = [&](CCNode*, CCNode*, CCBReader* r) { parse(r); };
    lib->registerCCNodeLoader("Probe", probe);
    return rztest::readBytes(rztest::readerWith(lib), w.finish());
}

}  // namespace

// Read as unsigned and signed, 0x01 gives 0 both ways, 0x02 gives 1 and -1, 0x06 gives 2 and 1,
// and 0x04 gives 3 and -2, so signed results alternate between negative and positive. For floats
// the first byte picks the form: 0 to 3 give 0, 1, -1 and 0.5 with no more bytes, 4 is followed by
// a signed integer, and 5 by four little-endian IEEE bytes, where 0x3F800000 is 1.0.
TEST(CCBReaderPrimitives, OneTable) {
    struct Case {
        Bytes bytes;
        Kind kind;
        double expected;
    } cases[] = {
        {{0x01}, kUnsigned, 0},
        {{0x01}, kSigned, 0},
        {{0x02}, kUnsigned, 1},
        {{0x02}, kSigned, -1},
        {{0x06}, kUnsigned, 2},
        {{0x06}, kSigned, 1},
        {{0x04}, kUnsigned, 3},
        {{0x04}, kSigned, -2},
        {{0x0C}, kUnsigned, 5},
        {{0x00, 0x01, 0x00}, kUnsigned, 255},
        // 32 zeros, the one bit, 32 ones: 2^33 - 1, unsigned keeps the low 32 bits.
        {{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, kUnsigned, double(0xFFFFFFFEu)},
        {{0}, kFloat, 0.0},
        {{1}, kFloat, 1.0},
        {{2}, kFloat, -1.0},
        {{3}, kFloat, 0.5},
        {{4, 0x06}, kFloat, 1.0},
        {{5, 0x00, 0x00, 0x80, 0x3F}, kFloat, 1.0},
        {{9, 0x00, 0x00, 0x20, 0xC1}, kFloat, -10.0},
    };
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        // No case expects this sentinel, so a probe that never runs fails the value check.
        double got = -12345;
        CCNode* root = readBlock(c.bytes, [&](CCBReader* r) {
            // Unsigned results pass through unsigned so that 0xFFFFFFFE stays positive in the
            // double instead of becoming -2.
            if (c.kind == kFloat) got = r->readFloat();
            else if (c.kind == kSigned) got = r->readInt(true);
            else got = unsigned(r->readInt(false));
        });
        // A null root means the read ran over or short of the block and misplaced the child count;
        // the streamed expected value labels the failing case.
        EXPECT_NE(root, nullptr) << "case " << c.expected;
        EXPECT_EQ(got, c.expected);
    }
}

TEST(CCBReaderPrimitives, IntegersNeverShareAByte) {
    rztest::PoolScope pool;
    int a = -1, b = -1;
    unsigned char after = 0;
    EXPECT_NE(readBlock({0x01, 0x02, 0xAA},
                        [&](CCBReader* r) {
                            // Each integer starts on a fresh byte: 0x01 holds only the code for 0,
                            // 0x02 only the code for 1, and readByte then lands on 0xAA.
                            a = r->readInt(false);
                            b = r->readInt(false);
                            after = r->readByte();
                        }),
              nullptr);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(after, 0xAA);
}

TEST(CCBReaderPrimitives, StringCutAtZeroByteCursorPastAll) {
    rztest::PoolScope pool;
    std::string first, second;
    EXPECT_NE(readBlock({0x01, 0x02},
                        [&](CCBReader* r) {
                            // The two bytes give indices 0 and 1 into the cache, in writing order.
                            // The first entry has a zero byte at position 2, so only "ab" comes
                            // back although five bytes were stored.
                            first = r->readCachedString();
                            second = r->readCachedString();
                        },
                        {std::string("ab\0cd", 5), "x"}),
              nullptr);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "x");
}

TEST(CCBReaderPrimitives, BadReadsEndTheWholeReading) {
    struct Case {
        const char* what;
        Bytes bytes;
        Kind kind;
        const char* log;
    } cases[] = {
        {"33 leading zeros",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x03},
         kUnsigned,
         "more than 32 leading zero bits"},
        {"index beyond cache", {0x06}, kString, "string index 2 is beyond the string cache (2 strings)"},
        {"float past end", {5, 0x00, 0x00}, kFloat, "past the end"},
    };
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        // Captures the reader's log output so the test can check which message was printed.
        rztest::StdoutCapture out;
        // The block is the last thing in the file: no child count follows.
        CCBFileWriter w;
        // The cache holds exactly two strings, Probe and y. The string case's index 2, read from
        // 0x06, overruns it, which matches the count in the expected log.
        w.str("Probe");
        w.str("y");
        w.writeUInt(0);
        w.writeSInt(-1);
        w.writeNodeHead("Probe");
        w.writeUInt(0);
        w.append(c.bytes);
        // Integer and string cases still get a child count, so the only error is the primitive's
        // own. The float case stops two bytes into a four-byte value.
        if (c.kind != kFloat) w.writeUInt(0);
        CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
        rztest::ProbeLoader* probe = rztest::ProbeLoader::create();
        probe->parse = [&](CCNode*, CCNode*, CCBReader* r) {
            if (c.kind == kFloat) r->readFloat();
            else if (c.kind == kString) r->readCachedString();
            else r->readInt(false);
            // Reads after a failure give nothing and log nothing more.
            r->readInt(false);
            r->readFloat();
        };
        lib->registerCCNodeLoader("Probe", probe);
        EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), w.finish()), nullptr) << c.what;
        const std::vector<std::string> lines = out.TakeLines();
        // Exactly one logged line shows that the failure is reported once and that the reads after
        // it stay silent.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
    }
}

// Integers are read a word at a time when eight bytes follow and bit by bit near the
// end of the data: both ways give the same values and leave the cursor alike.
TEST(CCBReaderPrimitives, IntegersAlikeWithAndWithoutBytesAfter) {
    // Codes of every width, those of 3, 4, 8, 9, 16 and 17 value bits at the edges of
    // how they are decoded.
    const uint32_t wideValues[] = {3, 6, 7, 8, 14, 15, 16, 17, 510, 511, 65534, 65535, 131070, 131071};
    // These values include ones that need all 32 bits; 0xFFFFFFFF reads back through unsigned as
    // 4294967295.
    const uint32_t unsignedValues[] = {
        0, 1, 2, 254, 255, 4096, (1u << 27) - 2, (1u << 28) + 5, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
    const int32_t signedValues[] = {1,      -1,      2,       -2,         3,          -3,         7,     -7,
                                    8,      -8,      255,     -256,       32767,      -32768,     65535, 65536,
                                    100000, -100000, 1 << 26, -(1 << 27), 0x3FFFFFFF, -0x3FFFFFFF};
    // With no padding the last codes lie within eight bytes of the end. Nine zero bytes after the
    // marker keep every code at least eight bytes from the end.
    for (size_t padding : {size_t(0), size_t(9)}) {
        rztest::CCBBitWriter bits;
        for (uint32_t v : unsignedValues) bits.writeUInt(v);
        for (uint32_t v : wideValues) bits.writeUInt(v);
        for (int32_t v : signedValues) bits.writeSInt(v);
        Bytes block = bits.bytes();
        // The marker follows the last code. Reading it back as 0xAB shows that both ways of
        // decoding leave the cursor on the same byte.
        block.push_back(0xAB);
        block.insert(block.end(), padding, 0x00);
        rztest::PoolScope pool;
        std::vector<long long> got;
        unsigned char marker = 0;
        CCNode* root = readBlock(block, [&](CCBReader* r) {
            for (size_t i = 0; i < std::size(unsignedValues) + std::size(wideValues); ++i)
                got.push_back(unsigned(r->readInt(false)));
            for (size_t i = 0; i < std::size(signedValues); ++i) got.push_back(r->readInt(true));
            marker = r->readByte();
            // Consuming the padding makes the child count follow the block exactly, so the root is
            // built.
            for (size_t i = 0; i < padding; ++i) r->readByte();
        });
        ASSERT_NE(root, nullptr) << "padding " << padding;
        // long long holds the unsigned values up to 0xFFFFFFFF and the negative signed ones in one
        // comparison vector.
        std::vector<long long> expected(std::begin(unsignedValues), std::end(unsignedValues));
        expected.insert(expected.end(), std::begin(wideValues), std::end(wideValues));
        expected.insert(expected.end(), std::begin(signedValues), std::end(signedValues));
        EXPECT_EQ(got, expected) << "padding " << padding;
        EXPECT_EQ(marker, 0xAB) << "padding " << padding;
    }
}
