// BlockLZ level-1 blocks: the self-contained compressed block shared with the game
// server. Each block carries its own header; Vx::BlockLZ::Deflate/Inflate chain them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Vx {
namespace BlockLZ {

enum {
    BLOCK_PIECE_SIZE = 0x40000,  // input bytes per block in a string stream
    BLOCK_OUT_MARGIN = 400,      // a compressed block never exceeds its input size plus this
    BLOCK_HASH_SIZE = 4096,      // entries of the position tables
    BLOCK_SHORT_HEADER = 3,      // header of a block whose decompressed size is below 216
    BLOCK_LONG_HEADER = 9,       // header from 216 bytes on; also the bytes needed to read sizes
    BLOCK_MIN_DATA = 9           // a data part is padded to at least this many bytes
};

// Compressor table: the last 24-bit value and position hashed into each entry.
struct COMPRESS_STATE {
    struct ENTRY {
        uint32_t uValue;
        uint32_t uPosition;  // BLOCK_NO_POSITION when none stored
    };
    ENTRY entries[BLOCK_HASH_SIZE];
};

// Decompressor table: the last output position hashed into each entry.
struct DECOMPRESS_STATE {
    uint32_t uPositions[BLOCK_HASH_SIZE];  // BLOCK_NO_POSITION when none stored
};

static const uint32_t BLOCK_NO_POSITION = 0xFFFFFFFFu;
// Largest input CompressBlock accepts (2^32 - 1 less the output margin).
static const uint32_t BLOCK_MAX_INPUT = 0xFFFFFFFFu - BLOCK_OUT_MARGIN;

// Compresses uSize bytes into one block at pOut, which must hold uSize + BLOCK_OUT_MARGIN
// bytes. Returns the block size; 0 (nothing written) when uSize is 0 or above BLOCK_MAX_INPUT.
uint32_t CompressBlock(const void* pIn, uint32_t uSize, void* pOut, COMPRESS_STATE* pState);

// Header fields of the block at pBlock, which must have BLOCK_LONG_HEADER bytes readable.
uint32_t BlockHeaderSize(const void* pBlock);        // 3 or 9, from flag bit 1
uint32_t BlockCompressedSize(const void* pBlock);    // total block size, header included
uint32_t BlockDecompressedSize(const void* pBlock);  // bytes the block expands to

// Decompresses the block at pBlock (uAvail bytes readable there) into pOut (uCapacity
// bytes). Returns the decompressed size, or 0 with a log line when the block is
// malformed: bad flags, sizes that lie, a reference to an unset or later position or
// past the output, or data running past the block. Never touches memory outside
// [pBlock, pBlock + uAvail) and [pOut, pOut + uCapacity).
uint32_t DecompressBlock(const void* pBlock, size_t uAvail, void* pOut, size_t uCapacity, DECOMPRESS_STATE* pState);

}  // namespace BlockLZ
}  // namespace Vx
