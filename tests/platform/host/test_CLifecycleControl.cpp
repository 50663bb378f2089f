// The control surface's line reader: complete lines only, as they arrive, from a
// file that grows and from a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "TempDir.h"
#include "host/CLifecycleControl.h"

namespace {

using Lines = std::vector<std::string>;

TEST(CLifecycleControlTest, GrowingFileGivesCompleteLinesAsTheyCome) {
    rztest::TempDir dir;
    const std::string strPath = dir.write("control", "background\r\nmemory-warning 2\nforeg");
    CLifecycleControl control;
    std::string strError;
    ASSERT_TRUE(control.Open(strPath, strError)) << strError;
    EXPECT_EQ((Lines{"background", "memory-warning 2"}), control.Poll());
    EXPECT_EQ(Lines{}, control.Poll());
    std::ofstream(strPath, std::ios::app) << "round\n\n\nquit\n";
    EXPECT_EQ((Lines{"foreground", "quit"}), control.Poll());
}

TEST(CLifecycleControlTest, FifoWithoutAWriterYetDoesNotBlock) {
    rztest::TempDir dir;
    const std::string strPath = dir / "fifo";
    ASSERT_EQ(0, mkfifo(strPath.c_str(), 0600));
    CLifecycleControl control;
    std::string strError;
    ASSERT_TRUE(control.Open(strPath, strError)) << strError;
    EXPECT_EQ(Lines{}, control.Poll());
    const int fd = ::open(strPath.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(11, write(fd, "background\n", 11));
    EXPECT_EQ(Lines{"background"}, control.Poll());
    close(fd);
    EXPECT_EQ(Lines{}, control.Poll());
}

// Standard input's open file is shared with the shell that started the client: it is
// read without blocking while the reader lives and left blocking again afterwards.
TEST(CLifecycleControlTest, StandardInputIsReadAndLeftBlocking) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const int savedStdin = dup(STDIN_FILENO);
    ASSERT_GE(savedStdin, 0);
    ASSERT_EQ(STDIN_FILENO, dup2(fds[0], STDIN_FILENO));
    {
        CLifecycleControl control;
        std::string strError;
        ASSERT_TRUE(control.Open("-", strError)) << strError;
        EXPECT_EQ(Lines{}, control.Poll());
        ASSERT_EQ(5, write(fds[1], "quit\n", 5));
        EXPECT_EQ(Lines{"quit"}, control.Poll());
    }
    EXPECT_EQ(0, fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK);
    dup2(savedStdin, STDIN_FILENO);
    for (int fd : {savedStdin, fds[0], fds[1]}) close(fd);
}

// A source that never runs dry gives the frame loop back after each poll, and a line
// too long to be a command is skipped whole; the commands after it still arrive.
TEST(CLifecycleControlTest, EndlessSourcesAndOverlongLinesDoNotHoldTheLoop) {
    CLifecycleControl zero;
    std::string strError;
    ASSERT_TRUE(zero.Open("/dev/zero", strError)) << strError;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Lines{}, zero.Poll());

    rztest::TempDir dir;
    const std::string strPath = dir.write("control", std::string(300 * 1024, 'x') + "\nquit\n");
    CLifecycleControl control;
    ASSERT_TRUE(control.Open(strPath, strError)) << strError;
    Lines all;
    for (int i = 0; i < 10 && all.empty(); ++i) {
        const Lines lines = control.Poll();
        all.insert(all.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(Lines{"quit"}, all);
}

TEST(CLifecycleControlTest, MissingSourceIsNamed) {
    CLifecycleControl control;
    std::string strError;
    EXPECT_FALSE(control.Open("/nonexistent/control", strError));
    EXPECT_NE(std::string::npos, strError.find("/nonexistent/control")) << strError;
    EXPECT_EQ(Lines{}, control.Poll());
}

}  // namespace
