// The game-server packet format: FF FF FF FF, the big-endian length (payload + 4),
// the payload, the big-endian BPHash of the payload. Encoding, the stream cutter the
// socket thread uses, and the checks of an arriving unit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "StringT.h"

namespace NetFrame {

const size_t kMarkerSize = 4;  // FF FF FF FF
const size_t kLengthSize = 4;  // payload length + 4, big-endian
const size_t kHashSize = 4;    // BPHash of the payload, big-endian
const size_t kOverhead = kMarkerSize + kLengthSize + kHashSize;
// Default bound on a frame's length field; longer frames close the connection.
const uint32_t kDefaultMaxFrameSize = 8u << 20;

// The packet hash: h = (h << 7) ^ (signed byte), over every byte.
uint32_t BPHash(const char* pData, size_t uSize);
inline uint32_t BPHash(const StringT<char>& str) { return BPHash(str.data(), str.size()); }

// The frame of the payload (payload size + 12 bytes).
void Encode(const char* pPayload, size_t uSize, std::vector<char>& vecOut);

// Size of the next unit in the bytes received so far: 0 while more bytes are needed,
// < 0 (logged once) for a length field below 4 or above the maximum, or a text unit
// longer than the maximum without its ending zero byte.
int PacketSize(const std::vector<char>& vecBuffer);

// Checks a unit cut by PacketSize; true with the payload when it is a whole, intact
// frame. Text units are refused silently, other faults with a check line.
bool Decode(const std::vector<char>& vecUnit, StringT<char>& strPayload);

// The bound on a frame's length field (thread-safe setting; 0 restores the default).
void SetMaxFrameSize(uint32_t uBytes);
uint32_t GetMaxFrameSize();

}  // namespace NetFrame
