// BlockLZ string streams: the input cut into 262,144-byte pieces, each compressed into
// a block of its own, the blocks concatenated without other framing.
#include "VxCodec.h"
#include "VxBlockLZ.h"
#include "BlockLZFormat.h"
#include "VxLog.h"
#include <algorithm>

namespace Vx {
namespace BlockLZ {

StringT<char> Deflate(const StringT<char>& strData) {
    StringT<char> result;
    // Empty input produces no blocks at all, so Inflate of the result returns an empty string and
    // reports success.
    if (strData.empty()) return result;
    COMPRESS_STATE state;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(strData.data());
    const size_t size = strData.size();
    // Reserves the input size plus one BLOCK_OUT_MARGIN for each full piece and one more for the
    // last piece, so the per-piece resizes below normally fit without reallocating.
    result.reserve(size + size / BLOCK_PIECE_SIZE * BLOCK_OUT_MARGIN + BLOCK_OUT_MARGIN);
    for (size_t offset = 0; offset < size; offset += BLOCK_PIECE_SIZE) {
        // Each piece is at most BLOCK_PIECE_SIZE bytes. For example, 600,000 input bytes with
        // 262,144-byte pieces give pieces of 262,144, 262,144 and 75,712 bytes.
        const uint32_t piece = (uint32_t)std::min<size_t>(BLOCK_PIECE_SIZE, size - offset);
        const size_t used = result.size();
        // Gives CompressBlock room for the piece plus its margin. &result[used] is taken only
        // after this resize, because the resize may move the string's bytes.
        result.resize(used + piece + BLOCK_OUT_MARGIN);
        const uint32_t block = CompressBlock(in + offset, piece, &result[used], &state);
        // Shrinks the result to the bytes the block really took, so the next block starts right
        // after it with no other framing.
        result.resize(used + block);
    }
    return result;
}

namespace {

// Checks the header of the block at cur; false (with a log line) when it cannot be used.
bool CheckHeader(const StringT<char>& str, size_t cur, size_t uProduced) {
    const uint8_t* block = reinterpret_cast<const uint8_t*>(str.data()) + cur;
    const uint32_t uHeader = BlockHeaderSize(block);
    const uint32_t uBlockSize = BlockCompressedSize(block);
    const uint32_t n = BlockDecompressedSize(block);
    // A block size below the header size would put the data part's end before its start, and
    // uBlockSize - uHeader would wrap.
    if (uBlockSize < uHeader) {
        WriteLog("BlockLZ: block at byte %u claims %u bytes, less than its header",
                 (unsigned)cur, uBlockSize);
        return false;
    }
    size_t pos = cur + uBlockSize;
    if (pos > str.size()) {
        ASSERT(pos <= str.size());
        return false;
    }
    const uint64_t uDataSize = uBlockSize - uHeader;
    // A stored block decodes to exactly its data size, and a compressed one to at most
    // MaxExpansion of it. For example, 10 data bytes allow 10 * 85 + 11 = 861.
    const uint64_t uMost = (block[0] & FLAG_COMPRESSED) ? MaxExpansion(uDataSize) : uDataSize;
    const size_t uCeiling = GetMaxDecodedSize();
    // uProduced > uCeiling is tested first so that uCeiling - uProduced cannot wrap when the
    // ceiling sits below what earlier blocks already produced.
    if (n == 0 || n > uMost || uProduced > uCeiling || n > uCeiling - uProduced) {
        WriteLog("BlockLZ: block at byte %u claims %u bytes from %u, refused",
                 (unsigned)cur, n, uBlockSize);
        return false;
    }
    return true;
}

}  // namespace

StringT<char> Inflate(const StringT<char>& strData, bool* pbOk) {
    StringT<char> result;
    bool ok = true;
    DECOMPRESS_STATE state;
    const StringT<char>& str = strData;
    size_t cur = 0;
    // More than BLOCK_LONG_HEADER bytes remain here, so CheckHeader's reads of either header form
    // stay inside the string.
    while (str.size() - cur > BLOCK_LONG_HEADER) {
        if (!CheckHeader(str, cur, result.size())) {
            ok = false;
            break;
        }
        const char* block = str.data() + cur;
        const uint32_t uBlockSize = BlockCompressedSize(block);
        const uint32_t n = BlockDecompressedSize(block);
        const size_t used = result.size();
        result.resize(used + n);
        // The output room is exactly n bytes and the available input is exactly this block, so
        // DecompressBlock returns n only when the block fills it completely.
        if (DecompressBlock(block, uBlockSize, &result[used], n, &state) != n) {
            // A failed block is dropped whole. Blocks decoded before it stay in the result, and
            // pbOk reports false.
            result.resize(used);
            ok = false;
            break;
        }
        cur += uBlockSize;
    }
    if (pbOk) *pbOk = ok;
    return result;
}

}  // namespace BlockLZ
}  // namespace Vx
