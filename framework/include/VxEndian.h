// Little-endian reads and writes of 16-, 32- and 64-bit values at any alignment: the
// byte order of the file and wire formats the framework and its tools handle.
#pragma once
#include <stdint.h>
#include <string.h>

namespace VxEndian {

inline uint16_t FromLittle(uint16_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap16(v);
#endif
    return v;
}
inline uint32_t FromLittle(uint32_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}
inline uint64_t FromLittle(uint64_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The unsigned value of type T stored little-endian at p.
template <class T>
inline T Read(const void* p) {
    T v;
    memcpy(&v, p, sizeof(v));
    return FromLittle(v);
}

// Stores v little-endian at p (swapping is its own inverse).
template <class T>
inline void Write(void* p, T v) {
    v = FromLittle(v);
    memcpy(p, &v, sizeof(v));
}

}  // namespace VxEndian

inline uint16_t VxReadLE16(const void* p) { return VxEndian::Read<uint16_t>(p); }
inline uint32_t VxReadLE32(const void* p) { return VxEndian::Read<uint32_t>(p); }
inline uint64_t VxReadLE64(const void* p) { return VxEndian::Read<uint64_t>(p); }
inline void VxWriteLE16(void* p, uint16_t v) { VxEndian::Write<uint16_t>(p, v); }
inline void VxWriteLE32(void* p, uint32_t v) { VxEndian::Write<uint32_t>(p, v); }
inline void VxWriteLE64(void* p, uint64_t v) { VxEndian::Write<uint64_t>(p, v); }
