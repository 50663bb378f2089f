// Byte-level pieces of the BlockLZ block format shared by the compressor and the
// decompressor: header flags, the position hash and little-endian access.
#pragma once
#include <cstdint>
#include <cstring>

#include "VxEndian.h"

namespace Vx {
namespace BlockLZ {

enum {
    FLAG_COMPRESSED = 0x01,   // clear: the data part holds the input unchanged
    FLAG_LONG_HEADER = 0x02,  // 4-byte sizes (9-byte header) instead of 1-byte ones
    FLAG_LEVEL1 = 0x44,       // level 1 in bits 2-3 and the format marker in bit 6
    FLAG_FIXED_MASK = 0xFC,   // bits that must read FLAG_LEVEL1
    LONG_HEADER_FROM = 216,   // decompressed sizes from here on take the 9-byte header
    LITERAL_TAIL = 11,        // the last bytes of a block are always literals
    CONTROL_TOP = 0x80000000u
};

inline uint32_t Load16(const uint8_t* p) { return VxReadLE16(p); }
inline uint32_t Load24(const uint8_t* p) { return Load16(p) | ((uint32_t)p[2] << 16); }
inline uint32_t Load32(const uint8_t* p) { return VxReadLE32(p); }
inline void Store16(uint8_t* p, uint32_t v) { VxWriteLE16(p, (uint16_t)v); }
inline void Store32(uint8_t* p, uint32_t v) { VxWriteLE32(p, v); }

// Hash of the 24-bit value f of three bytes (b0 + b1 * 256 + b2 * 65536).
inline uint32_t HashValue(uint32_t f) { return (f ^ (f >> 12)) & 0xFFF; }

// Most bytes a compressed data part of uDataSize bytes can expand to: a three-byte
// reference yields at most 255 bytes.
inline uint64_t MaxExpansion(uint64_t uDataSize) { return uDataSize * 85 + LITERAL_TAIL; }

}  // namespace BlockLZ
}  // namespace Vx
