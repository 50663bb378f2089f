// The download file: append mode, opening size, write results and the size counters.
#include <gtest/gtest.h>

#include "FrameworkTestEnv.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "http/CVxHttpFile.h"

// GetInitFileSize on a file that does not exist creates it empty and returns 0, so the file exists
// afterwards even though nothing was written.
TEST(HttpFile, InitSizeOfMissingFileCreatesItEmpty) {
    rztest::EnsureFramework();
    rztest::TempDir dir;
    CVxHttpFile f;
    f.SetFileName(dir / "new.bin");
    EXPECT_EQ(f.GetInitFileSize(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "new.bin"));
    // The parent directory is missing, so the file cannot be created; the result is still 0, and
    // the only sign of failure is the single logged line.
    f.SetFileName(dir / "no-such-dir/x.bin");
    rztest::LogCapture log;
    EXPECT_EQ(f.GetInitFileSize(), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"VxPatch: Open File To GetSize Failed!"});
}

TEST(HttpFile, OpenAppendsAfterExistingBytes) {
    rztest::EnsureFramework();
    rztest::TempDir dir;
    std::string path = dir.write("part.bin", std::string(1000, 'a'));
    CVxHttpFile f;
    f.SetFileName(path);
    // OpenFile opens in append mode, so the 1000 existing bytes stay and later writes land after
    // them.
    ASSERT_TRUE(f.OpenFile());
    ASSERT_TRUE(f.OpenFile());  // the first stream is closed, not leaked
    EXPECT_EQ(f.GetInitFileSize(), 1000);
    // Despite its name, ReadBuffer writes the given bytes into the open file and returns true when
    // all of them are written.
    EXPECT_TRUE(f.ReadBuffer("tail", 4));
    f.CloseFile();
    EXPECT_EQ(rztest::TempDir::read(path), std::string(1000, 'a') + "tail");
    EXPECT_EQ(f.GetInitFileSize(), 1004);  // closed: measured again
}

TEST(HttpFile, TruncateStartsTheOpenFileAgain) {
    rztest::EnsureFramework();
    rztest::TempDir dir;
    std::string path = dir.write("whole.bin", "stale part");
    CVxHttpFile f;
    f.SetFileName(path);
    EXPECT_FALSE(f.TruncateFile());  // nothing open
    EXPECT_EQ(rztest::TempDir::read(path), "stale part");
    ASSERT_TRUE(f.OpenFile());
    EXPECT_EQ(f.GetInitFileSize(), 10);
    EXPECT_TRUE(f.ReadBuffer("xy", 2));
    // TruncateFile empties the file while it stays open, dropping the 10 old bytes and the 2 just
    // written; the init size falls to 0 and writing goes on from the start.
    ASSERT_TRUE(f.TruncateFile());
    EXPECT_EQ(f.GetInitFileSize(), 0);
    EXPECT_TRUE(f.ReadBuffer("fresh", 5));
    f.CloseFile();
    EXPECT_EQ(rztest::TempDir::read(path), "fresh");
}

TEST(HttpFile, WritesThatCannotHappenReportFailure) {
    rztest::EnsureFramework();
    rztest::TempDir dir;
    CVxHttpFile f;
    f.SetFileName(dir / "x.bin");
    EXPECT_FALSE(f.ReadBuffer("abc", 3));  // no open file
    ASSERT_TRUE(f.OpenFile());
    // A null data pointer with a nonzero length is refused, and nothing reaches the file, which is
    // still empty below.
    EXPECT_FALSE(f.ReadBuffer(nullptr, 3));
    f.CloseFile();
    EXPECT_EQ(rztest::TempDir::read(dir / "x.bin"), "");

    CVxHttpFile full;
    // /dev/full opens like a normal file, but every write to it fails for lack of space, so the
    // failure only shows up at ReadBuffer.
    full.SetFileName("/dev/full");
    ASSERT_TRUE(full.OpenFile());
    rztest::LogCapture log;
    EXPECT_FALSE(full.ReadBuffer("abc", 3));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"VxPatch: Write Data Into File Failed!"});

    CVxHttpFile dirAsFile;
    // A directory path cannot be opened as a file, so OpenFile fails.
    dirAsFile.SetFileName(dir.path());
    EXPECT_FALSE(dirAsFile.OpenFile());
}

// SetFileSize(1000, 100) makes GetFileSize return its second argument, 100; the counters need no
// framework setup and no file.
TEST(HttpFile, SizeCounters) {
    CVxHttpFile f;
    f.SetFileSize(1000, 100);
    f.SetHasRecvSize(40);
    EXPECT_EQ(f.GetFileSize(), 100);
    EXPECT_EQ(f.GetHasRecvSize(), 40);
}
