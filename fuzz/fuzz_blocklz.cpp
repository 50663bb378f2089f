// Fuzzes the BlockLZ decoders with outside bytes (one block into an exactly sized
// buffer, and a whole block stream), then round-trips the same bytes as plain data.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bLimited = (Vx::SetMaxDecodedSize(size_t(64) << 20), true);
    (void)s_bLimited;
    DecodeOneBlock(data, size);
    bool ok = false;
    const StringT<char> out = Vx::BlockLZ::Inflate(
        StringT<char>(reinterpret_cast<const char*>(data), size), &ok);
    (void)out;
    RoundTrip(data, size);
    return 0;
}
