// Socket and clock helpers shared by the HTTP workers and the socket service.
#include "net/VxSockOps.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <cerrno>
#include <cstring>

// Seconds and nanoseconds are combined in 64 bits and then cut to 32, so the value wraps about
// every 49.7 days; only the unsigned difference of two readings is meaningful.
unsigned VxSockNowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned)((unsigned long long)ts.tv_sec * 1000ull + (unsigned long long)ts.tv_nsec / 1000000ull);
}

bool VxSockIsRetry(int err) { return err == EINTR || err == EAGAIN || err == EWOULDBLOCK; }

bool VxSockSetNonBlocking(int fd) {
    int on = 1;
    return ioctl(fd, FIONBIO, &on) == 0;
}

ssize_t VxSockSend(int fd, const void* data, size_t len) { return send(fd, data, len, MSG_NOSIGNAL); }

unsigned VxSockResolveIPv4(const char* host) {
    if (!host || !*host) return 0;
    struct in_addr quad;
    // A dotted quad is parsed directly; anything else goes to getaddrinfo, which is limited to
    // IPv4 stream results, and the first AF_INET address in the list is kept.
    if (inet_pton(AF_INET, host, &quad) == 1) return quad.s_addr;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return 0;
    unsigned addr = 0;
    for (struct addrinfo* it = list; it && !addr; it = it->ai_next) {
        if (it->ai_family == AF_INET && it->ai_addr) addr = ((const struct sockaddr_in*)it->ai_addr)->sin_addr.s_addr;
    }
    freeaddrinfo(list);
    return addr;
}

int VxSockWait(int fd, short events, int timeoutMs) {
    struct pollfd p;
    p.fd = fd;
    p.events = events;
    p.revents = 0;
    int n = poll(&p, 1, timeoutMs);
    // An interrupted poll is reported as a timeout (0), so the caller checks its own deadline
    // again instead of seeing an error.
    if (n < 0) return errno == EINTR ? 0 : -1;
    // revents may also carry POLLERR, POLLHUP or POLLNVAL even though they were not requested.
    return n == 0 ? 0 : p.revents;
}
