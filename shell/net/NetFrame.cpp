// The game-server frame: hash, encoding, stream cutting and unit checks.
#include "net/NetFrame.h"

#include <string.h>

#include <atomic>

#include "VxLog.h"

namespace NetFrame {

namespace {

// Atomic because the stream cutter runs on the socket thread while SetMaxFrameSize may be called
// from another one; every PacketSize call reads it once, so a change takes effect on the next cut.
std::atomic<uint32_t> s_uMaxFrameSize(kDefaultMaxFrameSize);

// The source label that CheckFailed writes into each check line.
const char* const kCheckSource = "RozOdaru/GameNet/NetMgr";

// The caller must make sure at least kMarkerSize bytes can be read at p.
bool HasMarker(const char* p) {
    static const unsigned char kMarker[kMarkerSize] = {0xFF, 0xFF, 0xFF, 0xFF};
    return memcmp(p, kMarker, kMarkerSize) == 0;
}

// Big-endian read of four bytes at p; for example, bytes 00 00 01 00 give 256.
uint32_t ReadBE32(const char* p) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return ((uint32_t)u[0] << 24) | ((uint32_t)u[1] << 16) | ((uint32_t)u[2] << 8) | (uint32_t)u[3];
}

void WriteBE32(char* p, uint32_t v) {
    p[0] = (char)(v >> 24);
    p[1] = (char)(v >> 16);
    p[2] = (char)(v >> 8);
    p[3] = (char)v;
}

// The number in the log line is the label each call passes with its expression.
void CheckFailed(const char* pszExpr, int nLine) {
    WriteLog("*IF_NOT(%s)* in %s, %d", pszExpr, kCheckSource, nLine);
}

}  // namespace

uint32_t BPHash(const char* pData, size_t uSize) {
    // Each step shifts the hash left by 7, so a byte five or more places from the end
    // has been shifted past bit 31: only the last five bytes decide the result.
    const size_t kLive = 5;
    uint32_t h = 0;
    // The signed-char cast sign-extends a byte of 0x80 or more, so it XORs ones into the high
    // bits. For example, "AB" gives (0x41 << 7) ^ 0x42 = 0x20C2.
    for (size_t i = uSize > kLive ? uSize - kLive : 0; i < uSize; ++i) h = (h << 7) ^ (uint32_t)(int32_t)(signed char)pData[i];
    return h;
}

void Encode(const char* pPayload, size_t uSize, std::vector<char>& vecOut) {
    // The frame is the payload plus 12 bytes; for example, a 5-byte payload gives 17 bytes with
    // the length field 9.
    vecOut.resize(uSize + kOverhead);
    char* p = vecOut.data();
    memset(p, 0xFF, kMarkerSize);
    WriteBE32(p + kMarkerSize, (uint32_t)(uSize + kHashSize));
    // The copy is skipped for an empty payload, so pPayload may then be null.
    if (uSize != 0) memcpy(p + kMarkerSize + kLengthSize, pPayload, uSize);
    WriteBE32(p + kMarkerSize + kLengthSize + uSize, BPHash(pPayload, uSize));
}

int PacketSize(const std::vector<char>& vecBuffer) {
    const uint32_t uMax = GetMaxFrameSize();
    if (vecBuffer.size() < kMarkerSize) return 0;
    const char* p = vecBuffer.data();
    if (!HasMarker(p)) {
        // A unit without the marker is text and is cut just after its first zero byte; for
        // example, "OK\0..." gives 3.
        const void* pZero = memchr(p, 0, vecBuffer.size());
        if (pZero != nullptr) return (int)((const char*)pZero - p) + 1;
        if (vecBuffer.size() > uMax) {
            WriteLog("NetMgr: text unit of more than %u bytes without its end, closing", uMax);
            return -1;
        }
        return 0;
    }
    if (vecBuffer.size() < kMarkerSize + kLengthSize) return 0;
    uint32_t uLength = ReadBE32(p + kMarkerSize);
    // The length counts the payload and the hash, so it is never below 4.
    if (uLength < kHashSize || uLength > uMax) {
        WriteLog("NetMgr: frame length %u outside 4..%u, closing", uLength, uMax);
        return -1;
    }
    // The marker and the length field are added; for example, a length of 9 gives a 17-byte unit.
    // SetMaxFrameSize's cap keeps this sum a positive int.
    return (int)(uLength + kMarkerSize + kLengthSize);
}

bool Decode(const std::vector<char>& vecUnit, StringT<char>& strPayload) {
    const size_t uSize = vecUnit.size();
    if (uSize < kMarkerSize) {
        // A short text unit ("OK" and its zero) is dropped as silently as a long one.
        if (uSize != 0 && vecUnit[uSize - 1] == '\0') return false;
        CheckFailed("sizeof(PACKET_ID) <= rBuffer.size()", 150);
        return false;
    }
    const char* p = vecUnit.data();
    if (!HasMarker(p)) return false;
    if (uSize < kMarkerSize + kLengthSize) {
        CheckFailed("sizeof(PACKET_ID) + sizeof(HEAD_SIZE_TYPE) <= rBuffer.size()", 161);
        return false;
    }
    // Read as 64-bit so that adding the header sizes cannot wrap.
    uint64_t uLength = ReadBE32(p + kMarkerSize);
    if (uLength + kMarkerSize + kLengthSize != uSize) {
        CheckFailed("size + sizeof(PACKET_ID) + sizeof(HASH_RET_TYPE) == rBuffer.size()", 169);
        return false;
    }
    if (uLength < kHashSize) {
        CheckFailed("size >= sizeof(HASH_RET_TYPE)", 169);
        return false;
    }
    const char* pData = p + kMarkerSize + kLengthSize;
    const size_t uData = (size_t)uLength - kHashSize;
    // A frame whose length field is exactly 4 carries no payload and is refused.
    if (uData == 0) {
        CheckFailed("!data.empty()", 176);
        return false;
    }
    // The hash is the four bytes right after the payload, compared big-endian.
    if (ReadBE32(pData + uData) != BPHash(pData, uData)) {
        CheckFailed("hash == BPHash(data)", 182);
        return false;
    }
    strPayload.assign(pData, uData);
    return true;
}

void SetMaxFrameSize(uint32_t uBytes) {
    const uint32_t uLimit = 0x7FFFFFF0u;  // the cut size must stay a positive int
    // For example, 0 gives the 8 MiB default, and 0xFFFFFFFF is cut to 0x7FFFFFF0.
    s_uMaxFrameSize = uBytes == 0 ? kDefaultMaxFrameSize : (uBytes > uLimit ? uLimit : uBytes);
}
uint32_t GetMaxFrameSize() { return s_uMaxFrameSize; }

}  // namespace NetFrame
