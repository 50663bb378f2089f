// BlockLZ level-1 compressor: one self-contained block per call. Every choice here
// (hash, match rules, limits, the stored-block test) decides the bytes produced, which
// the game server reads, so the output must stay the same bit for bit.
#include "BlockLZFormat.h"
#include "VxBlockLZ.h"

namespace Vx {
namespace BlockLZ {

namespace {

const uint32_t NO_VALUE = 0xFFFFFFFFu;

// The matching rule: a repeat further back than two bytes, or a run continuing right
// behind at least three literals (the seven bytes around p all equal).
inline bool IsMatch(const uint8_t* in, uint32_t p, uint32_t o, uint32_t uLiterals) {
    if (p - o > 2) return true;
    if (p != o + 1 || uLiterals < 3 || p <= 3) return false;
    const uint8_t c = in[p];
    for (uint32_t i = p - 3; i <= p + 3; ++i) {
        if (in[i] != c) return false;
    }
    return true;
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

// Index of the first differing byte of two unequal little-endian-ordered words.
inline uint32_t FirstDifference(uint64_t a, uint64_t b) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return (uint32_t)(__builtin_clzll(a ^ b) >> 3);
#else
    return (uint32_t)(__builtin_ctzll(a ^ b) >> 3);
#endif
}

// Match length at p against o: 3 to uLimit, by the format's byte-wise rule (3, 4 or 5
// at the first differing byte, then growing while bytes agree and the length is below
// uLimit, which is at least 7). Compared eight bytes at a time, with the same result.
inline uint32_t MatchLength(const uint8_t* in, uint32_t p, uint32_t o, uint32_t uLimit) {
    // Bytes p + 3 to p + 10 exist: p <= n - 11.
    uint64_t a = Load64(in + p + 3), b = Load64(in + o + 3);
    if (a != b) {
        const uint32_t len = 3 + FirstDifference(a, b);
        return len < uLimit ? len : uLimit;
    }
    uint32_t len = 11;
    if (len >= uLimit) return uLimit;
    while (len + 8 <= uLimit) {
        a = Load64(in + p + len);
        b = Load64(in + o + len);
        if (a != b) return len + FirstDifference(a, b);
        len += 8;
    }
    while (len < uLimit && in[p + len] == in[o + len]) ++len;
    return len;
}

// Writes the header (flags, block size, decompressed size); returns the header size.
uint32_t WriteHeader(uint8_t* out, uint32_t uFlags, uint32_t uHeader, uint32_t uDataSize, uint32_t uSize) {
    if (uHeader == BLOCK_SHORT_HEADER) {
        out[0] = (uint8_t)uFlags;
        out[1] = (uint8_t)(uHeader + uDataSize);
        out[2] = (uint8_t)uSize;
    } else {
        out[0] = (uint8_t)(uFlags | FLAG_LONG_HEADER);
        Store32(out + 1, uHeader + uDataSize);
        Store32(out + 5, uSize);
    }
    return uHeader;
}

uint32_t StoreBlock(const uint8_t* in, uint32_t uSize, uint8_t* out, uint32_t uHeader) {
    WriteHeader(out, FLAG_LEVEL1, uHeader, uSize, uSize);
    memcpy(out + uHeader, in, uSize);
    return uHeader + uSize;
}

// Closes the pending control word: the 31 item bits move to bits 0-30, bit 31 set.
inline void CloseControl(uint8_t* pControl, uint32_t uAcc) { Store32(pControl, (uAcc >> 1) | CONTROL_TOP); }

// Forgets every position. The value no 24-bit value can equal marks an empty entry, so
// a matching value alone tells that a position was stored.
inline void ForgetPositions(COMPRESS_STATE::ENTRY* entries) {
    for (uint32_t i = 0; i < BLOCK_HASH_SIZE; ++i) {
        entries[i].uValue = NO_VALUE;
        entries[i].uPosition = BLOCK_NO_POSITION;
    }
}

// Where the output stands: the data after the header, the pending control word, the
// next free byte, and the item bits gathered for the control word (bit 0 set once 31
// items are pending).
struct Output {
    uint8_t* data;
    uint8_t* control;
    uint8_t* op;
    uint32_t acc;
};

// Closes the full control word and opens the next group behind it.
inline void NextGroup(Output& out) {
    CloseControl(out.control, out.acc);
    out.control = out.op;
    out.op += 4;
    out.acc = CONTROL_TOP;
}

// Writes a back-reference of len bytes to the position stored under hash.
inline uint8_t* WriteMatch(uint8_t* op, uint32_t hash, uint32_t len) {
    if (len <= 17) {
        Store16(op, (hash << 4) | (len - 2));
        return op + 2;
    }
    Store16(op, hash << 4);
    op[2] = (uint8_t)len;
    return op + 3;
}

// Main phase: literals and back-references up to n - 11, from p on (p moves along).
// False when the data proves poor: the block is then stored as it is.
inline bool CompressMatches(const uint8_t* in, uint32_t n, COMPRESS_STATE::ENTRY* entries, Output& out,
                            uint32_t& p) {
    const uint32_t last = n - LITERAL_TAIL;
    const uint32_t half = n / 2;
    uint32_t uLiterals = 0;
    uint32_t f = Load24(in);
    while (p <= last) {
        if (out.acc & 1) {  // 31 items pending: give up on poor data, else start a group
            if (p > half && (uint32_t)(out.op - out.data) > p - p / 32) return false;
            NextGroup(out);
            f = Load24(in + p);
        }
        const uint32_t hash = HashValue(f);
        COMPRESS_STATE::ENTRY& entry = entries[hash];
        const uint32_t oldValue = entry.uValue;
        const uint32_t o = entry.uPosition;
        entry.uValue = f;
        entry.uPosition = p;

        if (oldValue == f && IsMatch(in, p, o, uLiterals)) {
            out.acc = (out.acc >> 1) | CONTROL_TOP;
            const uint32_t room = n - p - 4;
            const uint32_t len = MatchLength(in, p, o, room < 255 ? room : 255);
            out.op = WriteMatch(out.op, hash, len);
            p += len;
            uLiterals = 0;
            if (p <= last) f = Load24(in + p);
        } else {
            *out.op++ = in[p];
            out.acc >>= 1;
            ++uLiterals;
            ++p;
            if (p <= last) f = (f >> 8) | ((uint32_t)in[p + 2] << 16);
        }
    }
    return true;
}

// Tail phase: the bytes from p on as literals, their positions still stored; then the
// last control word is closed.
inline void CompressTail(const uint8_t* in, uint32_t n, COMPRESS_STATE::ENTRY* entries, Output& out, uint32_t p) {
    for (; p < n; ++p) {
        if (out.acc & 1) NextGroup(out);
        if (p + 4 <= n) {
            const uint32_t f = Load24(in + p);
            COMPRESS_STATE::ENTRY& entry = entries[HashValue(f)];
            entry.uValue = f;
            entry.uPosition = p;
        }
        *out.op++ = in[p];
        out.acc >>= 1;
    }
    while (!(out.acc & 1)) out.acc >>= 1;
    CloseControl(out.control, out.acc);
}

}  // namespace

uint32_t CompressBlock(const void* pIn, uint32_t uSize, void* pOut, COMPRESS_STATE* pState) {
    if (uSize == 0 || uSize > BLOCK_MAX_INPUT || !pIn || !pOut || !pState) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(pIn);
    uint8_t* const out = static_cast<uint8_t*>(pOut);
    const uint32_t n = uSize;

    ForgetPositions(pState->entries);
    const uint32_t uHeader = n < LONG_HEADER_FROM ? BLOCK_SHORT_HEADER : BLOCK_LONG_HEADER;
    uint8_t* const data = out + uHeader;
    Output output = {data, data, data + 4, CONTROL_TOP};
    uint32_t p = 0;
    if (n >= LITERAL_TAIL && !CompressMatches(in, n, pState->entries, output, p)) {
        return StoreBlock(in, n, out, uHeader);
    }
    CompressTail(in, n, pState->entries, output, p);

    uint32_t uDataSize = (uint32_t)(output.op - data);
    while (uDataSize < BLOCK_MIN_DATA) data[uDataSize++] = 0;
    WriteHeader(out, FLAG_LEVEL1 | FLAG_COMPRESSED, uHeader, uDataSize, n);
    return uHeader + uDataSize;
}

}  // namespace BlockLZ
}  // namespace Vx
