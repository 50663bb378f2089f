// The struct module: pack, unpack and size over the format letters, byte orders,
// alignment and counts, and the errors hostile formats and short data give.
#include "LuaStateFixture.h"

namespace {

// Fixture for the struct tests; the Lua state and the Eval and Run helpers come from
// rztest::LuaStateFixture, and Eval hands back a Lua result as a std::string.
class LuaStructTest : public rztest::LuaStateFixture {
protected:
    // The bytes of a packed record, in hex.
    std::string Hex(const std::string& packExpr) {
        // Hex writes each byte of the packed string as two lowercase digits, high nibble first, so
        // the byte 0xfe becomes "fe".
        std::string bytes = Eval(packExpr);
        static const char digits[] = "0123456789abcdef";
        std::string out;
        // The loop reads each byte as unsigned char, so bytes of 0x80 and above index digits 8 to
        // 15 rather than giving a negative shift.
        for (unsigned char c : bytes) {
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
        return out;
    }
};

// With '!4' the B takes one byte and three pad bytes align the i4 to 4, giving 8 bytes; '!2' needs
// one pad byte, giving 6; with no '!' nothing is padded, giving 5. A 'c0' packs the whole string.
TEST_F(LuaStructTest, PacksEachLetter) {
    struct Case {
        const char* expr;
        const char* hex;
    } cases[] = {
        {"struct.pack('>i4', 0x01020304)", "01020304"},
        {"struct.pack('<i4', 0x01020304)", "04030201"},
        {"struct.pack('>h', -2)", "fffe"},
        {"struct.pack('<H', 65535)", "ffff"},
        {"struct.pack('>bB', -1, 255)", "ffff"},
        {"struct.pack('>i3', -2)", "fffffe"},
        {"struct.pack('>I8', 2^53)", "0020000000000000"},
        {"struct.pack('>l', 1)", "0000000000000001"},
        {"struct.pack('>f', 1.5)", "3fc00000"},
        {"struct.pack('<d', -2)", "00000000000000c0"},
        {"struct.pack('>sB', 'ab', 7)", "61620007"},
        {"struct.pack('c3', 'abcdef')", "616263"},
        {"struct.pack('c0', 'xyz')", "78797a"},
        {"struct.pack('>BxB', 1, 2)", "010002"},
        {"struct.pack('>!4 B i4', 1, 2)", "0100000000000002"},
        {"struct.pack('>!2 B i4', 1, 2)", "010000000002"},
        {"struct.pack('>B i4', 1, 2)", "0100000002"},
    };
    // Each failure is tagged with its expression, so a failing row can be found in the table.
    for (const Case& c : cases) EXPECT_EQ(c.hex, Hex(c.expr)) << c.expr;
}

TEST_F(LuaStructTest, UnpackRoundTripsAndReturnsTheNextPosition) {
    // The record is little-endian with alignment capped at 4, and it mixes every kind of letter:
    // signed, unsigned, float, string with its terminator, fixed chars and the native long.
    Run("rec = struct.pack('<!4 b h i I4 d f s c2 L',\n"
        "  -5, -300, -70000, 4000000000, 0.25, 2.5, 'name', 'zz', 123456789)");
    Run("a, b, c, d, e, f, g, h, i, nextPos = struct.unpack('<!4 b h i I4 d f s c2 L', rec)");
    EXPECT_EQ("-5 -300 -70000 4000000000 0.25 2.5 name zz 123456789",
              Eval("table.concat({a, b, c, d, e, f, g, h, i}, ' ')"));
    // unpack returns one extra value after the fields: the 1-based position just past the last
    // byte it read.
    EXPECT_EQ("true", Eval("nextPos == #rec + 1"));
    // A start position, and c0 sized by the integer before it.
    Run("blob = struct.pack('>B', 3) .. 'abcXY'");
    // 'B' reads 3, and the 'c0' after it takes that many bytes, "abc". The outer parentheses keep
    // only the first result.
    EXPECT_EQ("abc", Eval("(struct.unpack('>Bc0', blob))"));
    // Reading starts at byte 5 (1-based), so 'c2' gives "XY" and the next position is 5 + 2 = 7.
    EXPECT_EQ("XY 7", Eval("table.concat({struct.unpack('c2', blob, 5)}, ' ')"));
    // The first unpack is not last in the table constructor, so it gives one value. The second
    // adds -1 and its next position, and the range 1 to 2 drops that position.
    EXPECT_EQ("4294967295 -1", Eval("table.concat({struct.unpack('>I4', '\\255\\255\\255\\255'), "
                                    "struct.unpack('>i4', '\\255\\255\\255\\255')}, ' ', 1, 2)"));
}

// For "!4 bhi4", b sits at 0, h is aligned to 2 and ends at 4, and i4 ends at 8. For "!8 bd", d is
// aligned to 8, giving 16. For "!2 b i8", alignment is capped at 2, so 1 + 1 + 8 = 10. Byte-order
// marks and spaces take no bytes.
TEST_F(LuaStructTest, SizeFollowsAlignment) {
    struct Case {
        const char* fmt;
        const char* size;
    } cases[] = {{"i4", "4"},   {"bhi4", "7"},     {"!4 bhi4", "8"}, {"!8 bd", "16"}, {"c10x", "11"},
                 {"<>= ", "0"}, {"!2 b i8", "10"}, {"I3", "3"},      {"!2 b i3", "5"}};
    for (const Case& c : cases) EXPECT_EQ(c.size, Eval(std::string("struct.size('") + c.fmt + "')")) << c.fmt;
}

// With '!2' an i3 is aligned to 2 and passes, but under '!4' it would need an alignment of 3,
// which is not a power of 2. The c99999999 count still fits an integer and fails only on the data
// length.
TEST_F(LuaStructTest, HostileFormatsAndShortDataRaiseErrors) {
    struct Case {
        const char* expr;
        const char* error;  // part of the message
    } cases[] = {
        {"struct.unpack('i4', 'abc')", "data string too short"},
        {"struct.unpack('c99999999', 'abc')", "data string too short"},
        {"struct.unpack('c99999999999999999999', 'abc')", "integral size overflow"},
        {"struct.unpack('!3 i4', 'abcd')", "not a power of 2"},
        {"struct.unpack('!4 i3', 'abcdef')", "not a power of 2"},
        {"struct.pack('!8 i6', 1)", "not a power of 2"},
        {"struct.size('!4 b i3')", "not a power of 2"},
        {"struct.unpack('i0', 'abcd')", "outside 1 to 8"},
        {"struct.unpack('i9', 'abcdefghi')", "outside 1 to 8"},
        {"struct.unpack('s', 'abc')", "unfinished string"},
        {"struct.unpack('c0', 'abc')", "needs a previous size"},
        {"struct.unpack('>Bc0', '\\200abc')", "data string too short"},
        {"struct.unpack('z', 'abc')", "invalid format option 'z'"},
        {"struct.unpack('i4', 'abcd', 6)", "offset out of range"},
        {"struct.unpack('i4', 'abcd', 0)", "offset out of range"},
        {"struct.pack('c5', 'abc')", "string too short"},
        {"struct.pack('i4')", "bad argument #2"},
        {"struct.pack('q', 1)", "invalid format option 'q'"},
        {"struct.size('s')", "no fixed size"},
        {"struct.size('c0')", "no fixed size"},
    };
    for (const Case& c : cases) {
        // pcall returns false and the message; select(2, ...) keeps the message, and only a part
        // of it has to match.
        std::string strError = Eval(std::string("select(2, pcall(function() return ") + c.expr + " end))");
        EXPECT_NE(std::string::npos, strError.find(c.error)) << c.expr << " -> " << strError;
    }
}

}  // namespace
