// CCBBitReader: the bit-level stream of a ".ccbi" scene document. Integers are
// Elias-gamma coded, least significant bit of each byte first, each ending on a byte
// boundary; floats carry a type byte (0, 1, -1, 0.5, an integer, or 4 little-endian
// bytes); strings are a 16-bit big-endian length and the bytes; the string cache is
// read once and named by index after.
//
// Every read is bounded by the data: the first read past the end, a string index
// beyond the cache or an integer code with more than 32 leading zero bits fails the
// stream with one log line, and every later read answers 0 or empty.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/ccEndian.h"

namespace e2d {
namespace extension {

// Each byte with its bits in the opposite order.
struct CCBReversedBytes {
    unsigned char table[256];
    constexpr CCBReversedBytes() : table() {
        for (int b = 0; b < 256; ++b) {
            int r = 0;
            for (int i = 0; i < 8; ++i) r |= (b >> i & 1) << (7 - i);
            table[b] = (unsigned char)r;
        }
    }
    constexpr unsigned char operator[](unsigned long long b) const { return table[b]; }
};
inline constexpr CCBReversedBytes kCCBReversedBytes{};

// The integer codes that fit in one byte read from its lowest bit (up to three zeros,
// the marking one bit, as many value bits): each byte's code, 0 for the others.
struct CCBByteCodes {
    unsigned char table[256];
    constexpr CCBByteCodes() : table() {
        for (int b = 1; b < 256; ++b) {
            int zeros = 0;
            while (!(b >> zeros & 1)) ++zeros;
            if (2 * zeros + 1 > 8) continue;
            int code = 1;
            for (int i = 1; i <= zeros; ++i) code = code << 1 | (b >> (zeros + i) & 1);
            table[b] = (unsigned char)code;
        }
    }
    constexpr unsigned char operator[](unsigned char b) const { return table[b]; }
};
inline constexpr CCBByteCodes kCCBByteCodes{};

class CCBBitReader {
public:
    // Reads the bytes from the first (the caller keeps them alive); the cache is emptied.
    void start(const unsigned char* pBytes, unsigned long nSize);
    // Forgets the bytes and frees the cache once the reading is over; a failure stays,
    // and every later read fails as at the end of the data.
    void finish();
    // True when the stream starts with the n bytes; they are skipped.
    bool skipPrefix(const unsigned char* pPrefix, unsigned long n);

    int readInt(bool bSigned) {
        // Most of a document's integers are codes of one byte.
        if (!m_bFailed && m_nCurrentByte < m_nSize) {
            if (const unsigned char code = kCCBByteCodes[m_pBytes[m_nCurrentByte]]) {
                ++m_nCurrentByte;
                return decodeInt(code, bSigned);
            }
        }
        unsigned long long code;
        if (!m_bFailed && readShortInt(&code)) return decodeInt(code, bSigned);
        return readLongInt(bSigned);
    }
    float readFloat() {
        // The usual forms without a call: a constant, an integer, 4 bytes; the rest
        // (and every failure) the long way.
        if (m_bFailed || m_nCurrentByte >= m_nSize) return readFloatSlowly();
        const unsigned char type = m_pBytes[m_nCurrentByte];
        if (type < 4) {
            ++m_nCurrentByte;
            return kConstants[type];
        }
        if (type == 4) {
            ++m_nCurrentByte;
            return float(readInt(true));
        }
        if (m_nSize - m_nCurrentByte < 5) return readFloatSlowly();
        const uint32_t bits = ccReadLE32(m_pBytes + m_nCurrentByte + 1);
        m_nCurrentByte += 5;
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    unsigned char readByte() { return need(1) ? m_pBytes[m_nCurrentByte++] : 0; }
    // n bytes, as n readByte calls read them (a colour's three at once).
    void readBytes(unsigned char* pOut, unsigned long n) {
        if (!m_bFailed && m_nCurrentByte <= m_nSize && m_nSize - m_nCurrentByte >= n) {
            std::memcpy(pOut, m_pBytes + m_nCurrentByte, n);
            m_nCurrentByte += n;
            return;
        }
        for (unsigned long i = 0; i < n; ++i) pOut[i] = readByte();
    }
    bool readBool() { return readByte() != 0; }
    std::string readUTF8();
    // The cache: a count, then that many strings.
    void readStringCache();
    // A string of the cache; it lives as long as the stream's cache.
    const std::string& readCachedString() {
        const unsigned index = unsigned(readInt(false));
        if (!m_bFailed && index < m_stringCache.size()) return m_stringCache[index];
        return missingCachedString(index);
    }

    // A record decoded at once. When the longest form it may take (at most nine bytes a
    // number, given to the constructor) lies in the bytes ahead, its numbers are decoded
    // from a cursor of its own without a check per read, and keep() moves the stream
    // past them; nothing of the stream changes before. It refuses what it leaves to the
    // checked reads (an integer of more than sixteen value bits, fewer bytes ahead, a
    // failed reading): every later read answers false, and the caller reads the record
    // the checked way from its start.
    class Quick {
    public:
        Quick(CCBBitReader& stream, unsigned long nLongest)
            : m_stream(stream),
              m_p(!stream.m_bFailed && stream.m_nCurrentByte <= stream.m_nSize &&
                          stream.m_nSize - stream.m_nCurrentByte >= nLongest
                      ? stream.m_pBytes + stream.m_nCurrentByte
                      : nullptr) {}
        bool readInt(bool bSigned, int* pOut) {
            if (!m_p) return false;
            if (const unsigned char code = kCCBByteCodes[*m_p]) {
                ++m_p;
                *pOut = decodeInt(code, bSigned);
                return true;
            }
            const unsigned long long bits = ccReadLE64(m_p);
            const unsigned zeros = bits ? unsigned(__builtin_ctzll(bits)) : 64;
            if (zeros > 16) return refuse();
            *pOut = decodeInt(shortCode(bits, zeros), bSigned);
            m_p += codeBytes(zeros);
            return true;
        }
        // As CCBBitReader::readFloat.
        bool readFloat(float* pOut) {
            if (!m_p) return false;
            const unsigned char type = *m_p;
            if (type < 4) {
                ++m_p;
                *pOut = kConstants[type];
                return true;
            }
            if (type == 4) {
                ++m_p;
                int n;
                if (!readInt(true, &n)) return false;
                *pOut = float(n);
                return true;
            }
            const uint32_t bits = ccReadLE32(m_p + 1);
            std::memcpy(pOut, &bits, 4);
            m_p += 5;
            return true;
        }
        bool readByte(unsigned char* pOut) {
            if (!m_p) return false;
            *pOut = *m_p++;
            return true;
        }
        // A string of the cache, as readCachedString when the index is in it.
        bool readCachedString(const std::string** ppOut) {
            int index;
            if (!readInt(false, &index)) return false;
            if (unsigned(index) >= m_stream.m_stringCache.size()) return refuse();
            *ppOut = &m_stream.m_stringCache[unsigned(index)];
            return true;
        }
        // Moves the stream past what was read; false (nothing moved) after a refusal.
        bool keep() {
            if (!m_p) return false;
            m_stream.m_nCurrentByte = static_cast<unsigned long>(m_p - m_stream.m_pBytes);
            return true;
        }

    private:
        bool refuse() {
            m_p = nullptr;
            return false;
        }
        CCBBitReader& m_stream;
        const unsigned char* m_p;
    };

    // Ends the reading: the first failure is logged, later ones are not.
    void fail(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void vfail(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    // Ends the reading without a line (another reader has said why).
    void markFailed() { m_bFailed = true; }
    bool hasFailed() const { return m_bFailed; }

private:
    static constexpr float kConstants[4] = {0.0f, 1.0f, -1.0f, 0.5f};  // float types 0 to 3

    // readFloat from the type byte on, each read checked.
    float readFloatSlowly();
    // The empty string, failing the reading unless it has failed already.
    const std::string& missingCachedString(unsigned index);
    // Makes room for n more bytes at the cursor, else fails the reading.
    bool need(unsigned long n) {
        return !m_bFailed && m_nCurrentByte <= m_nSize && m_nSize - m_nCurrentByte >= n ? true : outOfData(n);
    }
    // The slow side of need: fails the reading unless the bytes are there after all.
    bool outOfData(unsigned long n);
    // An integer whose bits all lie in the next eight bytes, read at once into its
    // code (the marking one bit and the value bits); false, nothing read, otherwise.
    // Codes of up to sixteen value bits (most of a document's) are read here, wider
    // ones by readWideCode. Every integer starts on a byte boundary.
    bool readShortInt(unsigned long long* pCode) {
        // The next eight bytes, the first in the lowest bits: bits are read from the
        // lowest of each byte up.
        if (m_nSize < 8 || m_nCurrentByte > m_nSize - 8) return false;
        const unsigned long long bits = ccReadLE64(m_pBytes + m_nCurrentByte);
        if (bits == 0) return false;
        const unsigned zeros = unsigned(__builtin_ctzll(bits));
        if (zeros > 16) return readWideCode(bits, zeros, pCode);
        *pCode = shortCode(bits, zeros);
        m_nCurrentByte += codeBytes(zeros);
        return true;
    }
    // The code of up to sixteen value bits whose marking one bit follows the zeros:
    // after it the value's bits, the highest first, up to two bytes of them reversed a
    // byte at a time.
    static unsigned long long shortCode(unsigned long long bits, unsigned zeros) {
        unsigned long long code = 1ull << zeros;
        if (zeros > 8) {
            const unsigned long long value = bits >> (zeros + 1);
            code |=
                (unsigned(kCCBReversedBytes[value & 0xFF]) << 8 | kCCBReversedBytes[value >> 8 & 0xFF]) >> (16 - zeros);
        } else if (zeros > 0) {
            code |= unsigned(kCCBReversedBytes[bits >> (zeros + 1) & 0xFF]) >> (8 - zeros);
        }
        return code;
    }
    // The bytes a code with that many leading zeros takes.
    static unsigned codeBytes(unsigned zeros) { return (2 * zeros + 1 + 7) / 8; }
    bool readWideCode(unsigned long long bits, unsigned zeros, unsigned long long* pCode);
    // The integer bit by bit, when readShortInt cannot read it (or refuses it).
    int readLongInt(bool bSigned);
    static int decodeInt(unsigned long long code, bool bSigned) {
        long long num;
        if (bSigned) {
            const long long half = (long long)(code >> 1);
            num = (code & 1) ? half : -half;
        } else {
            num = (long long)code - 1;
        }
        return int((unsigned int)(unsigned long long)num);
    }
    // The bit at *pBit of the byte at the cursor; past the eighth the cursor moves on.
    bool readBit(unsigned* pBit) {
        if (!need(1)) return false;
        const bool bBit = (m_pBytes[m_nCurrentByte] & (1u << *pBit)) != 0;
        if (++*pBit >= 8) {
            *pBit = 0;
            ++m_nCurrentByte;
        }
        return bBit;
    }

    const unsigned char* m_pBytes = nullptr;
    unsigned long m_nSize = 0;
    unsigned long m_nCurrentByte = 0;
    bool m_bFailed = false;
    std::vector<std::string> m_stringCache;
};

}  // namespace extension
}  // namespace e2d
