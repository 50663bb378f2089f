// The base64 module: RFC 4648 vectors, round trips of any bytes, and the decoder's
// skipped bytes, padding and stops.
#include "LuaStateFixture.h"

namespace {

class LuaBase64Test : public rztest::LuaStateFixture {};

TEST_F(LuaBase64Test, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* coded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.coded, Eval(std::string("base64.encode('") + c.plain + "')"));
        EXPECT_EQ(c.plain, Eval(std::string("base64.decode('") + c.coded + "')"));
    }
    EXPECT_EQ("MTIz", Eval("base64.encode(123)"));
    EXPECT_NE(std::string::npos, Eval("base64.encode({})").find("bad argument #1"));
    EXPECT_EQ("base64 library for Lua 5.1 / Mar 2010", Eval("base64.version"));
}

TEST_F(LuaBase64Test, RoundTripsEveryByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back((char)i);
    bytes += std::string("\0\0\xff", 3);
    SetBytes("raw", bytes);
    EXPECT_EQ("true", Eval("base64.decode(base64.encode(raw)) == raw"));
    EXPECT_EQ("nil", Eval("base64.encode(raw):find('%z')"));
}

TEST_F(LuaBase64Test, DecoderQuirks) {
    struct Case {
        std::string coded;
        std::string expected;  // "<none>" when decode gives no value
    } cases[] = {
        {"Zm9v\nYm\tFy", "foobar"},             // line breaks and tabs between characters
        {"Z m 9 v\r\n\b\f", "foo"},             // spaces, CR, backspace, form feed
        {"Zm9vYm", "foo"},                      // incomplete last group without padding: dropped
        {"Zm9vYg==ignored!", "foob"},           // "=" ends the decoding
        {"Zm9v*", "<none>"},                    // a character outside the alphabet
        {"Zm9v\x0bYmFy", "<none>"},             // vertical tab is not skipped
        {"Zm9v\xc3\xa9", "<none>"},             // bytes 0x80 and above
        {std::string("Zm9v\0YmFy", 9), "foo"},  // stops at a zero byte
        {"Zg=", "f"},
        {"Z=", ""},
    };
    for (const Case& c : cases) {
        SetBytes("coded", c.coded);
        Run("result = select('#', base64.decode(coded)) == 0 and '<none>' or base64.decode(coded)");
        EXPECT_EQ(c.expected, Eval("result")) << c.coded;
    }
}

}  // namespace
