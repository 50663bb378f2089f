// Byte-order reads of 16-, 32- and 64-bit values at any alignment, and of big-endian
// numbers of any width up to 8 bytes: the orders of the files the engine reads (PKM
// and CCZ headers and ETC1 blocks, PVR headers, binary property lists) and of
// read-back pixels.
#pragma once
#include <stdint.h>
#include <string.h>

namespace e2d {
namespace ccEndian {

inline uint16_t swapped(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t swapped(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t swapped(uint64_t v) { return __builtin_bswap64(v); }

// The value of type T stored at p, least significant byte first.
template <class T>
inline T readLittle(const void* p) {
    T v;
    memcpy(&v, p, sizeof(v));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = swapped(v);
#endif
    return v;
}

// The value of type T stored at p, most significant byte first.
template <class T>
inline T readBig(const void* p) {
    T v;
    memcpy(&v, p, sizeof(v));
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = swapped(v);
#endif
    return v;
}

}  // namespace ccEndian

inline uint16_t ccReadLE16(const void* p) { return ccEndian::readLittle<uint16_t>(p); }
inline uint32_t ccReadLE32(const void* p) { return ccEndian::readLittle<uint32_t>(p); }
inline uint64_t ccReadLE64(const void* p) { return ccEndian::readLittle<uint64_t>(p); }
inline uint16_t ccReadBE16(const void* p) { return ccEndian::readBig<uint16_t>(p); }
inline uint32_t ccReadBE32(const void* p) { return ccEndian::readBig<uint32_t>(p); }
inline uint64_t ccReadBE64(const void* p) { return ccEndian::readBig<uint64_t>(p); }

// The unsigned number in the nBytes bytes at p, most significant first; nBytes from 0
// (the number 0) to 8, the caller checks the width.
inline uint64_t ccReadBE(const void* p, unsigned nBytes) {
    const unsigned char* pBytes = static_cast<const unsigned char*>(p);
    uint64_t uValue = 0;
    for (unsigned i = 0; i < nBytes; ++i) uValue = uValue << 8 | pBytes[i];
    return uValue;
}

}  // namespace e2d
