// Fuzzes the BlockLZ decoders with outside bytes (one block into an exactly sized
// buffer, and a whole block stream), round-trips the same bytes as plain data, and
// decodes a valid block of them damaged by byte changes the input's tail describes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "VxBlockLZ.h"
#include "VxCodec.h"

using namespace Vx::BlockLZ;

namespace {

void DecodeOneBlock(const uint8_t* data, size_t size) {
    if (size < BLOCK_LONG_HEADER) return;
    static DECOMPRESS_STATE s_state;
    // Heap copies of the exact sizes, so a read or write past either one is caught.
    std::vector<uint8_t> block(data, data + size);
    const uint32_t claimed = BlockDecompressedSize(block.data());
    std::vector<uint8_t> out(claimed < (1u << 20) ? claimed : (1u << 20));
    const uint32_t n = DecompressBlock(block.data(), block.size(), out.data(), out.size(), &s_state);
    if (n != 0 && n != claimed) std::abort();
}

void RoundTrip(const uint8_t* data, size_t size) {
    const StringT<char> plain(reinterpret_cast<const char*>(data), size);
    const StringT<char> packed = Vx::BlockLZ::Deflate(plain);
    bool ok = false;
    if (Vx::BlockLZ::Inflate(packed, &ok) != plain || !ok) std::abort();
}

// The first byte tells how many (offset, value) pairs at the end damage the block made
// of the bytes before them.
void DamagedBlock(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const size_t pairs = std::min<size_t>(data[0] % 8, (size - 1) / 3);
    const size_t plainSize = size - 1 - pairs * 3;
    if (plainSize == 0) return;
    std::vector<uint8_t> block(plainSize + BLOCK_OUT_MARGIN);
    static COMPRESS_STATE s_state;
    block.resize(CompressBlock(data + 1, (uint32_t)plainSize, block.data(), &s_state));
    const uint8_t* edits = data + 1 + plainSize;
    for (size_t i = 0; i < pairs; ++i, edits += 3) {
        block[(edits[0] | (edits[1] << 8)) % block.size()] = edits[2];
    }
    DecodeOneBlock(block.data(), block.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bLimited = (Vx::SetMaxDecodedSize(size_t(64) << 20), true);
    (void)s_bLimited;
    DecodeOneBlock(data, size);
    bool ok = false;
    const StringT<char> out = Vx::BlockLZ::Inflate(StringT<char>(reinterpret_cast<const char*>(data), size), &ok);
    (void)out;
    RoundTrip(data, size);
    DamagedBlock(data, size);
    return 0;
}
