// Test helper: the rozodaru executable as a child process, its standard output and
// error in one file (or error in a file of its own), waited for with a deadline
// (killed when it passes).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WaitUntil.h"

namespace rztest {

class ClientProcess {
public:
    ~ClientProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts the client with the arguments; its output goes to strOutput, its
    // standard error too unless strErrors names a file of its own.
    bool Start(const std::vector<std::string>& vecArgs, const std::string& strOutput,
               const std::string& strErrors = std::string()) {
        m_strOutput = strOutput;
        // Emptied before the fork: a wait that starts before the child opens the file
        // must not find the text of an earlier run written to the same file.
        const int fdEmpty = ::open(strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fdEmpty >= 0) ::close(fdEmpty);
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = ::open(strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(strErrors.empty() ? fd : ::open(strErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            const int nullIn = ::open("/dev/null", O_RDONLY);
            dup2(nullIn, STDIN_FILENO);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(RZ_CLIENT_EXE));
            for (const std::string& s : vecArgs) argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            execv(RZ_CLIENT_EXE, argv.data());
            _exit(127);
        }
        return m_pid > 0;
    }

    // The wait status once the child ended, or -1 when it was still running at the
    // deadline (it is then killed).
    int Wait(std::chrono::milliseconds deadline = kWaitDeadline) {
        int status = -1;
        const bool bEnded = WaitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, deadline);
        if (!bEnded) return -1;
        m_pid = -1;
        return status;
    }

    // Waits until the output holds the text; false at the deadline.
    bool WaitForOutput(const std::string& strText) {
        return WaitUntil([&] { return Output().find(strText) != std::string::npos; });
    }

    // Signals the child while it runs (never kill(-1): once waited for, nothing is sent).
    void Signal(int nSignal) {
        if (m_pid > 0) kill(m_pid, nSignal);
    }
    std::string Output() const { return TempDir::read(m_strOutput); }

private:
    pid_t m_pid = -1;
    std::string m_strOutput;
};

// Runs the client to its end; answers the wait status (-1: killed at the deadline).
inline int RunClient(const std::vector<std::string>& vecArgs, const std::string& strOutput,
                     const std::string& strErrors = std::string()) {
    ClientProcess client;
    if (!client.Start(vecArgs, strOutput, strErrors)) return -1;
    return client.Wait();
}

}  // namespace rztest
