// CVxPackage: lookups, bounded reads, the later of two equal hashes, and damaged
// package files that must be refused or survived without an overrun.
#include <unistd.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "PackTestUtil.h"
#include "package/CVxPackage.h"

using rztest::RawPackage;

namespace {

// Each test gets a fresh temporary directory and an unopened CVxPackage. OpenBytes writes raw
// bytes there as "p.pak" and returns Open's result code, so hand-made and damaged layouts reach
// the reader without going through CPackBuilder.
class PackageReader : public ::testing::Test {
protected:
    // EnsureFramework runs in the constructor body, after m_dir and m_package are already
    // constructed but before any test code calls Open.
    PackageReader() { rztest::EnsureFramework(); }
    unsigned OpenBytes(const std::string& strBytes) {
        m_dir.write("p.pak", strBytes);
        return m_package.Open(m_dir.path().c_str(), "p.pak");
    }
    rztest::TempDir m_dir;
    CVxPackage m_package;
};

// Builds one index record by hand from the path's hash, the offset, the size and a fourth word, in
// that order. Two spellings of one path, such as "a/x" and "A/X", give records with equal hashes.
CFileBlockInfo Entry(const char* szPath, uint32_t uOffset, uint32_t uSize, uint32_t uExtra = 0) {
    CFileBlockInfo e = {HashPath(szPath), uOffset, uSize, uExtra};
    return e;
}

}  // namespace

// CPackBuilder writes a valid package of two files, one holding an embedded NUL. This checks the
// reader against the builder's layout rather than a hand-built one.
TEST_F(PackageReader, FindsAndReadsBuiltEntries) {
    CPackBuilder builder;
    std::string strError;
    ASSERT_TRUE(builder.AddFile("ini/font.ini", "Arial 12", &strError));
    ASSERT_TRUE(builder.AddFile("script/main.lua", std::string("a\0b", 3), &strError));
    ASSERT_TRUE(builder.Write(m_dir / "p.pak", &strError)) << strError;
    ASSERT_EQ((unsigned)VXR_OK, m_package.Open(m_dir.path().c_str(), "p.pak"));
    EXPECT_EQ(2u, m_package.GetEntryCount());

    // All three spellings hash alike: case is folded, backslashes become slashes, and repeated and
    // leading slashes are dropped. So each one finds the same 8-byte entry.
    for (const char* szPath : {"ini/font.ini", "INI\\FONT.INI", "//ini//font.ini"}) {
        unsigned uSize = 0;
        EXPECT_EQ(1, m_package.Find(szPath, &uSize)) << szPath;
        EXPECT_EQ(8u, uSize);
        char buf[8];
        EXPECT_EQ((unsigned)VXR_OK, m_package.Read(szPath, buf, 8));
        EXPECT_EQ("Arial 12", std::string(buf, 8));
    }
    char buf[3];
    EXPECT_EQ((unsigned)VXR_OK, m_package.Read("script/main.lua", buf, 3));
    EXPECT_EQ(std::string("a\0b", 3), std::string(buf, 3));
    // Find returns 0 for an absent path and accepts a null size pointer.
    EXPECT_EQ(0, m_package.Find("ini/other.ini", nullptr));
    EXPECT_EQ((unsigned)VXR_NOT_FOUND, m_package.Read("ini/other.ini", buf, 1));
    // Asking for 4 bytes of the 3-byte entry is refused as VXR_OUT_OF_RANGE rather than served as
    // a short read.
    EXPECT_EQ((unsigned)VXR_OUT_OF_RANGE, m_package.Read("script/main.lua", buf, 4));
}

TEST_F(PackageReader, ReadAtStaysInsideTheEntryAndItsBuffer) {
    // Two entries back to back: a read at the end of the first must not reach the second.
    std::string strData = "0123456789ABCDEF";
    // Data starts at offset 12, and 12 + 16 places the index just after the 16 data bytes. "d/one"
    // covers "0123456789" at 12..21 and "d/two" covers "ABCDEF" at 22..27.
    ASSERT_EQ((unsigned)VXR_OK,
              OpenBytes(RawPackage(2, 12 + 16, strData, {Entry("d/one", 12, 10), Entry("d/two", 22, 6)})));
    char buf[8];
    memset(buf, '#', sizeof(buf));
    // ReadAt takes the length and then the position: 4 bytes from position 6 end exactly at the
    // entry's size of 10. The '#' fill shows that nothing past those 4 bytes is written.
    EXPECT_EQ((unsigned)VXR_OK, m_package.ReadAt("d/one", buf, 4, 6));  // position + length == size
    EXPECT_EQ("6789####", std::string(buf, 8));
    // 6 + 5 = 11 exceeds 10, so the read is refused even though the file goes on; the next byte
    // belongs to "d/two".
    EXPECT_EQ((unsigned)VXR_OUT_OF_RANGE, m_package.ReadAt("d/one", buf, 5, 6));
    // 0xFFFFFFFF + 1 wraps to 0 in 32 bits, and the range check must still treat this as past the
    // end.
    EXPECT_EQ((unsigned)VXR_OUT_OF_RANGE, m_package.ReadAt("d/one", buf, 1, 0xFFFFFFFFu));  // no wrap-around
    EXPECT_EQ((unsigned)VXR_OK, m_package.ReadAt("d/two", buf, 6, 0));
    EXPECT_EQ("ABCDEF##", std::string(buf, 8));
}

TEST_F(PackageReader, LaterEntryOfEqualHashWinsAndFreeWordsAreIgnored) {
    std::string strData = "firstsecond";
    // "a/x" and "A/X" hash alike, so the second record (offset 17, size 6, the bytes "second")
    // replaces the first. The differing fourth words and the trailing 0xFFFFFFFF argument do not
    // change the lookup.
    ASSERT_EQ((unsigned)VXR_OK,
              OpenBytes(RawPackage(2, 12 + 11, strData, {Entry("a/x", 12, 5, 0xDEADBEEF), Entry("A/X", 17, 6, 7)},
                                   0xFFFFFFFFu)));
    // Duplicate hashes collapse to a single index entry.
    EXPECT_EQ(1u, m_package.GetEntryCount());
    char buf[6];
    EXPECT_EQ((unsigned)VXR_OK, m_package.Read("a/x", buf, 6));
    EXPECT_EQ("second", std::string(buf, 6));
}

TEST_F(PackageReader, DamagedHeadersAndIndexesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        unsigned uResult;
        size_t uEntries;
    } cases[] = {
        {"empty file", "", VXR_READ_FAILED, 0},
        {"short header", std::string(11, '\0'), VXR_READ_FAILED, 0},
        {"index past end", RawPackage(1, 4096, "", {}), VXR_READ_FAILED, 0},
        {"index cut short", RawPackage(3, 12, "", {Entry("a/b", 0, 0)}), VXR_READ_FAILED, 0},
        {"count near 2^32", RawPackage(0xFFFFFFFFu, 12, "", {Entry("a/b", 0, 0)}), VXR_READ_FAILED, 0},
        {"offset wraps", RawPackage(2, 0xFFFFFFF0u, "", {Entry("a/b", 0, 0)}), VXR_READ_FAILED, 0},
        {"no entries, offset past end", RawPackage(0, 0x7FFFFFFFu, "", {}), VXR_OK, 0},
        {"garbage", std::string("\x13\x37\xFF\xFF\x00\x10\x00\x00garbage!", 16), VXR_READ_FAILED, 0},
    };
    // Each row uses a fresh package, and a failed Open must leave zero entries and a Find that
    // answers 0. The 11-byte file is one byte short of the 12-byte header. "index cut short"
    // declares 3 records but holds 1. "count near 2^32" declares 0xFFFFFFFF records in a file
    // holding one. Zero entries are accepted whatever the index offset.
    for (const Case& c : cases) {
        CVxPackage package;
        m_dir.write("bad.pak", c.bytes);
        EXPECT_EQ(c.uResult, package.Open(m_dir.path().c_str(), "bad.pak")) << c.name;
        EXPECT_EQ(c.uEntries, package.GetEntryCount()) << c.name;
        EXPECT_EQ(0, package.Find("a/b", nullptr)) << c.name;
    }
    // A file that cannot be opened gives VXR_OPEN_FAILED, which is distinct from VXR_READ_FAILED
    // for a file whose contents are bad.
    EXPECT_EQ((unsigned)VXR_OPEN_FAILED, m_package.Open(m_dir.path().c_str(), "missing.pak"));
    CVxPackage dirPackage;
    // An empty name leaves the path pointing at the directory itself, and Open refuses it.
    EXPECT_EQ((unsigned)VXR_OPEN_FAILED, dirPackage.Open(m_dir.path().c_str(), ""));  // the directory itself
}

TEST_F(PackageReader, IndexOfFourGigabytesIsRefusedNotTruncated) {
    // A sparse file large enough to hold 2^28 + 1 entries: their byte count does not fit
    // the allocator's 32 bits, and a truncated count must not size the buffer.
    const std::string strFile = m_dir.write("huge.pak", RawPackage(0x10000001u, 12, "", {}));
    // The file is extended to hold the whole declared index of 2^28 + 1 records. The
    // index-past-end check therefore passes, and only the size of the allocation can refuse it.
    const off_t uSize = (off_t)12 + (off_t)0x10000001u * VX_PACK_ENTRY_SIZE;
    // truncate extends the file sparsely; where the file system cannot, the test is skipped rather
    // than failed.
    if (::truncate(strFile.c_str(), uSize) != 0) GTEST_SKIP() << "no sparse file of " << uSize << " bytes";
    rztest::LogCapture log;
    // The refusal is VXR_NO_MEMORY and is logged, and the package is left with no entries.
    EXPECT_EQ((unsigned)VXR_NO_MEMORY, m_package.Open(m_dir.path().c_str(), "huge.pak"));
    EXPECT_EQ(0u, m_package.GetEntryCount());
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(PackageReader, EntriesPastTheEndAreKeptAndTheirReadsFail) {
    rztest::LogCapture log;
    std::string strData = "good";
    // The index sits at 16, right after the 4 data bytes at 12. "d/long" claims 1000 bytes from
    // 12, and "d/wrap" starts at 0xFFFFFFFF, where adding 2 wraps around.
    ASSERT_EQ(
        (unsigned)VXR_OK,
        OpenBytes(RawPackage(3, 16, strData,
                             {Entry("d/good", 12, 4), Entry("d/long", 12, 1000), Entry("d/wrap", 0xFFFFFFFFu, 2)})));
    // Bad records do not fail Open the way a damaged header does. All 3 stay in the index, and a
    // single log line counts the 2 bad ones.
    EXPECT_EQ(3u, m_package.GetEntryCount());
    std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("2 entries past end of file")) << messages[0];
    char buf[4];
    EXPECT_EQ((unsigned)VXR_OK, m_package.Read("d/good", buf, 4));
    for (const char* szPath : {"d/long", "d/wrap"}) {
        EXPECT_EQ(1, m_package.Find(szPath, nullptr)) << szPath;
        // Reads of the bad entries fail as VXR_READ_FAILED, not VXR_OUT_OF_RANGE, even for length
        // 0 at position 0.
        EXPECT_EQ((unsigned)VXR_READ_FAILED, m_package.Read(szPath, buf, 1)) << szPath;
        EXPECT_EQ((unsigned)VXR_READ_FAILED, m_package.ReadAt(szPath, buf, 0, 0)) << szPath;
    }
}

// Two entries share a hash and the later one is damaged: the later still wins, and its
// reads fail rather than serve the earlier, stale bytes.
TEST_F(PackageReader, DamagedLaterEntryOfEqualHashWinsAndFails) {
    rztest::LogCapture log;
    ASSERT_EQ((unsigned)VXR_OK,
              OpenBytes(RawPackage(2, 12 + 5, "stale", {Entry("s/x", 12, 5), Entry("S/X", 12, 500)})));
    EXPECT_EQ(1u, m_package.GetEntryCount());
    unsigned uSize = 0;
    EXPECT_EQ(1, m_package.Find("s/x", &uSize));
    // Find reports the winning record's size of 500, not the stale 5.
    EXPECT_EQ(500u, uSize);
    char buf[5];
    EXPECT_EQ((unsigned)VXR_READ_FAILED, m_package.Read("s/x", buf, 5));

    rztest::ResourceTree tree;
    // The same layout is mounted through a resource tree, with a later size of 0xFFFFFFF0. A whole
    // read reports VXR_READ_FAILED, and a handle read yields no bytes.
    tree.Loose("res/s.pak", RawPackage(2, 12 + 5, "stale", {Entry("s/x", 12, 5), Entry("s/x", 12, 0xFFFFFFF0u)}));
    tree.List("s.pak\n");
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    EXPECT_EQ("<VXR_READ_FAILED>", rztest::ReadWhole("s/x"));
    EXPECT_EQ("", rztest::ReadByHandle("s/x"));
}

TEST_F(PackageReader, CloseForgetsTheIndex) {
    ASSERT_EQ((unsigned)VXR_OK, OpenBytes(RawPackage(1, 16, "data", {Entry("d/a", 12, 4)})));
    // Close drops the index, so a path that was found before now reads as VXR_NOT_FOUND.
    m_package.Close();
    EXPECT_EQ(0u, m_package.GetEntryCount());
    char c;
    EXPECT_EQ((unsigned)VXR_NOT_FOUND, m_package.Read("d/a", &c, 1));
}
