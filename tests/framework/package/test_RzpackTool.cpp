// The rzpack command line: pack a tree, list its index for people, and the hash key option.
#include <stdio.h>

#include <string>

#include "PackTestUtil.h"

namespace {

// Runs rzpack with the arguments; returns its exit status and fills its standard output.
int RunTool(const std::string& strArgs, std::string& strOut) {
    // stderr is sent to /dev/null so strOut holds only the tool's standard output.
    FILE* fp = popen((std::string(RZPACK_PATH) + " " + strArgs + " 2>/dev/null").c_str(), "r");
    if (!fp) return -1;
    strOut.clear();
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), fp)) > 0) strOut.append(buf, n);
    int nStatus = pclose(fp);
    // pclose returns a wait status. An exit code is returned only when the tool exited normally,
    // and -1 otherwise, such as when a signal ended it.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

std::string Hex(uint32_t v) {
    char buf[16];
    // The format gives eight lower-case hex digits with leading zeros, matching what the listing
    // is searched for. The 16-byte buffer holds them and the terminator.
    snprintf(buf, sizeof(buf), "%08x", v);
    return buf;
}

}  // namespace

TEST(RzpackTool, PacksAndListsByHashSizeAndOffset) {
    rztest::TempDir dir;
    dir.write("src/script/main.lua", "12345");
    dir.write("src/script/ui/panel.lua", "1234567");
    std::string strOut;
    // Packing "src/script" names entries from that directory's own name down, so the hashes to
    // look for are those of "script/main.lua" and "script/ui/panel.lua".
    ASSERT_EQ(0, RunTool("pack " + (dir / "s.pak") + " " + (dir / "src/script"), strOut)) << strOut;
    ASSERT_EQ(0, RunTool("list " + (dir / "s.pak"), strOut));
    EXPECT_NE(std::string::npos, strOut.find("entries 2")) << strOut;
    EXPECT_NE(std::string::npos, strOut.find(Hex(HashPath("script/main.lua")))) << strOut;
    EXPECT_NE(std::string::npos, strOut.find(Hex(HashPath("script/ui/panel.lua")))) << strOut;

    // A damaged index is reported with a failing status.
    dir.write("bad.pak", rztest::RawPackage(1, 12, "", { { 1, 12, 100, 0 } }));
    // The one record claims 100 bytes at offset 12 in a file with no data, so the listing flags it
    // and exits with 1.
    EXPECT_EQ(1, RunTool("list " + (dir / "bad.pak"), strOut));
    EXPECT_NE(std::string::npos, strOut.find("PAST END")) << strOut;
    // "pack" with no paths is a usage error with exit status 2.
    EXPECT_EQ(2, RunTool("pack", strOut));  // usage
}

TEST(RzpackTool, HashKeyOptionKeysTheEntries) {
    rztest::TempDir dir;
    dir.write("src/a/x", "x");
    std::string strOut;
    // The six values given to --hash-key key the packed entries, and the plain list then shows the
    // stored hashes.
    ASSERT_EQ(0, RunTool("--hash-key 1,2,3,4,5,6 pack " + (dir / "k.pak") + " " + (dir / "src/a"), strOut));
    ASSERT_EQ(0, RunTool("list " + (dir / "k.pak"), strOut));
    VX_PACK_HASH_KEY key = { 1, 2, 3, 4, 5, 6 };
    // Setting the same key in-process gives the expected hash, and passing null restores the
    // default before the next assertions.
    VxSetPackHashKey(&key);
    std::string strKeyed = Hex(HashPath("a/x"));
    VxSetPackHashKey(nullptr);
    EXPECT_NE(std::string::npos, strOut.find(strKeyed)) << strOut;
    EXPECT_EQ(std::string::npos, strOut.find(Hex(HashPath("a/x")))) << strOut;
    // Three values instead of six are a usage error.
    EXPECT_EQ(2, RunTool("--hash-key 1,2,3 list " + (dir / "k.pak"), strOut));
}
