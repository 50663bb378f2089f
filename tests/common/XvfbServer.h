// Test helper: a private Xvfb server on a display it picks itself; DISPLAY points at
// it while it runs. start() fails (with the reason) when Xvfb is not installed.
#pragma once

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace rztest {

// Starts Xvfb as a child process, learns the display it chose through a pipe, and exports that
// display to the rest of the process. The destructor stops and reaps the child whenever the fork
// succeeded, even after start() gave up waiting.
class XvfbServer {
public:
    bool start(std::string& why) {
        const char* binary = "/usr/bin/Xvfb";
        if (access(binary, X_OK) != 0) {
            why = "Xvfb is not installed";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            // With -displayfd, Xvfb picks a free display and writes its number and a newline to
            // this descriptor.
            execl(binary, binary, "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the cleanup copied from the parent.
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd p = {fds[0], POLLIN, 0};
            // Polling with a 100 ms timeout keeps the 30-second deadline checked while Xvfb
            // starts.
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            why = "Xvfb did not report its display";
            return false;
        }
        // A report of "5" and a newline gives ":5".
        m_display = ":" + number.substr(0, number.find('\n'));
        setenv("DISPLAY", m_display.c_str(), 1);
        return true;
    }
    ~XvfbServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace rztest
