// Package name hash, path normalisation and the path pieces that choose a slot.
#include <string>

#include "VxPackFormat.h"
#include "gtest/gtest.h"

// These are fixed outputs under the default key. HashName folds ASCII case, and a null path hashes
// to 0.
TEST(PackHash, ReferenceValues) {
    EXPECT_EQ(0x514FF88Fu, HashName(""));
    EXPECT_EQ(0x10E668B5u, HashName("abc"));
    EXPECT_EQ(0x10E668B5u, HashName("ABC"));
    EXPECT_EQ(0xBFDBDC66u, HashName("abcd"));
    EXPECT_EQ(0u, HashPath(nullptr));
}

// Backslashes, repeated or leading slashes and letter case leave the hash unchanged. A shorter
// name or a trailing space changes it.
TEST(PackHash, PathVariantsShareTheHash) {
    const uint32_t uPlain = HashPath("ini/font.ini");
    for (const char* szVariant :
         {"ini\\font.ini", "ini//font.ini", "/ini/font.ini", "//ini///font.ini", "INI/Font.INI", "\\ini\\\\FONT.ini"})
        EXPECT_EQ(uPlain, HashPath(szVariant)) << szVariant;
    EXPECT_NE(uPlain, HashPath("ini/font.in"));
    EXPECT_NE(uPlain, HashPath("ini/font.ini "));
}

// For each input, HashPath equals HashName of NormalizePath's output. The inputs include a
// 300-character name that runs past the 256-byte limit, and "///", which normalises to the empty
// string.
TEST(PackHash, HashPathIsHashNameOfTheNormalisedPath) {
    std::string strLong = "//" + std::string(300, 'x') + "\\\\y";
    std::string strSlashy = std::string(250, 'a') + "//////B";
    for (const std::string& strPath :
         {std::string("a"), std::string("///"), std::string("\\Dir\\F.TXT"), std::string("abc/"), strLong, strSlashy}) {
        StringT<char> norm;
        ASSERT_TRUE(NormalizePath(strPath, norm));
        EXPECT_EQ(HashName(norm.c_str()), HashPath(strPath.c_str())) << strPath;
    }
    // An empty path, which NormalizePath refuses, still hashes the same as the empty name.
    EXPECT_EQ(HashName(""), HashPath(""));
}

TEST(PackHash, OnlyTheFirst256BytesCount) {
    // 256 bytes and the same bytes plus a tail hash alike, while 255 bytes hash differently, so
    // the cut falls right after byte 256.
    std::string strLong(256, 'a');
    EXPECT_EQ(HashName(strLong.c_str()), HashName((strLong + "tail beyond the limit").c_str()));
    EXPECT_NE(HashName(strLong.c_str()), HashName(strLong.substr(0, 255).c_str()));
    // Bytes of 0x80 and above take part unchanged and are not case-folded.
    EXPECT_NE(HashName("\xC0\xC1"), HashName("\xE0\xE1"));
}

TEST(PackHash, KeyIsASettingWithTheSameDefault) {
    // The key is global state, and the default carries these three field values.
    VX_PACK_HASH_KEY key = VxGetPackHashKey();
    EXPECT_EQ(0x9BE74448u, key.uTail0);
    EXPECT_EQ(0x66F42C48u, key.uTail1);
    EXPECT_EQ(0x267B0B11u, key.uMask);
    // Flipping one bit of one field changes the hash of "abc". Passing null restores the default
    // so later tests hash with it. Because EXPECT_NE is non-fatal, the reset still runs if the
    // check fails.
    key.uTail1 ^= 1;
    VxSetPackHashKey(&key);
    EXPECT_NE(0x10E668B5u, HashName("abc"));
    VxSetPackHashKey(nullptr);
    EXPECT_EQ(0x10E668B5u, HashName("abc"));
}

// The rows show that normalisation only turns backslashes into slashes, collapses runs of slashes
// and drops leading ones. Case, "." and ".." segments and a trailing slash are all kept.
TEST(PackPath, Normalize) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"ini/font.ini", "ini/font.ini"},
        {"\\ini\\font.ini", "ini/font.ini"},
        {"a///b//c", "a/b/c"},
        {"///", ""},
        {"A/B.Txt", "A/B.Txt"},
        {"./x/../y", "./x/../y"},
        {"dir/", "dir/"},
    };
    for (const Case& c : cases) {
        // The "untouched" value shows whether the output was written.
        StringT<char> out("untouched");
        EXPECT_TRUE(NormalizePath(c.in, out)) << c.in;
        EXPECT_EQ(c.out, out) << c.in;
        // The same from a string, and in place.
        const StringT<char> in(c.in);
        StringT<char> fromString("untouched"), inPlace(c.in);
        EXPECT_TRUE(NormalizePath(in, fromString));
        // The same string may serve as both input and output.
        EXPECT_TRUE(NormalizePath(inPlace, inPlace));
        EXPECT_EQ(c.out, fromString) << c.in;
        EXPECT_EQ(c.out, inPlace) << c.in;
    }
    StringT<char> out("untouched");
    // Empty, null and empty-string inputs return false and leave the output as it was.
    EXPECT_FALSE(NormalizePath("", out));
    EXPECT_FALSE(NormalizePath(static_cast<const char*>(nullptr), out));
    EXPECT_FALSE(NormalizePath(StringT<char>(), out));
    EXPECT_EQ("untouched", out);
}

// GetBaseName takes the last component without its last extension and fails when that component
// has no dot, as in "a.b/c". GetFirstDir needs a slash after the first component, skipping leading
// slashes. HashFirstDir is HashName of that directory, or 0 when there is none.
TEST(PackPath, Pieces) {
    struct Case {
        const char* path;
        bool bBase;
        const char* base;
        bool bDir;
        const char* dir;
    } cases[] = {
        {"script.pak", true, "script", false, ""},
        {"res/script.pak", true, "script", true, "res"},
        {"a.b/c", false, "", true, "a.b"},
        {"noext", false, "", false, ""},
        {"//script/main.lua", true, "main", true, "script"},
        {"x.tar.gz", true, "x.tar", false, ""},
    };
    for (const Case& c : cases) {
        StringT<char> base, dir;
        EXPECT_EQ(c.bBase, GetBaseName(c.path, base)) << c.path;
        if (c.bBase) {
            EXPECT_EQ(c.base, base) << c.path;
        }
        EXPECT_EQ(c.bDir, GetFirstDir(c.path, dir)) << c.path;
        if (c.bDir) {
            EXPECT_EQ(c.dir, dir) << c.path;
        }
        EXPECT_EQ(c.bDir ? HashName(c.dir) : 0u, HashFirstDir(c.path)) << c.path;
    }
}

TEST(PackPath, ParentReference) {
    // Only a whole ".." component, between separators of either kind, counts as a parent
    // reference. "..b", "..." and "b.." are ordinary names.
    for (const char* szBad : {"..", "../x", "a/../b", "a/..", "a\\..\\b"}) EXPECT_TRUE(HasParentRef(szBad)) << szBad;
    for (const char* szGood : {"a/b", "a/..b/c", "...", "a/b..", ".x/y", ""})
        EXPECT_FALSE(HasParentRef(szGood)) << szGood;
}
