// The scene-file writer against the literal byte examples of the format.
#include <gtest/gtest.h>

#include <functional>

#include "ccb/CCBFileWriter.h"

using rztest::CCBBitWriter;
using rztest::CCBFileWriter;
using Bytes = std::vector<uint8_t>;

// Each case runs on a fresh writer, so the expected bytes hold one integer alone. Unsigned n is
// coded as v = n + 1: one zero bit for each bit of v below its top bit, then v from its top bit
// down, each bit filling a byte from its least significant bit. For unsigned 5, v = 6 = 0b110
// gives the bits 0,0,1,1,0, which form 0x0C. Signed values 0, -1, 1 and -2 map to unsigned 0, 1, 2
// and 3, so each signed row shares the bytes of the unsigned row above it.
TEST(CCBFileWriter, IntegerCodes) {
    struct Case {
        bool bSigned;
        int32_t value;
        Bytes bytes;
    } cases[] = {
        {false, 0, {0x01}},
        {true, 0, {0x01}},
        {false, 1, {0x02}},
        {true, -1, {0x02}},
        {false, 2, {0x06}},
        {true, 1, {0x06}},
        {false, 3, {0x04}},
        {true, -2, {0x04}},
        {false, 5, {0x0C}},
        // 2^8 = 256: eight zeros fill the first byte, then the one bit and eight more.
        {false, 255, {0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CCBBitWriter w;
        if (c.bSigned) w.writeSInt(c.value);
        else w.writeUInt(uint32_t(c.value));
        // The failure message names the signedness and the value, so a failing row can be found in
        // the table.
        EXPECT_EQ(w.bytes(), c.bytes) << (c.bSigned ? "signed " : "unsigned ") << c.value;
    }
}

// Each integer code is padded with zero bits to a whole byte. Two unsigned zeros therefore take
// one byte each, and the raw byte that follows starts on its own byte.
TEST(CCBFileWriter, IntegersNeverShareAByte) {
    CCBBitWriter w;
    w.writeUInt(0);
    w.writeUInt(0);
    w.writeByte(0xAA);
    EXPECT_EQ(w.bytes(), (Bytes{0x01, 0x01, 0xAA}));
}

// The values 0, 1, -1 and 0.5 have one-byte codes 0 to 3. The value 2.0 takes type 4 followed by
// the signed code of 2. The value 0.25 takes type 5 followed by the four bytes of the float, low
// byte first.
TEST(CCBFileWriter, Floats) {
    struct Case {
        float value;
        Bytes bytes;
    } cases[] = {
        {0.0f, {0}},
        {1.0f, {1}},
        {-1.0f, {2}},
        {0.5f, {3}},
        {2.0f, {4, 0x14}},  // signed 2: v = 5 = 0b101 -> bits 0,0,1,0,1
        {0.25f, {5, 0x00, 0x00, 0x80, 0x3E}},
    };
    for (const Case& c : cases) {
        CCBBitWriter w;
        w.writeFloat(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
    }
    // writeRawFloat skips the short codes. Even 1.0, which writeFloat writes as the single byte 1,
    // comes out as type 5 and four bytes.
    CCBBitWriter raw;
    raw.writeRawFloat(1.0f);
    EXPECT_EQ(raw.bytes(), (Bytes{5, 0x00, 0x00, 0x80, 0x3F}));
}

// finish() returns the header, then the string table, then the body. str hands out indices in
// first-seen order and returns the existing index for a repeat, so "ab" is 0 both times. Each
// table entry is two length bytes, high byte first, followed by the characters.
TEST(CCBFileWriter, HeaderAndStringCache) {
    CCBFileWriter w(true);
    EXPECT_EQ(w.str("ab"), 0u);
    EXPECT_EQ(w.str("c"), 1u);
    EXPECT_EQ(w.str("ab"), 0u);
    w.writeCachedString("c");
    const Bytes expected{0x69, 0x62, 0x63, 0x63, 0x0C, 0x01,              // magic, version 5, script-controlled
                         0x06,                                            // two strings
                         0x00, 0x02, 'a',  'b',  0x00, 0x01, 'c', 0x02};  // cached string 1
    EXPECT_EQ(w.finish(), expected);
}

TEST(CCBFileWriter, PropertyValues) {
    // A default writer's bytes() is the body alone, with no header. The string cache spans all
    // calls, so "position" takes index 0 and "onTap" later gets index 1.
    CCBFileWriter w;
    w.writePropertyHead(0, "position");  // type 0, cached string 0, platform 0
    w.writePosition(10, 0.5f, 1);        // 4 +10, 3, unsigned 1
    w.writeScaleLock(1, -1, 0);          // 1, 2, unsigned 0
    w.writeColor3(1, 2, 3);
    w.writeBlockCCControl("onTap", 2, 32);  // cached string 1, unsigned 2, unsigned 32
    // Signed 10: v = 21 = 0b10101, least significant bit first 0,0,0,0,1,0,1,0 | 1.
    const Bytes expected{0x01, 0x01, 0x00, 4, 0x50, 0x01, 3, 0x02, 1, 2, 0x01, 1, 2, 3, 0x02, 0x06,
                         // unsigned 32: v = 33 = 0b100001 -> bits 0,0,0,0,0,1,0,0 | 0,0,1 -> 0x20, 0x04
                         0x20, 0x04};
    EXPECT_EQ(w.bytes(), expected);
}

// The value of every property type, as the format lays out its fields.
TEST(CCBFileWriter, EveryPropertyTypeValue) {
    // Each case writes with a fresh writer, so its first cached string is index 0 (0x01) and a
    // second one is index 1 (0x02). Several types share one writer call; for example, Degrees and
    // Float both use writeFloat.
    struct Case {
        const char* type;
        std::function<void(CCBFileWriter&)> write;
        Bytes bytes;
    } cases[] = {
        {"Position", [](CCBFileWriter& w) { w.writePosition(1, -1, 2); }, {1, 2, 0x06}},
        {"Size", [](CCBFileWriter& w) { w.writeSize(0.5f, 0, 5); }, {3, 0, 0x0C}},
        {"Point", [](CCBFileWriter& w) { w.writePoint(1, 0.5f); }, {1, 3}},
        {"PointLock", [](CCBFileWriter& w) { w.writePoint(-1, 1); }, {2, 1}},
        {"ScaleLock", [](CCBFileWriter& w) { w.writeScaleLock(1, 1, 1); }, {1, 1, 0x02}},
        {"Degrees", [](CCBFileWriter& w) { w.writeFloat(0.25f); }, {5, 0x00, 0x00, 0x80, 0x3E}},
        {"Integer", [](CCBFileWriter& w) { w.writeInteger(-2); }, {0x04}},
        {"Float", [](CCBFileWriter& w) { w.writeFloat(2); }, {4, 0x14}},
        {"FloatVar", [](CCBFileWriter& w) { w.writeFloatVar(1, 0.5f); }, {1, 3}},
        {"Bool", [](CCBFileWriter& w) { w.writeBool(true); }, {1}},
        {"SpriteFrame", [](CCBFileWriter& w) { w.writeSpriteFrame("sheet.plist", "a.png"); }, {0x01, 0x02}},
        {"Texture", [](CCBFileWriter& w) { w.writeCachedString("t.png"); }, {0x01}},
        {"Byte", [](CCBFileWriter& w) { w.writeByte(200); }, {200}},
        {"Color3", [](CCBFileWriter& w) { w.writeColor3(1, 2, 3); }, {1, 2, 3}},
        {"Color4FVar",
         [](CCBFileWriter& w) {
             // The call writes two colours of four floats each. The values 1, 0.5, 0 and -1 take
             // the one-byte codes 1, 3, 0 and 2, and the second colour is 0, 0, 0, 1.
             w.writeColor4FVar({1, 0.5f, 0, -1}, {0, 0, 0, 1});
         },
         {1, 3, 0, 2, 0, 0, 0, 1}},
        {"Flip", [](CCBFileWriter& w) { w.writeFlip(true, false); }, {1, 0}},
        // GL_ONE, GL_ONE_MINUS_SRC_ALPHA (771: v = 772 = 2^9 + 260, nine zeros, a one, 100000100).
        {"BlendFunc", [](CCBFileWriter& w) { w.writeBlendFunc(1, 771); }, {0x02, 0x00, 0x06, 0x01}},
        {"FntFile", [](CCBFileWriter& w) { w.writeCachedString("a.fnt"); }, {0x01}},
        {"Text", [](CCBFileWriter& w) { w.writeCachedString("Hi"); }, {0x01}},
        {"FontTTF", [](CCBFileWriter& w) { w.writeCachedString("Arial"); }, {0x01}},
        {"IntegerLabeled", [](CCBFileWriter& w) { w.writeInteger(1); }, {0x06}},
        {"Block", [](CCBFileWriter& w) { w.writeBlock("onTap", 1); }, {0x01, 0x02}},
        {"Animation", [](CCBFileWriter& w) { w.writeAnimation("a.plist", "walk"); }, {0x01, 0x02}},
        {"CCBFile", [](CCBFileWriter& w) { w.writeCachedString("sub.ccb"); }, {0x01}},
        {"String", [](CCBFileWriter& w) { w.writeCachedString("gold"); }, {0x01}},
        {"BlockCCControl", [](CCBFileWriter& w) { w.writeBlockCCControl("onTap", 2, 32); }, {0x01, 0x06, 0x20, 0x04}},
        {"FloatScale", [](CCBFileWriter& w) { w.writeFloatScale(0.5f, 1); }, {3, 0x02}},
        {"FloatXY", [](CCBFileWriter& w) { w.writePoint(2, -1); }, {4, 0x14, 2}},
    };
    // Adding a property type means adding its case and raising this count.
    static_assert(sizeof cases / sizeof cases[0] == 28, "one case per property type");
    for (const Case& c : cases) {
        CCBFileWriter w;
        c.write(w);
        EXPECT_EQ(w.bytes(), c.bytes) << c.type;
    }
}
