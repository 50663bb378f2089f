// MD5 (RFC 1321): the four-round compression function, padding and hex output.
#include <cstdio>
#include <cstring>
#include <type_traits>
#include "CMd5.h"

#include "VxEndian.h"

// The script binding frees digests without running a destructor.
static_assert(std::is_trivially_destructible<CMd5>::value, "CMd5 must stay a plain record");

namespace {

// One additive constant for each of Transform's 64 steps, indexed by the step number i.
const uint32_t s_uSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
const uint8_t s_ucShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Every amount in s_ucShift lies between 4 and 23, so the shift by 32 - n never reaches 32.
inline uint32_t Rotl(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

CMd5::CMd5(const StringT<char>& strText) {
    Init();
    Update(strText.data(), strText.size());
}

// An nMode equal to MD5_FROM_PACKAGES digests strPath through DigestResource. Any other value
// opens strPath as a plain file.
CMd5::CMd5(const StringT<char>& strPath, int nMode) {
    Init();
    if (nMode == MD5_FROM_PACKAGES) {
        DigestResource(strPath);
    } else {
        DigestFile(strPath);
    }
}

// Both constructors call this before any Update, because Update and Finish depend on a zero bit
// count and a clear m_bFinal.
void CMd5::Init() {
    m_uState[0] = 0x67452301;
    m_uState[1] = 0xefcdab89;
    m_uState[2] = 0x98badcfe;
    m_uState[3] = 0x10325476;
    m_uBitCount = 0;
    memset(m_ucBuffer, 0, sizeof(m_ucBuffer));
    memset(m_ucDigest, 0, sizeof(m_ucDigest));
    m_bFinal = false;
}

// Runs the 64 steps over one 64-byte block, read as sixteen little-endian words, and adds the
// result into m_uState. Callers always pass a full 64 bytes.
void CMd5::Transform(const uint8_t* pBlock) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = VxReadLE32(pBlock + i * 4);
    }
    uint32_t a = m_uState[0], b = m_uState[1], c = m_uState[2], d = m_uState[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function f and word order g. For example, step
        // 17 is in group 1 and reads x[(5 * 17 + 1) % 16], which is x[6].
        switch (i / 16) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        // Rotates the four words: the old d becomes a, and only b takes the newly mixed value.
        const uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + s_uSine[i] + x[g], s_ucShift[i / 16][i % 4]);
        a = t;
    }
    m_uState[0] += a;
    m_uState[1] += b;
    m_uState[2] += c;
    m_uState[3] += d;
}

void CMd5::Update(const void* pData, size_t uLen) {
    if (m_bFinal || !uLen) return;
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    // Counts the bytes already waiting in m_ucBuffer, taken before the bit count grows. After 100
    // bytes, 36 are waiting.
    size_t used = (size_t)((m_uBitCount >> 3) & 63);
    m_uBitCount += (uint64_t)uLen << 3;
    // Tops up a partly filled buffer first. It is transformed only once it holds 64 bytes;
    // otherwise the bytes wait for the next call.
    if (used) {
        const size_t take = uLen < 64 - used ? uLen : 64 - used;
        memcpy(m_ucBuffer + used, p, take);
        p += take;
        uLen -= take;
        used += take;
        if (used < 64) return;
        Transform(m_ucBuffer);
    }
    // Full blocks are transformed straight from the caller's data, and the remainder, fewer than
    // 64 bytes, waits at the start of the buffer.
    for (; uLen >= 64; p += 64, uLen -= 64) Transform(p);
    memcpy(m_ucBuffer, p, uLen);
}

void CMd5::Finish() {
    uint8_t length[8];
    // The length is captured before padding, since the Update calls below raise m_uBitCount.
    VxWriteLE64(length, m_uBitCount);
    static const uint8_t s_ucPad[64] = {0x80};
    const size_t used = (size_t)((m_uBitCount >> 3) & 63);
    // Pads so that the data ends 8 bytes before a block boundary, with 0x80 first and zeros after.
    // 20 bytes waiting take 36 pad bytes; 60 waiting take 60, spilling into a second block.
    Update(s_ucPad, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);
    for (int i = 0; i < 4; ++i) {
        VxWriteLE32(m_ucDigest + i * 4, m_uState[i]);
    }
    // Set only after the last Update, which would otherwise return at once. From here on, Update
    // ignores new data.
    m_bFinal = true;
}

StringT<char> CMd5::GetResult() {
    // The first call finishes the digest, and later calls return the same 32-character lowercase
    // text.
    if (!m_bFinal) Finish();
    static const char s_szHex[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; ++i) {
        text[i * 2] = s_szHex[m_ucDigest[i] >> 4];
        text[i * 2 + 1] = s_szHex[m_ucDigest[i] & 0xF];
    }
    text[32] = '\0';
    return StringT<char>(text, 32);
}

void CMd5::DigestFile(const StringT<char>& strPath) {
    FILE* file = fopen(strPath.c_str(), "rb");
    if (!file) return;  // digests as empty input
    uint8_t chunk[1024];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0) Update(chunk, got);
    fclose(file);
}
