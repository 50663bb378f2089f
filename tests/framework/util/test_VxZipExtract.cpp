// The zip extractor: extraction layout, overwrite rules, refused names, damaged input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include "CVxUtil.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "VxZipExtract.h"
#include "ZipFixture.h"
#include "util/VxZipInternal.h"

namespace fs = std::filesystem;
using rztest::TempDir;
using rztest::WriteZip;
using rztest::ZipItem;

namespace {

// The strings are owned by args, so the c_str pointers stay valid for the whole call; the first
// element stands in for the program name.
int RunZip(std::vector<std::string> args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return VxZipExtract((int)argv.size(), argv.data());
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Every file path below root, relative, sorted.
std::vector<std::string> Tree(const std::string& root) {
    // Links are listed under their bare name with no "/" and are not descended, so a planted link
    // shows as one entry and nothing behind it gets listed.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(e.path().lexically_relative(root).string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class ZipExtractTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory with the archive path pack.zip and an empty
    // destination out/ beside it.
    void SetUp() override {
        rztest::EnsureFramework();
        m_strZip = m_dir / "pack.zip";
        m_strDest = m_dir / "out";
        fs::create_directory(m_strDest);
    }
    TempDir m_dir;
    std::string m_strZip, m_strDest;
};

TEST_F(ZipExtractTest, ExtractsTreeWhenFilesComeBeforeTheirDirectories) {
    // The archive lists files before the directory entries that hold them, so the extractor has to
    // make parent directories itself and then accept directory entries that already exist.
    const std::string strBig(70000, 'x');  // more than one copy buffer
    ASSERT_TRUE(WriteZip(
        m_strZip,
        {{"a/b/c.txt", "deep"}, {"top.txt", "top"}, {"a/big.bin", strBig}, {"a/", ""}, {"a/b/", ""}, {"empty/", ""}}));
    const fs::path cwd = fs::current_path();
    // The working directory has to be the same after extraction as before it.
    EXPECT_EQ(0, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    EXPECT_EQ(cwd, fs::current_path());
    EXPECT_EQ((std::vector<std::string>{"a/", "a/b/", "a/b/c.txt", "a/big.bin", "empty/", "top.txt"}), Tree(m_strDest));
    EXPECT_EQ("deep", TempDir::read(m_strDest + "/a/b/c.txt"));
    EXPECT_EQ(strBig, TempDir::read(m_strDest + "/a/big.bin"));
}

TEST_F(ZipExtractTest, StoredAndDeflatedEntriesReadBack) {
    // Level 0 stores data and levels 1 and 9 deflate it; the same f.txt is extracted again each
    // round, so this also checks that VxUnzip replaces an existing file.
    for (int nLevel : {0, 1, 9}) {
        ASSERT_TRUE(WriteZip(m_strZip, {{"f.txt", "level " + std::to_string(nLevel)}}, nLevel));
        EXPECT_EQ(0, VxUnzip(m_strZip.c_str(), m_strDest.c_str())) << nLevel;
        EXPECT_EQ("level " + std::to_string(nLevel), TempDir::read(m_strDest + "/f.txt"));
    }
}

// Swaps standard input for a pipe holding an answer, so a read of it would show.
class StdinAnswer {
public:
    // The write end is closed so a read hits end of file after the answer, and the read end is
    // made non-blocking so Left cannot hang; fd 0 is saved with dup before dup2 replaces it, and
    // the destructor puts it back.
    explicit StdinAnswer(const char* szAnswer) {
        int fds[2];
        EXPECT_EQ(0, pipe(fds));
        EXPECT_EQ((ssize_t)strlen(szAnswer), write(fds[1], szAnswer, strlen(szAnswer)));
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        m_nSaved = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
    }
    ~StdinAnswer() {
        dup2(m_nSaved, 0);
        close(m_nSaved);
    }
    // Returns whatever part of the answer is still unread; anything shorter than "y\n" means the
    // extractor read standard input.
    std::string Left() const {
        char buf[64];
        ssize_t n = read(0, buf, sizeof buf);
        return n > 0 ? std::string(buf, (size_t)n) : std::string();
    }

private:
    int m_nSaved;
};

TEST_F(ZipExtractTest, OverwritesWithOptionAndNeverAsks) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"keep.txt", "new"}}));
    const std::string strTarget = m_strDest + "/keep.txt";
    struct Case {
        bool bOverwrite;
        const char* szExpect;
    };
    // Without -o the existing file is left as it was and no question is asked; with -o, placed
    // right after the program name, the file is replaced.
    for (Case c : {Case{false, "old"}, Case{true, "new"}}) {
        m_dir.write("out/keep.txt", "old");
        StdinAnswer answer("y\n");
        std::vector<std::string> args = {"", "-d", m_strDest, m_strZip};
        if (c.bOverwrite) args.insert(args.begin() + 1, "-o");
        EXPECT_EQ(0, RunZip(args));
        EXPECT_EQ(c.szExpect, TempDir::read(strTarget));
        EXPECT_EQ("y\n", answer.Left()) << "standard input was read";
    }
}

// The bad names cover an absolute path, ".." reached through "/" or "\", a drive letter and a bare
// ".."; the good entries before and after them still have to be extracted.
TEST_F(ZipExtractTest, RefusesUnsafeNamesAndExtractsTheRest) {
    rztest::LogCapture log;
    const std::vector<std::string> bad = {
        "/abs.txt", "../up.txt", "a/../../up2.txt", "..\\win.txt", "a\\..\\..\\w2.txt", "C:/drive.txt", ".."};
    std::vector<ZipItem> items = {{"good1.txt", "1"}};
    for (const std::string& name : bad) items.push_back({name, "evil"});
    items.push_back({"sub/good2.txt", "2"});
    ASSERT_TRUE(WriteZip(m_strZip, items));
    // The whole temporary directory is listed, not only out/, so any file written above the
    // destination would show up.
    EXPECT_EQ(VXZIP_REFUSED, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    EXPECT_EQ((std::vector<std::string>{"good1.txt", "sub/", "sub/good2.txt"}), Tree(m_strDest));
    EXPECT_EQ((std::vector<std::string>{"out/", "out/good1.txt", "out/sub/", "out/sub/good2.txt", "pack.zip"}),
              Tree(m_dir.path()));
    for (const std::string& name : bad) EXPECT_TRUE(Contains(log.Messages(), "refused entry \"" + name + "\"")) << name;
}

// Entries that cannot be written beneath the destination are skipped, never written
// elsewhere, and the call does not answer success.
TEST_F(ZipExtractTest, NeverWritesThroughLinksAndReportsSkippedEntries) {
    // In links, an empty target makes a plain directory, a target starting with '@' makes an
    // absolute directory link to that name under the temporary directory, and any other target
    // becomes the text of a relative link.
    struct Case {
        const char* szName;
        std::vector<ZipItem> items;
        std::vector<std::pair<std::string, std::string>> links;  // planted in out/: name, target
        std::vector<std::string> expectOut;
    };
    // The 300-character name component is too long for the file system, so making the file below
    // long/ fails.
    const std::string strLong(300, 'n');
    const std::vector<Case> cases = {
        {"directory link",
         {{"sub/planted.txt", "evil"}, {"sub/made/", ""}, {"sub/", ""}, {"good.txt", "g"}},
         {{"sub", "../elsewhere"}},
         {"good.txt", "sub"}},
        {"deeper directory link",
         {{"a/sub/x/planted.txt", "evil"}, {"a/ok.txt", "o"}},
         {{"a", ""}, {"a/sub", "../../elsewhere"}},
         {"a/", "a/ok.txt", "a/sub"}},
        {"absolute directory link", {{"abs/planted.txt", "evil"}}, {{"abs", "@elsewhere"}}, {"abs"}},
        {"file link at the target",
         {{"t.txt", "evil"}, {"u.txt", "u"}},
         {{"t.txt", "../elsewhere/t.txt"}},
         {"t.txt", "u.txt"}},
        {"name too long", {{"long/" + strLong, "x"}, {"after.txt", "a"}}, {}, {"after.txt", "long/"}},
        {"file then a path through it", {{"f", "file"}, {"f/g", "evil"}}, {}, {"f"}},
        {"link entry then a path through it",
         {{"lnk", "../elsewhere", rztest::kZipSymlinkMode}, {"lnk/x", "evil"}},
         {},
         {"lnk"}},
    };
    // Each case starts with an empty out/ and an elsewhere/ holding only t.txt, which serves as a
    // canary for writes that leave the destination.
    for (const Case& c : cases) {
        fs::remove_all(m_strDest);
        fs::remove_all(m_dir / "elsewhere");
        fs::create_directory(m_strDest);
        fs::create_directory(m_dir / "elsewhere");
        m_dir.write("elsewhere/t.txt", "kept");
        for (const auto& link : c.links) {
            if (link.second.empty()) fs::create_directory(m_strDest + "/" + link.first);
            else if (link.second[0] == '@')
                fs::create_directory_symlink(m_dir / link.second.substr(1), m_strDest + "/" + link.first);
            else fs::create_symlink(link.second, m_strDest + "/" + link.first);
        }
        ASSERT_TRUE(WriteZip(m_strZip, c.items)) << c.szName;
        // Stdout is captured because the extractor reports a skipped entry there, as "error
        // opening" or "couldn't create directory".
        testing::internal::CaptureStdout();
        EXPECT_EQ(VXZIP_PARTIAL, VxUnzip(m_strZip.c_str(), m_strDest.c_str())) << c.szName;
        const std::string strOut = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(strOut.find("error opening ") != std::string::npos ||
                    strOut.find("couldn't create directory ") != std::string::npos)
            << c.szName << strOut;
        // Whatever the case, elsewhere/ must keep exactly its one file with its old content.
        EXPECT_EQ((std::vector<std::string>{"t.txt"}), Tree(m_dir / "elsewhere")) << c.szName;
        EXPECT_EQ("kept", TempDir::read(m_dir / "elsewhere/t.txt")) << c.szName;
        EXPECT_EQ(c.expectOut, Tree(m_strDest)) << c.szName;
    }
    // The same archive extracts whole once nothing stands in its way.
    ASSERT_TRUE(WriteZip(m_strZip, {{"sub/planted.txt", "fine"}, {"sub/made/", ""}}));
    // The archive's first two entries are used again, now with no link in out/, to show that the
    // cases above failed only because of what was planted.
    fs::remove_all(m_strDest);
    fs::create_directory(m_strDest);
    EXPECT_EQ(0, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    EXPECT_EQ((std::vector<std::string>{"sub/", "sub/made/", "sub/planted.txt"}), Tree(m_strDest));
}

TEST_F(ZipExtractTest, DamagedDirectoryRecordFailsTheCall) {
    std::vector<ZipItem> items;
    for (int i = 0; i < 5; ++i) items.push_back({"f" + std::to_string(i) + ".txt", "data"});
    ASSERT_TRUE(WriteZip(m_strZip, items, 0));
    std::string strBytes = TempDir::read(m_strZip);
    size_t uPos = std::string::npos;
    // uPos starts at npos, and npos + 1 wraps to 0, so the first search begins at the start; three
    // searches for the central directory signature stop at the record for f2.
    for (int i = 0; i < 3; ++i) uPos = strBytes.find("PK\x01\x02", uPos + 1);  // the third directory record
    ASSERT_NE(std::string::npos, uPos);
    // Overwriting a byte inside the signature means the walk to the next entry fails after f1, so
    // only f0 and f1 get extracted.
    strBytes[uPos + 2] = 'X';
    m_dir.write("pack.zip", strBytes);
    testing::internal::CaptureStdout();
    const int nResult = VxUnzip(m_strZip.c_str(), m_strDest.c_str());
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(UNZ_BADZIPFILE, nResult);
    EXPECT_NE(std::string::npos, strOut.find("with zipfile in unzGoToNextFile\n")) << strOut;
    EXPECT_EQ((std::vector<std::string>{"f0.txt", "f1.txt"}), Tree(m_strDest));
}

TEST_F(ZipExtractTest, SingleNamedEntryRefusedOrNotWritten) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"../up.txt", "evil"}, {"sub/x.txt", "x"}}));
    fs::create_directory_symlink(m_dir / "elsewhere", m_strDest + "/sub");
    fs::create_directory(m_dir / "elsewhere");
    const fs::path cwd = fs::current_path();
    // The link makes sub lead into elsewhere/, so a named sub/x.txt could only be written outside
    // the destination.
    fs::current_path(m_strDest);  // a named entry is extracted into the working directory
    struct Case {
        const char* szEntry;
        int nExpect;
    };
    // "../up.txt" gives VXZIP_REFUSED, and "sub/x.txt" through the link gives VXZIP_BAD_ARGS; the
    // checks after restoring the directory show that nothing was written in either case.
    for (Case c : {Case{"../up.txt", VXZIP_REFUSED}, Case{"sub/x.txt", VXZIP_BAD_ARGS}}) {
        rztest::LogCapture log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.nExpect, RunZip({"", "-o", m_strZip, c.szEntry})) << c.szEntry;
        testing::internal::GetCapturedStdout();
    }
    fs::current_path(cwd);
    EXPECT_TRUE(Tree(m_dir / "elsewhere").empty());
    EXPECT_FALSE(fs::exists(m_dir / "up.txt"));
}

TEST_F(ZipExtractTest, NameChecks) {
    struct Case {
        const char* szName;
        bool bSafe;
    };
    // Only a whole ".." component counts as unsafe, so "..a/b.." passes, and "./" is allowed; a
    // leading "/" or "\", a drive prefix and an empty name do not pass.
    for (Case c :
         {Case{"a.txt", true}, Case{"a/b/c", true}, Case{"..a/b..", true}, Case{"a/./b", true}, Case{"", false},
          Case{"/x", false}, Case{"\\x", false}, Case{"x/..", false}, Case{"x/../y", false}, Case{"d:x", false}})
        EXPECT_EQ(c.bSafe, VxZipNameIsSafe(c.szName)) << c.szName;
}

TEST_F(ZipExtractTest, SingleEntryAndNoPathOptions) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"d/one.txt", "1"}, {"d/two.txt", "2"}}));
    const fs::path cwd = fs::current_path();
    fs::current_path(m_strDest);
    // A named entry keeps its path, so it lands in d/two.txt below the working directory, and an
    // entry not in the archive gives VXZIP_NOT_FOUND.
    EXPECT_EQ(0, RunZip({"", m_strZip, "d/two.txt"}));
    EXPECT_EQ(VXZIP_NOT_FOUND, RunZip({"", m_strZip, "d/three.txt"}));
    fs::current_path(cwd);
    EXPECT_EQ((std::vector<std::string>{"d/", "d/two.txt"}), Tree(m_strDest));

    fs::remove_all(m_strDest);
    fs::create_directory(m_strDest);
    // -oe combines overwrite with dropping paths, and -d may come after the archive; both files
    // then land at the top of the destination.
    EXPECT_EQ(0, RunZip({"", "-oe", m_strZip, "-d", m_strDest}));
    EXPECT_EQ((std::vector<std::string>{"one.txt", "two.txt"}), Tree(m_strDest));
}

// Only "/" separates directories on disk; a backslash ends the path only for -e.
TEST_F(ZipExtractTest, BackslashIsPartOfANameUnlessPathsAreDropped) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"w\\x.txt", "x"}, {"d/\\y\\", ""}}));
    EXPECT_EQ(0, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    // "d/\y\" becomes a directory whose own name is "\y\", and "w\x.txt" stays one file name.
    EXPECT_EQ((std::vector<std::string>{"d/", "d/\\y\\/", "w\\x.txt"}), Tree(m_strDest));
    fs::remove_all(m_strDest);
    fs::create_directory(m_strDest);
    // With -e the part after the last "\" is kept too, so w\x.txt becomes x.txt and the directory
    // entry leaves nothing behind.
    EXPECT_EQ(0, RunZip({"", "-oe", m_strZip, "-d", m_strDest}));
    EXPECT_EQ((std::vector<std::string>{"x.txt"}), Tree(m_strDest));
}

TEST_F(ZipExtractTest, ArgumentAndOpenFailures) {
    ASSERT_TRUE(WriteZip(m_dir / "named.zip", {{"n.txt", "n"}}));
    const std::string strNoExt = m_dir / "named";
    const std::string strMissing = m_dir / "missing";
    struct Case {
        std::vector<std::string> args;
        int nExpect;
    };
    // A lone program name returns 0 and the argument failures return 1; when the name has no file,
    // name.zip is tried, and that case writes out/n.txt, which is checked at the end.
    const std::vector<Case> cases = {
        {{""}, 0},
        {{"", "-o"}, 1},                                   // no archive
        {{"", "-o", strMissing, "-d", m_strDest}, 1},      // neither name nor name.zip
        {{"", "-o", strNoExt, "-d", m_strDest}, 0},        // ".zip" appended
        {{"", "-o", strNoExt, "-d", m_dir / "nodir"}, 1},  // destination missing
        {{"", "-o", m_dir / "out", "-d", m_strDest}, 1},   // not an archive
    };
    for (const Case& c : cases) EXPECT_EQ(c.nExpect, RunZip(c.args)) << c.args.size() << " " << c.args.back();
    EXPECT_EQ(VXZIP_BAD_ARGS, VxZipExtract(0, nullptr));
    EXPECT_EQ("n", TempDir::read(m_strDest + "/n.txt"));
}

TEST_F(ZipExtractTest, DamagedEntryFailsAndLeavesNoFile) {
    const std::string strData(5000, 'q');
    // Level 0 stores the data as it is, so it can be found in the archive bytes and a byte inside
    // it changed in place.
    ASSERT_TRUE(WriteZip(m_strZip, {{"ok.txt", "fine"}, {"bad.txt", strData}}, 0));
    std::string strBytes = TempDir::read(m_strZip);
    size_t uPos = strBytes.find(strData);
    ASSERT_NE(std::string::npos, uPos);
    strBytes[uPos + 100] = 'Z';  // stored data no longer matches its checksum
    m_dir.write("pack.zip", strBytes);
    // The checksum failure ends the call with UNZ_CRCERROR, and the half-written bad.txt is
    // removed while ok.txt, extracted earlier, stays.
    EXPECT_EQ(UNZ_CRCERROR, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    EXPECT_EQ((std::vector<std::string>{"ok.txt"}), Tree(m_strDest));
}

TEST_F(ZipExtractTest, ShortWriteFailsAndLeavesNoFile) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"big.bin", std::string(20000, 'w')}, {"next.txt", "n"}}));
    // A file size limit makes the target's writes come up short.
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Going over the file size limit raises SIGXFSZ, which would kill the process; ignoring it
    // makes the write come back short instead.
    void (*pfnOld)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    testing::internal::CaptureStdout();
    const int nResult = VxUnzip(m_strZip.c_str(), m_strDest.c_str());
    const std::string strOut = testing::internal::GetCapturedStdout();
    // The limit and the signal handler are both restored before the checks, so a failed
    // expectation cannot leave them set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, pfnOld);
    EXPECT_EQ(VXZIP_WRITE_ERROR, nResult);
    const std::string strMessage = "error in writing extracted file";
    ASSERT_GE(strOut.size(), strMessage.size()) << strOut;
    EXPECT_EQ(strMessage, strOut.substr(strOut.size() - strMessage.size())) << strOut;  // the last text, as it is
    EXPECT_TRUE(Tree(m_strDest).empty());  // the partial file removed, the next entry not reached
}

TEST_F(ZipExtractTest, ByteLimitStopsAnExpandingArchive) {
    ASSERT_TRUE(
        WriteZip(m_strZip, {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(20000, 'b')}, {"c.bin", "c"}}));
    // a.bin's 600 bytes fit under 10000, but b.bin's 20000 would push the total past it; the limit
    // is global, so it is set back to the default straight away.
    VxZipSetMaxTotalBytes(10000);
    EXPECT_EQ(VXZIP_TOO_LARGE, VxUnzip(m_strZip.c_str(), m_strDest.c_str()));
    VxZipSetMaxTotalBytes(kVxZipMaxTotalBytesDefault);
    EXPECT_EQ((std::vector<std::string>{"a.bin"}), Tree(m_strDest));  // b removed, c not reached
}

TEST_F(ZipExtractTest, ListsInsteadOfExtracting) {
    ASSERT_TRUE(WriteZip(m_strZip, {{"s.txt", "stored"}}, 0));
    testing::internal::CaptureStdout();
    // -l prints the table without extracting, even when -d names a destination; level 0 shows as
    // "Stored".
    EXPECT_EQ(0, RunZip({"", "-l", m_strZip, "-d", m_strDest}));
    const std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, strOut.find("  Length  Method     Size Ratio   Date    Time   CRC-32     Name\n"));
    EXPECT_NE(std::string::npos, strOut.find("Stored"));
    EXPECT_NE(std::string::npos, strOut.find("s.txt"));
    EXPECT_TRUE(Tree(m_strDest).empty());
}

}  // namespace
