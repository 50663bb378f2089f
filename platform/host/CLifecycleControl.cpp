// Non-blocking line reader of the lifecycle control surface.
#include "host/CLifecycleControl.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>

#include <cstring>

namespace {

// Bytes read in one poll (a source that never runs dry, such as /dev/zero, must not
// hold the frame loop) and the longest line kept (a longer one is no command).
const size_t kPollBytes = 64 * 1024;
const size_t kMaxLine = 64 * 1024;

}  // namespace

bool CLifecycleControl::Open(const std::string& strSource, std::string& strError) {
    if (strSource == "-") {
        // The flags belong to the open file the shell shares with us: they are put
        // back when the reader goes, or the terminal is left non-blocking.
        m_fd = STDIN_FILENO;
        m_nStdinFlags = fcntl(m_fd, F_GETFL);
        if (m_nStdinFlags >= 0) fcntl(m_fd, F_SETFL, m_nStdinFlags | O_NONBLOCK);
        return true;
    }
    // A FIFO opened for reading without a writer yet does not block with O_NONBLOCK.
    m_fd = ::open(strSource.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        strError = "cannot open the control source '" + strSource + "': " + strerror(errno);
        return false;
    }
    m_bOwned = true;
    return true;
}

CLifecycleControl::~CLifecycleControl() {
    if (m_bOwned && m_fd >= 0) ::close(m_fd);
    if (!m_bOwned && m_fd >= 0 && m_nStdinFlags >= 0) fcntl(m_fd, F_SETFL, m_nStdinFlags);
}

std::vector<std::string> CLifecycleControl::Poll() {
    std::vector<std::string> vecLines;
    if (m_fd < 0 || m_bEnded) return vecLines;
    char buf[4096];
    for (size_t uRead = 0; uRead < kPollBytes;) {
        const ssize_t n = ::read(m_fd, buf, sizeof(buf));
        if (n > 0) {
            m_strPending.append(buf, static_cast<size_t>(n));
            uRead += static_cast<size_t>(n);
            continue;
        }
        // A regular file or standard input at its end is done; a FIFO without a
        // writer reads as its end too, but may get one later.
        if (n == 0 && m_bOwned) break;
        if (n == 0) m_bEnded = true;
        break;  // EAGAIN: nothing more for now
    }
    size_t start = 0;
    for (size_t nl = m_strPending.find('\n'); nl != std::string::npos; nl = m_strPending.find('\n', start)) {
        std::string strLine = m_strPending.substr(start, nl - start);
        if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
        if (m_bSkipping) m_bSkipping = false;  // the end of an over-long line
        else if (!strLine.empty()) vecLines.push_back(strLine);
        start = nl + 1;
    }
    m_strPending.erase(0, start);
    if (m_strPending.size() > kMaxLine) {
        if (!m_bSkipping) fprintf(stderr, "rozodaru: a control line longer than %zu bytes is skipped\n", kMaxLine);
        m_bSkipping = true;
        m_strPending.clear();
    }
    if (m_bEnded && !m_strPending.empty()) {
        vecLines.push_back(m_strPending);
        m_strPending.clear();
    }
    return vecLines;
}
