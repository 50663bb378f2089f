// Base64 decoding: padding rules, skipped bytes, and round trips of all byte values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/base64.h"

using e2d::base64Decode;

namespace {

// Reference encoder for round trips.
std::string encode(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each whole group of three bytes becomes four characters of six bits each, taken at shifts
    // 18, 12, 6 and 0.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    // One leftover byte gives two characters and "==", two give three and "="; "A" (0x41) gives
    // "QQ==", as in the table below.
    if (bytes.size() - i == 1) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Decodes text; sets ok to whether a buffer came back.
std::string decode(const std::string& text, bool& ok) {
    unsigned char* out = nullptr;
    int n =
        base64Decode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()), &out);
    // Success is judged by the pointer alone, since an empty input still returns a buffer with
    // length 0.
    ok = out != nullptr;
    std::string result = ok ? std::string(reinterpret_cast<char*>(out), n) : std::string();
    if (!ok) {
        // Every failure must also report length 0.
        EXPECT_EQ(0, n);
    }
    std::free(out);
    return result;
}

}  // namespace

TEST(Base64Decode, TextCases) {
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"QUJD", true, "ABC"},
        {"QUI=", true, "AB"},
        {"QQ==", true, "A"},
        {"Q===", false, ""},      // one pending character at "=": malformed
        {"QUJDRA", true, "ABC"},  // incomplete group without "=" is dropped
        {"QUJDR", true, "ABC"},
        {"QU\r\nJD", true, "ABC"},  // line breaks are skipped
        {std::string("QU\0JD", 5), true, "ABC"},
        {"Q U-J*D", true, "ABC"},    // any non-alphabet byte is skipped
        {"QUJD=QUJD", true, "ABC"},  // the first "=" ends the input
        {"QUJDQ=QQ", false, ""},
        {"", true, ""},
        {"=", true, ""},
        {"////", true, "\xff\xff\xff"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::string got = decode(c.text, ok);
        EXPECT_EQ(c.ok, ok) << "text " << c.text;
        EXPECT_EQ(c.bytes, got) << "text " << c.text;
    }
}

TEST(Base64Decode, RoundTripsEveryByteValueAndLength) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Lengths grow by about an eighth each step (0 to 8, then 10, 12 and on to 236), covering
    // every remainder of three; each string is the last len bytes, so it ends with 255.
    for (size_t len = 0; len <= all.size(); len += 1 + len / 8) {
        std::string bytes = all.substr(all.size() - len);
        bool ok = false;
        EXPECT_EQ(bytes, decode(encode(bytes), ok)) << "length " << len;
        EXPECT_TRUE(ok);
    }
}

TEST(Base64Decode, NullInputWithLengthFails) {
    // The pointer starts non-null so the test sees the call set it to null.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    // A null input with a nonzero length is refused rather than read.
    EXPECT_EQ(0, base64Decode(nullptr, 4, &out));
    EXPECT_EQ(nullptr, out);
}
