// Non-blocking TCP socket with an output queue and a packet-cutting input buffer.
#include "net/CVxSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CVxUtil.h"
#include "VxLog.h"
#include "net/VxSockOps.h"

namespace {
// Returned by Resolve when the host has no address; Connect gives up on it.
const unsigned long kUnresolved = CVxUtil::kUnresolved;
// Bytes asked for per recv call; Recv stops after a read shorter than this.
const size_t kRecvChunk = 4096;
}  // namespace

CVxSocket::CVxSocket() : m_nId(-1), m_nSocket(-1), m_uOutputHead(0), m_pfnSize(nullptr) {}

CVxSocket::~CVxSocket() {
    Close();
}

// Dotted IPv4 text is converted without a lookup. Other names go to the utility service when it
// exists, otherwise to VxSockResolveIPv4, whose 0 becomes kUnresolved.
unsigned long CVxSocket::Resolve(const StringT<char>& host) {
    struct in_addr quad;
    if (inet_pton(AF_INET, host.c_str(), &quad) == 1) return quad.s_addr;
    CVxUtil* pUtil = CVxUtil::GetSingletonPtr();
    if (pUtil) return pUtil->GetHostByName(host);
    unsigned addr = VxSockResolveIPv4(host.c_str());  // no utility service: ask uncached
    return addr ? addr : kUnresolved;
}

// Close runs first, so a reused object releases its old descriptor and buffers. A SO_LINGER
// failure is only logged, while a buffer-size failure closes the socket and fails Init.
bool CVxSocket::Init(int nId, lpGetPacketSizeFunc pfnSize) {
    if (!pfnSize) {  // the check names the parameter as the log has always read
        WriteLog("*IF_NOT(%s)* in %s, %d", "lpGetPacketSizeFunc", __FILE__, __LINE__);
        return false;
    }
    Close();
    m_nSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_nSocket < 0) {
        m_nSocket = -1;
        WriteLog("VxNet: Socket init Error! Code:%d.", errno);
        return false;
    }
    struct linger off = {0, 0};
    if (setsockopt(m_nSocket, SOL_SOCKET, SO_LINGER, &off, sizeof(off)) != 0)
        WriteLog("VxNet: SetSockOpt[SO_LINGER] Error! Code:%d.", errno);
    int rcv = 65536, snd = 32768;
    if (setsockopt(m_nSocket, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof(rcv)) != 0) {
        WriteLog("VxNet: SetSockOpt[SO_RCVBUF] Error! Code:%d.", errno);
        Close();
        return false;
    }
    if (setsockopt(m_nSocket, SOL_SOCKET, SO_SNDBUF, &snd, sizeof(snd)) != 0) {
        WriteLog("VxNet: SetSockOpt[SO_SNDBUF] Error! Code:%d.", errno);
        Close();
        return false;
    }
    // Non-blocking, so connect, send and recv return at once and never stall the socket thread.
    VxSockSetNonBlocking(m_nSocket);
    m_nId = nId;
    m_pfnSize = pfnSize;
    return true;
}

bool CVxSocket::Connect(int nId, const StringT<char>& host, unsigned short port, lpGetPacketSizeFunc pfnSize) {
    if (!Init(nId, pfnSize)) return false;
    unsigned long addr = Resolve(host);
    if (addr == kUnresolved) return false;
    struct sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = (in_addr_t)addr;
    if (connect(m_nSocket, (const struct sockaddr*)&sa, sizeof(sa)) == 0) return true;
    int err = errno;
    // On a non-blocking socket connect normally answers EINPROGRESS. Success or failure is learned
    // later through SO_ERROR.
    if (err == EINPROGRESS || err == EAGAIN || err == EINTR) return true;
    WriteLog("VxNet: Connect failed! Code:%d. ", err);
    Close();
    return false;
}

// The output and input locks are taken one after the other, never together.
void CVxSocket::Close() {
    {
        CVxAutoLock guard(m_outputLock);
        if (m_nSocket != -1) close(m_nSocket);
        m_nSocket = -1;
        m_vecOutput.clear();
        m_uOutputHead = 0;
    }
    CVxAutoLock guard(m_inputLock);
    m_vecInput.clear();
}

bool CVxSocket::Send(const std::vector<char>& rBuffer) {
    IF_NOT(!rBuffer.empty()) return false;
    CVxAutoLock guard(m_outputLock);
    // Queued output goes first: writing now would let these bytes overtake it, so they are
    // appended behind.
    if (!m_vecOutput.empty()) {
        m_vecOutput.insert(m_vecOutput.end(), rBuffer.begin(), rBuffer.end());
        return true;
    }
    ssize_t n = m_nSocket == -1 ? -1 : VxSockSend(m_nSocket, rBuffer.data(), rBuffer.size());
    if (n < 0) {
        int err = m_nSocket == -1 ? EBADF : errno;
        if (!VxSockIsRetry(err)) {
            WriteLog("VxNet: Send failed. Code:%d.", err);
            return false;
        }
        n = 0;
    }
    // A partial write queues the rest: 100 bytes with 60 taken leaves 40 for Flush. A retry error
    // counts as 0 written, so the whole buffer is queued.
    if ((size_t)n < rBuffer.size()) m_vecOutput.insert(m_vecOutput.end(), rBuffer.begin() + n, rBuffer.end());
    return true;
}

bool CVxSocket::HasPendingData() {
    CVxAutoLock guard(m_outputLock);
    return !m_vecOutput.empty();
}

// Sends from m_uOutputHead and compacts once the sent part reaches half. Example: with 1000 bytes
// queued, sending 600 gives head 600 ≥ 500, so those bytes are erased and head returns to 0;
// sending 300 only moves the head.
bool CVxSocket::Flush() {
    CVxAutoLock guard(m_outputLock);
    if (m_nSocket == -1) return false;
    if (m_vecOutput.empty()) return true;
    ssize_t n = VxSockSend(m_nSocket, m_vecOutput.data() + m_uOutputHead, m_vecOutput.size() - m_uOutputHead);
    if (n < 0) {
        if (VxSockIsRetry(errno)) return true;
        WriteLog("VxNet: Send failed. Code:%d.", errno);
        return false;
    }
    m_uOutputHead += (size_t)n;
    if (m_uOutputHead == m_vecOutput.size()) {
        m_vecOutput.clear();
        m_uOutputHead = 0;
    } else if (m_uOutputHead >= m_vecOutput.size() / 2) {
        m_vecOutput.erase(m_vecOutput.begin(), m_vecOutput.begin() + (std::ptrdiff_t)m_uOutputHead);
        m_uOutputHead = 0;
    }
    return true;
}

// The limit is checked before each read, so the input may pass uMaxInput by less than one chunk.
// Returns true on would-block or a short read, and false on an error or the peer's orderly close
// (0 bytes).
bool CVxSocket::Recv(unsigned uMaxInput) {
    if (m_nSocket == -1) return false;
    char scratch[kRecvChunk];
    for (;;) {
        if (GetInputSize() >= uMaxInput) return true;
        ssize_t n = recv(m_nSocket, scratch, sizeof(scratch), 0);
        if (n < 0) {
            if (VxSockIsRetry(errno)) return true;
            DbgPrtOut("VxNet: Recv failed! Code:%d.", errno);
            return false;
        }
        if (n == 0) {
            DbgPrtOut("VxNet: Recv failed! Remote closed.");
            return false;
        }
        AppendInput(scratch, (size_t)n);
        if ((size_t)n < sizeof(scratch)) return true;
    }
}

// The size function sees the whole input. A positive size the input already holds is cut off and
// appended to out. A 0 or a size not yet received waits for more; a negative size closes the
// socket.
bool CVxSocket::GetPacket(std::vector<char>& out) {
    int size;
    {
        CVxAutoLock guard(m_inputLock);
        if (m_vecInput.empty() || !m_pfnSize) return false;
        size = m_pfnSize(m_vecInput);
        if (size > 0 && (size_t)size <= m_vecInput.size()) {
            out.insert(out.end(), m_vecInput.begin(), m_vecInput.begin() + size);
            m_vecInput.erase(m_vecInput.begin(), m_vecInput.begin() + size);
            return true;
        }
    }
    // Close takes the input lock itself, so it runs after the guarded block ends.
    if (size < 0) {
        DbgPrtOut("VxNet: Illegal packet! Connection reset.");
        Close();
    }
    return false;
}

void CVxSocket::AppendInput(const char* data, size_t len) {
    CVxAutoLock guard(m_inputLock);
    m_vecInput.insert(m_vecInput.end(), data, data + len);
}

size_t CVxSocket::GetInputSize() {
    CVxAutoLock guard(m_inputLock);
    return m_vecInput.size();
}
