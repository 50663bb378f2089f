// Cancel signal of an HTTP worker over an eventfd.
#include "http/CVxHttpCancel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>

namespace {
const unsigned kFlagSliceMs = 100;  // how often a wait without an event descriptor looks at the flag
}

CVxHttpCancel::CVxHttpCancel() : m_bRaised(false), m_nEventFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CVxHttpCancel::~CVxHttpCancel() {
    if (m_nEventFd >= 0) close(m_nEventFd);
}

void CVxHttpCancel::Raise() {
    m_bRaised.store(true, std::memory_order_release);
    if (m_nEventFd < 0) return;
    uint64_t one = 1;
    while (write(m_nEventFd, &one, sizeof(one)) < 0 && errno == EINTR) {}
}

int CVxHttpCancel::Wait(int fd, short events, unsigned waitMs) const {
    if (IsRaised()) return 0;
    if (m_nEventFd < 0 && waitMs > kFlagSliceMs) waitMs = kFlagSliceMs;
    struct pollfd p[2];
    p[0].fd = fd;  // poll skips a negative descriptor
    p[0].events = events;
    p[0].revents = 0;
    p[1].fd = m_nEventFd;
    p[1].events = POLLIN;
    p[1].revents = 0;
    int n = poll(p, 2, waitMs > (unsigned)INT32_MAX ? INT32_MAX : (int)waitMs);
    if (n <= 0 || IsRaised()) return 0;
    return p[0].revents;
}
