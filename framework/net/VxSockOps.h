// Small socket and clock helpers shared by the HTTP workers and the socket service:
// errno classes, non-blocking mode, SIGPIPE-free sends, IPv4 lookup, a millisecond clock.
#pragma once
#include <sys/types.h>
#include <cstddef>

// Milliseconds of a monotonic clock (wraps at 32 bits; take differences as unsigned).
unsigned VxSockNowMs();
// True for the errno values after which an operation is simply tried again.
bool VxSockIsRetry(int err);
// Switches the descriptor to non-blocking mode (FIONBIO); false on failure.
bool VxSockSetNonBlocking(int fd);
// send() that never raises SIGPIPE on a broken connection.
ssize_t VxSockSend(int fd, const void* data, size_t len);
// IPv4 address (network byte order) of a dotted quad or a host name; 0 when unresolved.
unsigned VxSockResolveIPv4(const char* host);
// Waits up to timeoutMs for the events on fd; the poll revents, 0 on timeout, -1 on error.
int VxSockWait(int fd, short events, int timeoutMs);
