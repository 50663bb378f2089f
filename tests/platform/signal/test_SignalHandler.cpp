// The crash handler in child processes: a fatal signal writes its line (reason,
// description, backtrace) to the day's log and to standard error, and the child dies
// by that very signal; SIGPIPE is ignored; other signals keep their dispositions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "signal/SignalHandler.h"

namespace {

// Runs body in a forked child with the handler installed, logging into dir and with
// standard error in dir/stderr; answers the child's wait status.
template <class Body>
int RunChild(const rztest::TempDir& dir, Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        SetCrashLogDir(dir.path().c_str());
        SetCrashAppInfo("App : Sample 1.2(34)\nDevice : x86_64\nOS Version : Linux 6\n");
        InstallSignalHandlers();
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The one ".log" file the child wrote, or empty.
std::string ReadLog(const rztest::TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".log") return rztest::TempDir::read(entry.path().string());
    }
    return std::string();
}

TEST(SignalHandlerTest, FatalSignalIsLoggedAndKillsTheProcessByItself) {
    const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
    for (int nSignal : kSignals) {
        SCOPED_TRACE(strsignal(nSignal));
        rztest::TempDir dir;
        const int status = RunChild(dir, [nSignal] { raise(nSignal); });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(nSignal, WTERMSIG(status));

        const std::string strReason = "Unhandled exception Signal " + std::to_string(nSignal) + " was raised.\n";
        const std::string strLog = ReadLog(dir);
        EXPECT_EQ(0u, strLog.find(strReason + "App : Sample 1.2(34)\nDevice : x86_64\nOS Version : Linux 6\n, "))
            << strLog;
        // The backtrace names the code that raised the signal; the line ends with its date.
        EXPECT_NE(std::string::npos, strLog.find("test_platform")) << strLog;
        EXPECT_NE(std::string::npos, strLog.find(" -- 20")) << strLog;
        EXPECT_EQ('\n', strLog.empty() ? 0 : strLog.back());
        const std::string strErr = rztest::TempDir::read(dir / "stderr");
        EXPECT_NE(std::string::npos, strErr.find("Crash!!!! " + strReason)) << strErr;
    }
}

TEST(SignalHandlerTest, BrokenPipeIsIgnoredAndWritesNothing) {
    rztest::TempDir dir;
    const int status = RunChild(dir, [] {
        raise(SIGPIPE);
        int fds[2];
        if (pipe(fds) != 0) _exit(3);
        close(fds[0]);
        if (write(fds[1], "x", 1) != -1 || errno != EPIPE) _exit(4);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("", ReadLog(dir));
}

TEST(SignalHandlerTest, OtherSignalsKeepTheirDispositions) {
    rztest::TempDir dir;
    const int status = RunChild(dir, [] {
        const int kUntouched[] = {SIGCHLD, SIGCONT, SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM};
        for (int nSignal : kUntouched) {
            struct sigaction action;
            sigaction(nSignal, nullptr, &action);
            if (action.sa_handler != SIG_DFL) _exit(10 + nSignal % 50);
        }
        raise(SIGCHLD);
        raise(SIGWINCH);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("", ReadLog(dir));
}

TEST(SignalHandlerTest, WithoutALogDirectoryOnlyStandardErrorHearsOfIt) {
    rztest::TempDir dir;
    const int status = RunChild(dir, [] {
        SetCrashLogDir(nullptr);
        raise(SIGABRT);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGABRT, WTERMSIG(status));
    EXPECT_EQ("", ReadLog(dir));
    EXPECT_NE(std::string::npos, rztest::TempDir::read(dir / "stderr").find("Signal 6 was raised."));
}

TEST(SignalHandlerTest, AppInfoText) {
    char sz[256];
    FormatCrashAppInfo(sz, sizeof(sz), "Sample", "2.10.3", "210", "x86_64", "Linux", nullptr);
    EXPECT_STREQ("App : Sample 2.10.3(210)\nDevice : x86_64\nOS Version : Linux \n", sz);
}

}  // namespace
