// MD5 digests against the RFC 1321 test suite, of texts and of files.
#include <gtest/gtest.h>

#include "CMd5.h"
#include "TempDir.h"

TEST(CMd5, Rfc1321Vectors) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        CMd5 md5{StringT<char>(c.text)};
        EXPECT_EQ(md5.GetResult(), c.digest) << c.text;
        EXPECT_EQ(md5.GetResult(), c.digest) << "second call, " << c.text;
    }
}

TEST(CMd5, PaddingBoundariesMatchOneShotAndPieces) {
    // Lengths around the 56/64-byte padding edges, digested whole and in uneven pieces.
    for (size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string text(n, '\0');
        for (size_t i = 0; i < n; ++i) text[i] = (char)(i * 7 + 3);
        CMd5 whole{StringT<char>(text)};
        CMd5 pieces{StringT<char>()};
        for (size_t i = 0; i < n; i += 13) pieces.Update(text.data() + i, std::min<size_t>(13, n - i));
        EXPECT_EQ(whole.GetResult(), pieces.GetResult()) << n;
    }
}

TEST(CMd5, FilesAreDigestedInBinaryAndMissingOnesAsEmpty) {
    rztest::TempDir dir;
    std::string content = "abc";
    content += std::string(3000, '\0') + "\r\n";  // zero bytes and CR LF kept as they are
    const std::string file = dir.write("data.bin", content);
    EXPECT_EQ(CMd5(StringT<char>(file), 0).GetResult(), CMd5(StringT<char>(content)).GetResult());
    EXPECT_EQ(CMd5(StringT<char>(dir / "missing"), 0).GetResult(), "d41d8cd98f00b204e9800998ecf8427e");
    // Resource reads are not connected yet: a resource digests as a missing one.
    EXPECT_EQ(CMd5(StringT<char>("ini/font.ini"), CMd5::MD5_FROM_PACKAGES).GetResult(),
              "d41d8cd98f00b204e9800998ecf8427e");
}
