// CCBBitReader: decoding the scene document's integers, floats, strings and string
// cache, each read bounded by the data.
#include "ccb/CCBBitReader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"
#include "support/ccEndian.h"

namespace e2d {
namespace extension {

namespace {
// The 64 bits in the opposite order.
unsigned long long reversedBits(unsigned long long v) {
    // Swaps neighbouring bits, then pairs, then nibbles, which reverses the bits inside each byte;
    // the byte swap then reverses the byte order, so bit 0 ends as bit 63.
    v = (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
    v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
    return ccEndian::swapped(uint64_t(v));
}
}  // namespace

void CCBBitReader::start(const unsigned char* pBytes, unsigned long nSize) {
    m_pBytes = pBytes;
    // A null buffer counts as empty, so the first checked read fails as at the end of the data.
    m_nSize = pBytes ? nSize : 0;
    m_nCurrentByte = 0;
    m_stringCache.clear();
}

void CCBBitReader::finish() {
    m_pBytes = nullptr;
    m_nSize = 0;
    m_nCurrentByte = 0;
    // Swapping with an empty vector frees the cache's memory, which clear() would keep.
    std::vector<std::string>().swap(m_stringCache);
}

bool CCBBitReader::skipPrefix(const unsigned char* pPrefix, unsigned long n) {
    // Compares against the first n bytes of the data, whatever the cursor.
    if (!m_pBytes || m_nSize < n || std::memcmp(m_pBytes, pPrefix, n) != 0) return false;
    m_nCurrentByte += n;
    return true;
}

void CCBBitReader::fail(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    vfail(pszFormat, args);
    va_end(args);
}

void CCBBitReader::vfail(const char* pszFormat, va_list args) {
    // Only the first failure logs; a longer message is cut to 511 characters.
    if (m_bFailed) return;
    m_bFailed = true;
    char message[512];
    std::vsnprintf(message, sizeof message, pszFormat, args);
    CCLog("CCBReader: %s; the document is not read", message);
}

bool CCBBitReader::outOfData(unsigned long n) {
    if (m_bFailed) return false;
    // The cursor is tested first so that the subtraction cannot wrap.
    if (m_nCurrentByte > m_nSize || m_nSize - m_nCurrentByte < n) {
        fail("a record runs past the end of the data (byte %lu of %lu)", m_nCurrentByte, m_nSize);
        return false;
    }
    return true;
}

int CCBBitReader::readLongInt(bool bSigned) {
    if (m_bFailed) return 0;
    unsigned long long code = 0;
    const unsigned long start = m_nCurrentByte;
    unsigned bit = 0;  // in the byte at the cursor
    int zeros = 0;
    // readBit also answers false when the data ends, so m_bFailed tells a zero bit from a failure.
    while (!readBit(&bit)) {
        if (m_bFailed) return 0;
        if (++zeros > 32) {
            fail("the integer at byte %lu has more than 32 leading zero bits", start);
            return 0;
        }
    }
    // The value bits come highest first. Example: stream bits 0,0,1,1,0 give zeros = 2 and value
    // bits 1,0, so code = 0b110 = 6, which decodes to 5 unsigned or -3 signed.
    for (int a = zeros - 1; a >= 0; --a) {
        if (readBit(&bit)) code |= 1ull << a;
        if (m_bFailed) return 0;
    }
    code |= 1ull << zeros;
    // A partly read byte is skipped, so the next integer starts on a byte boundary.
    if (bit != 0) ++m_nCurrentByte;
    return decodeInt(code, bSigned);
}

bool CCBBitReader::readWideCode(unsigned long long bits, unsigned zeros, unsigned long long* pCode) {
    const unsigned used = 2 * zeros + 1;
    // The marking bit and value bits take 2·zeros+1 bits, and a code wider than the 64 bits read
    // returns false. Example: 20 zeros take 41 bits, which is 6 bytes.
    if (used > 64) return false;  // the long way reads (or refuses) it
    const unsigned long long value = bits >> (zeros + 1);
    *pCode = (1ull << zeros) | reversedBits(value) >> (64 - zeros);
    m_nCurrentByte += (used + 7) / 8;
    return true;
}

float CCBBitReader::readFloatSlowly() {
    const unsigned char type = readByte();
    if (m_bFailed) return 0;
    switch (type) {
        case 0: return 0.0f;
        case 1: return 1.0f;
        case 2: return -1.0f;
        case 3: return 0.5f;
        case 4: return float(readInt(true));
        default: {
            if (!need(4)) return 0;
            // Any other type byte is followed by the float's four bits-bytes, little-endian,
            // copied rather than cast.
            const uint32_t bits = ccReadLE32(m_pBytes + m_nCurrentByte);
            m_nCurrentByte += 4;
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
    }
}

std::string CCBBitReader::readUTF8() {
    if (!need(2)) return std::string();
    const unsigned long length = ccReadBE16(m_pBytes + m_nCurrentByte);
    m_nCurrentByte += 2;
    if (!need(length)) return std::string();
    const char* text = reinterpret_cast<const char*>(m_pBytes + m_nCurrentByte);
    m_nCurrentByte += length;
    // The string stops at its first NUL, but the cursor moves past the whole length.
    return std::string(text, strnlen(text, length));
}

void CCBBitReader::readStringCache() {
    const unsigned count = unsigned(readInt(false));
    // A large count on short data stops at the first failed string.
    for (unsigned i = 0; i < count && !m_bFailed; ++i) {
        std::string s = readUTF8();
        if (!m_bFailed) m_stringCache.push_back(s);
    }
}

const std::string& CCBBitReader::missingCachedString(unsigned index) {
    // It is static, so the returned reference stays valid.
    static const std::string kNone;
    if (m_bFailed) return kNone;
    if (index >= m_stringCache.size()) {
        fail("string index %u is beyond the string cache (%zu strings)", index, m_stringCache.size());
        return kNone;
    }
    return m_stringCache[index];
}

}  // namespace extension
}  // namespace e2d
