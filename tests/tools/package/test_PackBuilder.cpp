// The package writer and bundle builder: what they write reads back through the
// package API, and paths the reader could not tell apart or must refuse are refused.
#include <filesystem>
#include <string>
#include <vector>

#include "PackTestUtil.h"

// Four paths are refused: an empty one, one made only of separators, one with a ".." part, and one
// of 257 characters. Paths that differ only in letter case or in '\\' against '/' count as one
// path, so the second AddFile replaces the first and the count stays 1.
TEST(PackBuilder, RefusesBadPathsAndReplacesCaseVariants) {
    CPackBuilder builder;
    std::string strError;
    EXPECT_FALSE(builder.AddFile("", "x", &strError));
    EXPECT_FALSE(builder.AddFile("///", "x", &strError));
    EXPECT_FALSE(builder.AddFile("script/../x", "x", &strError));
    EXPECT_FALSE(builder.AddFile(std::string(257, 'a'), "x", &strError));
    EXPECT_TRUE(builder.AddFile("Script/Main.lua", "old", &strError));
    EXPECT_TRUE(builder.AddFile("script\\main.lua", "new", &strError));
    EXPECT_EQ(1u, builder.GetCount());
}

// Each file's contents are its own three-character path, hence uSize 3. The index follows the data
// to the end of the file as four entries of VX_PACK_ENTRY_SIZE, and its hashes rise strictly from
// entry to entry.
TEST(PackBuilder, WritesSortedIndexWithChecksumWord) {
    rztest::TempDir dir;
    CPackBuilder builder;
    std::string strError;
    for (const char* szPath : {"a/1", "a/2", "a/3", "b/1"}) ASSERT_TRUE(builder.AddFile(szPath, szPath, &strError));
    ASSERT_TRUE(builder.Write(dir / "x.pak", &strError)) << strError;
    CPackHeader header;
    std::vector<CFileBlockInfo> entries;
    uint64_t uFileSize = 0;
    ASSERT_TRUE(ReadPackageIndex(dir / "x.pak", header, entries, uFileSize, &strError)) << strError;
    EXPECT_EQ(CPackBuilder::kMagic, header.uWord0);
    ASSERT_EQ(4u, entries.size());
    EXPECT_EQ(uFileSize, (uint64_t)header.uIndexOffset + 4 * VX_PACK_ENTRY_SIZE);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(VxBlockFits(entries[i], uFileSize));
        EXPECT_EQ(3u, entries[i].uSize);
        if (i) {
            EXPECT_LT(entries[i - 1].uHash, entries[i].uHash);
        }
    }
}

TEST(PackBuilder, BundleFromATreeServesEveryFile) {
    rztest::TempDir src;
    src.write("script/main.lua", "main");
    src.write("script/lib/util.lua", "util");
    src.write("db/items.sql", "items");
    src.write("ini/font.ini", "font");
    src.write("top.txt", "top");
    rztest::ResourceTree tree;
    std::vector<std::string> packages;
    std::string strError;
    // Each top-level folder not named as loose becomes FOLDER.pak. The package names are returned
    // sorted and written one per line to ini/data.ini, while the "ini" folder and the top-level
    // file stay as loose files.
    ASSERT_TRUE(BuildBundle(src.path(), tree.ResPath(), ".pak", {"ini"}, &packages, &strError)) << strError;
    EXPECT_EQ((std::vector<std::string>{"db.pak", "script.pak"}), packages);
    EXPECT_EQ("db.pak\nscript.pak\n", rztest::TempDir::read(tree.ResPath() + "ini/data.ini"));
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    EXPECT_EQ("main", rztest::ReadWhole("script/main.lua"));
    // Backslash separators find the same entry as forward slashes.
    EXPECT_EQ("util", rztest::ReadWhole("script\\lib\\util.lua"));
    EXPECT_EQ("items", rztest::ReadWhole("db/items.sql"));
    EXPECT_EQ("font", rztest::ReadWhole("ini/font.ini"));  // loose, served by the first slot
    EXPECT_EQ("top", rztest::ReadWhole("top.txt"));
    // VxPackagesExists with VX_WHERE_PACKAGE returns 1 for a file served from a package.
    EXPECT_EQ(1, VxPackagesExists("script/lib/util.lua", VX_WHERE_PACKAGE));
}

// The hash key is process-wide, so the package is both built and mounted under the changed key
// inside the block. Passing nullptr afterwards restores the default key for later tests.
TEST(PackBuilder, OtherHashKeyBuildsAndReadsTogether) {
    VX_PACK_HASH_KEY key = VxGetPackHashKey();
    key.uSeedB = 0x01234567;
    VxSetPackHashKey(&key);
    {
        rztest::ResourceTree tree;
        tree.Package("script.pak", {{"script/main.lua", "keyed"}});
        tree.List("script.pak");
        ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
        EXPECT_EQ("keyed", rztest::ReadWhole("script/main.lua"));
    }
    VxSetPackHashKey(nullptr);
}
