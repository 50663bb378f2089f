// The rzpack command line: packing and listing, the hash key option, what a wrong
// command line and a failure say, and that a failed pack or bundle leaves no output.
#include <stdio.h>

#include <filesystem>
#include <string>

#include "PackTestUtil.h"
#include "ToolRun.h"

namespace {

// Runs the built rzpack binary with the given arguments and passes the file size limit on to
// RunTool. Runs that must succeed leave the limit at the default 0.
rztest::ToolResult Rzpack(const std::vector<std::string>& vecArgs, rlim_t uFileSizeLimit = 0) {
    return rztest::RunTool(rztest::ToolPath("rzpack"), vecArgs, uFileSizeLimit);
}

// Produces eight lower-case hex digits, zero-padded, the form in which the list output shows the
// hashes.
std::string Hex(uint32_t v) {
    char buf[16];
    snprintf(buf, sizeof(buf), "%08x", v);
    return buf;
}

bool Has(const std::string& strText, const std::string& strPart) { return strText.find(strPart) != std::string::npos; }

}  // namespace

// Packing src/script stores paths that begin with "script/", the folder's own name. That is why
// the expected hashes are taken of "script/main.lua" and not "main.lua".
TEST(RzpackTool, PacksAndListsByHashSizeAndOffset) {
    rztest::TempDir dir;
    dir.write("src/script/main.lua", "12345");
    dir.write("src/script/ui/panel.lua", "1234567");
    rztest::ToolResult r = Rzpack({"pack", dir / "s.pak", dir / "src/script"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    r = Rzpack({"list", dir / "s.pak"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    EXPECT_TRUE(Has(r.strOut, "magic ")) << r.strOut;
    EXPECT_TRUE(Has(r.strOut, "entries 2")) << r.strOut;
    EXPECT_TRUE(Has(r.strOut, "index at byte ")) << r.strOut;
    EXPECT_TRUE(Has(r.strOut, Hex(HashPath("script/main.lua")))) << r.strOut;
    EXPECT_TRUE(Has(r.strOut, Hex(HashPath("script/ui/panel.lua")))) << r.strOut;
    // ListDir returns sorted names, so any temporary file left by packing would show up here.
    EXPECT_EQ((std::vector<std::string>{"s.pak", "src"}), rztest::ListDir(dir.path()));  // no temporary left

    // Names beside the hashes: from the source folder, or from a file of paths (a
    // name the package does not hold is not listed, an entry without a name shows '?').
    dir.write("names.txt", "script/main.lua\r\nscript/other.lua\n");
    // The first line of names.txt ends in CRLF, yet main.lua still resolves, so the carriage
    // return is not taken as part of the name.
    const std::string strMain = Hex(HashPath("script/main.lua")), strPanel = Hex(HashPath("script/ui/panel.lua"));
    const struct {
        std::string strNames;
        std::string strMainLine, strPanelLine;
    } kNames[] = {
        {dir / "src/script", "  script/main.lua\n", "  script/ui/panel.lua\n"},
        {dir / "names.txt", "  script/main.lua\n", "  ?\n"},
    };
    for (const auto& c : kNames) {
        r = Rzpack({"list", dir / "s.pak", c.strNames});
        ASSERT_EQ(0, r.nStatus) << r.strErr;
        EXPECT_TRUE(Has(r.strOut, "word 3    name\n")) << r.strOut;
        const size_t uMain = r.strOut.find(strMain), uPanel = r.strOut.find(strPanel);
        ASSERT_NE(std::string::npos, uMain) << r.strOut;
        ASSERT_NE(std::string::npos, uPanel) << r.strOut;
        // Checks that the name ends the very line that holds the hash. The expected text, with its
        // newline, must start size - 1 characters before the first newline after the hash; for "
        // ?\n", which is 4 long, that is 3 characters before it.
        EXPECT_EQ(r.strOut.find(c.strMainLine, uMain), r.strOut.find('\n', uMain) - c.strMainLine.size() + 1)
            << r.strOut;
        EXPECT_EQ(r.strOut.find(c.strPanelLine, uPanel), r.strOut.find('\n', uPanel) - c.strPanelLine.size() + 1)
            << r.strOut;
        EXPECT_FALSE(Has(r.strOut, "other.lua")) << r.strOut;
    }

    // A damaged index is listed, marked and reported with a failing status.
    dir.write("bad.pak", rztest::RawPackage(1, 12, "", {{1, 12, 100, 0}}));
    // The listing is still printed on stdout with the bad entry marked PAST END, while the exit
    // status is 1 and stderr names the file.
    r = Rzpack({"list", dir / "bad.pak"});
    EXPECT_EQ(1, r.nStatus);
    EXPECT_TRUE(Has(r.strOut, "PAST END")) << r.strOut;
    EXPECT_TRUE(Has(r.strErr, dir / "bad.pak")) << r.strErr;
}

// The key is given as six hexadecimal words. The same key is set in this process only to compute
// the expected hash, and it is reset before any check runs, so a failing check cannot leave it set
// for later tests.
TEST(RzpackTool, HashKeyOptionKeysTheEntries) {
    rztest::TempDir dir;
    dir.write("src/a/x", "x");
    rztest::ToolResult r = Rzpack({"--hash-key", "1,2,3,4,5,6", "pack", dir / "k.pak", dir / "src/a"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    r = Rzpack({"list", dir / "k.pak"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    VX_PACK_HASH_KEY key = {1, 2, 3, 4, 5, 6};
    VxSetPackHashKey(&key);
    std::string strKeyed = Hex(HashPath("a/x"));
    VxSetPackHashKey(nullptr);
    EXPECT_TRUE(Has(r.strOut, strKeyed)) << r.strOut;
    // The hash under the default key must be absent, which shows the option changed the hashing.
    EXPECT_FALSE(Has(r.strOut, Hex(HashPath("a/x")))) << r.strOut;
}

// --help prints the usage at the start of stdout and exits 0. Each wrong command line exits 2,
// writes nothing to stdout and writes one stderr line ending in the help hint. Options before the
// command are global, while --loose comes after bundle's arguments.
TEST(RzpackTool, HelpAndWrongCommandLines) {
    rztest::ToolResult r = Rzpack({"--help"});
    EXPECT_EQ(0, r.nStatus);
    EXPECT_EQ(0u, r.strOut.find("usage: rzpack")) << r.strOut;
    EXPECT_EQ("", r.strErr);

    const struct {
        std::vector<std::string> vecArgs;
        const char* szSaid;
    } cases[] = {
        {{}, "no command given"},
        {{"frob"}, "unknown command 'frob'"},
        {{"--frob", "list", "x.pak"}, "unknown option '--frob'"},
        {{"--hash-key"}, "--hash-key needs a value"},
        {{"--hash-key", "1,2,3", "list", "x.pak"}, "bad --hash-key '1,2,3' (want six hexadecimal words)"},
        {{"pack", "out.pak"}, "pack takes OUT.pak DIR [PREFIX]"},
        {{"bundle", "src", "out", "--loose"}, "bundle: --loose needs a value"},
        {{"bundle", "src", "out", "--zip"}, "bundle: unknown option '--zip'"},
        {{"list"}, "list takes PACKAGE [NAMES]"},
        {{"list", "a.pak", "names", "more"}, "list takes PACKAGE [NAMES]"},
    };
    for (const auto& c : cases) {
        r = Rzpack(c.vecArgs);
        EXPECT_EQ(2, r.nStatus) << c.szSaid;
        EXPECT_EQ(std::string("rzpack: ") + c.szSaid + " (see rzpack --help)\n", r.strErr);
        EXPECT_EQ("", r.strOut);
    }
}

// Run-time failures exit 1 with "rzpack: " and the message, but without the help hint; the reason
// after the colon is the system's error text. The last case shows the package is read before the
// names argument, so the missing names folder is never reported.
TEST(RzpackTool, FailuresNameTheFileAndTheReason) {
    rztest::TempDir dir;
    dir.write("src/a/x", "x");
    dir.write("short.pak", "VXPK");
    const struct {
        std::vector<std::string> vecArgs;
        std::string strSaid;
    } cases[] = {
        {{"list", dir / "src"}, "cannot read " + (dir / "src") + ": Is a directory"},
        {{"list", dir / "none.pak"}, "cannot read " + (dir / "none.pak") + ": No such file or directory"},
        {{"list", dir / "short.pak"}, dir / "short.pak" + ": header truncated (4 bytes)"},
        {{"pack", dir / "no/dir/a.pak", dir / "src/a"},
         "cannot create " + (dir / "no/dir/a.pak") + ": No such file or directory"},
        {{"pack", dir / "src", dir / "src/a"}, "cannot create " + (dir / "src") + ": Is a directory"},
        {{"pack", dir / "a.pak", dir / "none"},
         "cannot read the folder " + (dir / "none") + ": No such file or directory"},
        {{"bundle", dir / "src", dir / "out", "--loose", "none"},
         "loose name 'none' is not a top-level entry of " + (dir / "src")},
        {{"bundle", dir / "src", dir / "short.pak"}, "cannot replace " + (dir / "short.pak") + ": it is not a folder"},
        {{"bundle", dir / "src", dir.path()},
         "cannot replace " + dir.path() + ": it holds the source " + (dir / "src")},
        {{"bundle", dir / "src", dir / "src"},
         "cannot replace " + (dir / "src") + ": it holds the source " + (dir / "src")},
        {{"list", dir / "short.pak", dir / "none"}, dir / "short.pak" + ": header truncated (4 bytes)"},
    };
    for (const auto& c : cases) {
        rztest::ToolResult r = Rzpack(c.vecArgs);
        EXPECT_EQ(1, r.nStatus) << c.strSaid;
        EXPECT_EQ("rzpack: " + c.strSaid + "\n", r.strErr);
    }
    // None of the failed commands created anything in the folder.
    EXPECT_EQ((std::vector<std::string>{"short.pak", "src"}), rztest::ListDir(dir.path()));
}

// The 1024-byte file size limit makes writing the 4096-byte package fail with "File too large".
// The target is replaced only by a complete file, so old.pak keeps its contents and new.pak never
// appears.
TEST(RzpackTool, FailedWritesLeaveNoOutputBehind) {
    rztest::TempDir dir;
    dir.write("src/a/x.txt", "x");
    dir.write("src/big/data.bin", std::string(4096, 'd'));
    dir.write("src/small/s.txt", "s");
    dir.write("old.pak", "previous package");

    // A pack that cannot be written whole leaves the previous file as it was.
    rztest::ToolResult r = Rzpack({"pack", dir / "old.pak", dir / "src/big"}, 1024);
    EXPECT_EQ(1, r.nStatus);
    EXPECT_EQ(0u, r.strErr.find("rzpack: cannot write " + (dir / "old.pak") + ": File too large")) << r.strErr;
    EXPECT_EQ("previous package", rztest::TempDir::read(dir / "old.pak"));
    r = Rzpack({"pack", dir / "new.pak", dir / "src/big"}, 1024);
    EXPECT_EQ(1, r.nStatus);
    EXPECT_EQ((std::vector<std::string>{"old.pak", "src"}), rztest::ListDir(dir.path()));

    // A bundle that fails on its second package leaves no folder and no package.
    r = Rzpack({"bundle", dir / "src", dir / "out"}, 1024);
    EXPECT_EQ(1, r.nStatus);
    EXPECT_TRUE(Has(r.strErr, "File too large")) << r.strErr;
    EXPECT_EQ((std::vector<std::string>{"old.pak", "src"}), rztest::ListDir(dir.path()));

    // Without a limit the bundle succeeds and stdout lists the packages one per line. The folder
    // named by --loose is copied as it is, next to the packages and the ini folder.
    r = Rzpack({"bundle", dir / "src", dir / "out", "--loose", "small"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    EXPECT_EQ("a.pak\nbig.pak\n", r.strOut);
    EXPECT_EQ((std::vector<std::string>{"a.pak", "big.pak", "ini", "small"}), rztest::ListDir(dir / "out"));
    EXPECT_EQ("s", rztest::TempDir::read(dir / "out/small/s.txt"));
}

// A bundle built over an earlier one replaces it whole: nothing of the old survives,
// and a failed build leaves the old one as it was.
TEST(RzpackTool, ABundleReplacesTheEarlierOneWhole) {
    // The first bundle fills out with a.pak, big.pak, ini and top.txt. The two entries added
    // afterwards stand for leftovers that only a whole replacement removes.
    rztest::TempDir dir;
    dir.write("src/a/x.txt", "x");
    dir.write("src/big/data.bin", std::string(4096, 'd'));
    dir.write("src/top.txt", "top");
    ASSERT_EQ(0, Rzpack({"bundle", dir / "src", dir / "out"}).nStatus);
    dir.write("out/stale.txt", "left from before");
    dir.write("out/gone/inside.txt", "left from before");

    // Fails on its second package: the earlier bundle stays whole.
    rztest::ToolResult r = Rzpack({"bundle", dir / "src", dir / "out"}, 1024);
    EXPECT_EQ(1, r.nStatus);
    EXPECT_EQ((std::vector<std::string>{"a.pak", "big.pak", "gone", "ini", "stale.txt", "top.txt"}),
              rztest::ListDir(dir / "out"));

    std::filesystem::remove_all(dir / "src/big");
    r = Rzpack({"bundle", dir / "src", dir / "out"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    EXPECT_EQ((std::vector<std::string>{"a.pak", "ini", "top.txt"}), rztest::ListDir(dir / "out"));
    EXPECT_EQ("a.pak\n", rztest::TempDir::read(dir / "out/ini/data.ini"));
    // Only out and src remain, so no staging folder is left beside the output.
    EXPECT_EQ((std::vector<std::string>{"out", "src"}), rztest::ListDir(dir.path()));  // nothing staged left
}
