// BlockLZ level-1 decompressor. Blocks arrive from the game server, so every size,
// reference and read is checked against the block and the output before it is used.
#include "VxBlockLZ.h"
#include "BlockLZFormat.h"
#include "VxLog.h"

namespace Vx {
namespace BlockLZ {

namespace {

// Number of literal flags in a row from bit 0 of the control value, at most four.
const uint8_t s_ucLiteralRun[16] = {4, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};

// Copies a back-reference as the byte-by-byte forward copy the format defines: a source
// closer than the length repeats its pattern. uSpace is the output room from uDst on.
inline void CopyReference(uint8_t* out, uint32_t uSrc, uint32_t uDst, uint32_t uLen, uint32_t uSpace) {
    const uint32_t dist = uDst - uSrc;
    uint8_t* d = out + uDst;
    const uint8_t* s = out + uSrc;
    if (dist >= 16 && uLen <= 16 && uSpace >= 16) {
        memcpy(d, s, 16);  // one fixed copy; the bytes past the reference are rewritten later
    } else if (dist >= uLen) {
        memcpy(d, s, uLen);
    } else if (dist == 1) {
        memset(d, *s, uLen);
    } else {
        uint32_t i = 0;
        if (dist >= 8) {
            for (; i + 8 <= uLen; i += 8) memcpy(d + i, s + i, 8);
        }
        for (; i < uLen; ++i) d[i] = s[i];
    }
}

// Stores every output position in [*puNext, uUpTo] under its hash, rolling the
// three-byte value along instead of loading it afresh at each position.
inline void HashUpTo(const uint8_t* out, uint32_t* positions, uint32_t* puNext, uint32_t uUpTo) {
    uint32_t q = *puNext;
    if (q > uUpTo) return;
    uint32_t f = Load24(out + q);
    for (;;) {
        positions[HashValue(f)] = q;
        if (++q > uUpTo) break;
        f = (f >> 8) | ((uint32_t)out[q + 2] << 16);
    }
    *puNext = q;
}

uint32_t Refuse(const char* szWhat, uint32_t uAt) {
    WriteLog("BlockLZ: block refused, %s at output byte %u", szWhat, uAt);
    return 0;
}

// The compressed data part [ip, end) into n bytes at out.
uint32_t DecodeData(const uint8_t* ip, const uint8_t* end, uint8_t* out, uint32_t n,
                    uint32_t* positions) {
    const uint32_t tail = n > LITERAL_TAIL ? n - LITERAL_TAIL : 0;
    uint32_t ctrl = 1;
    uint32_t pos = 0;
    uint32_t next = 0;  // first output position not yet hashed

    //=== Main loop: back-references and literal runs before the last 11 bytes
    for (;;) {
        if (ctrl == 1) {
            if (end - ip < 4) return Refuse("control word past the block", pos);
            ctrl = Load32(ip);
            ip += 4;
        }
        if (ctrl & 1) {
            if (end - ip < 2) return Refuse("reference past the block", pos);
            const uint32_t v = Load16(ip);
            ip += 2;
            uint32_t len = v & 0xF;
            if (len) {
                len += 2;
            } else {
                if (ip >= end) return Refuse("reference length past the block", pos);
                len = *ip++;
                if (len < 3) return Refuse("reference length below 3", pos);
            }
            const uint32_t src = positions[v >> 4];
            if (src >= pos) return Refuse("reference to an unset position", pos);
            if (len > n - pos) return Refuse("reference past the output", pos);
            CopyReference(out, src, pos, len, n - pos);
            HashUpTo(out, positions, &next, pos);
            pos += len;
            next = pos;  // positions inside a reference are never hashed
            ctrl >>= 1;
        } else {
            if (pos >= tail) break;
            const uint32_t k = s_ucLiteralRun[ctrl & 0xF];
            if (end - ip >= 4) {
                memcpy(out + pos, ip, 4);  // pos < n - 11: the spare bytes stay inside the output
            } else if ((size_t)(end - ip) >= k) {
                memcpy(out + pos, ip, k);
            } else {
                return Refuse("literal past the block", pos);
            }
            ip += k;
            pos += k;
            ctrl >>= k;
            if (pos >= 3) HashUpTo(out, positions, &next, pos - 3);
        }
    }

    //=== Tail: one literal per item, control words skipped
    while (pos < n) {
        if (ctrl == 1) {
            if (end - ip < 4) return Refuse("control word past the block", pos);
            ip += 4;
            ctrl = CONTROL_TOP;
        }
        if (ip >= end) return Refuse("literal past the block", pos);
        out[pos++] = *ip++;
        ctrl >>= 1;
    }
    return n;
}

}  // namespace

uint32_t BlockHeaderSize(const void* pBlock) {
    const uint8_t* b = static_cast<const uint8_t*>(pBlock);
    return (b[0] & FLAG_LONG_HEADER) ? BLOCK_LONG_HEADER : BLOCK_SHORT_HEADER;
}

uint32_t BlockCompressedSize(const void* pBlock) {
    const uint8_t* b = static_cast<const uint8_t*>(pBlock);
    return (b[0] & FLAG_LONG_HEADER) ? Load32(b + 1) : b[1];
}

uint32_t BlockDecompressedSize(const void* pBlock) {
    const uint8_t* b = static_cast<const uint8_t*>(pBlock);
    return (b[0] & FLAG_LONG_HEADER) ? Load32(b + 5) : b[2];
}

uint32_t DecompressBlock(const void* pBlock, size_t uAvail, void* pOut, size_t uCapacity,
                         DECOMPRESS_STATE* pState) {
    IF_NOT(pBlock && pState && (pOut || !uCapacity)) return 0;
    const uint8_t* block = static_cast<const uint8_t*>(pBlock);
    if (uAvail < BLOCK_LONG_HEADER) {
        WriteLog("BlockLZ: block refused, %u bytes cannot hold a header", (unsigned)uAvail);
        return 0;
    }
    const uint32_t flags = block[0];
    const uint32_t uHeader = BlockHeaderSize(block);
    const uint32_t uBlockSize = BlockCompressedSize(block);
    const uint32_t n = BlockDecompressedSize(block);
    if ((flags & FLAG_FIXED_MASK) != FLAG_LEVEL1) {
        WriteLog("BlockLZ: block refused, flags 0x%02X are not level 1", flags);
        return 0;
    }
    if (uBlockSize < uHeader || uBlockSize > uAvail || n == 0 || n > uCapacity) {
        WriteLog("BlockLZ: block refused, sizes %u/%u do not fit %u input and %u output bytes",
                 uBlockSize, n, (unsigned)uAvail, (unsigned)uCapacity);
        return 0;
    }
    const uint8_t* data = block + uHeader;
    const uint8_t* end = block + uBlockSize;
    uint8_t* out = static_cast<uint8_t*>(pOut);
    if (!(flags & FLAG_COMPRESSED)) {
        if ((uint32_t)(end - data) < n) return Refuse("stored data shorter than its size", 0);
        memcpy(out, data, n);
        return n;
    }
    // Each block stands alone: a reference may only name a position of this block.
    for (uint32_t i = 0; i < BLOCK_HASH_SIZE; ++i) pState->uPositions[i] = BLOCK_NO_POSITION;
    return DecodeData(data, end, out, n, pState->uPositions);
}

}  // namespace BlockLZ
}  // namespace Vx
