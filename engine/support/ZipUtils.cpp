// Inflating zlib, gzip and CCZ data with bounded, checked buffers.
#include "support/ZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "support/CCFileUtils.h"
#include "support/ccEndian.h"

namespace e2d {

namespace {

// The first output buffer for ccInflateMemory, doubled as the stream needs.
const unsigned int kInflateFirstBuffer = 256 * 1024;
// The first gzread size; each later read doubles it.
const unsigned int kGzipFirstChunk = 512 * 1024;
// Magic at 0, compression type at 4, version at 6, and the big-endian inflated length at 12; bytes
// 8 to 11 are not read here.
const unsigned long kCCZHeaderSize = 16;
// Deflate cannot expand one input byte into more than 1032 output bytes; no real
// CCZ content is larger than this bound, whatever its header claims.
const unsigned long kDeflateMaxRatio = 1032;

// {=== Memory streams

// Result of one inflate run: zlib's code and the output it produced.
struct InflateResult {
    // Z_OK on success, else the zlib code that stopped the run.
    int code;
    unsigned char* data;
    unsigned int length;
};

bool doubleBuffer(unsigned char*& buffer, unsigned int& size) {
    // Refused above INT_MAX/2 so the doubled size still fits an int length; on failure the old
    // buffer is left for the caller to free.
    if (size > static_cast<unsigned int>(INT_MAX) / 2) return false;
    unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, size * 2));
    if (!grown) return false;
    buffer = grown;
    size *= 2;
    return true;
}

// Inflates until the stream ends. The buffer doubles only when inflate filled it;
// a stream that ends early (inflate can make no progress with output space left)
// fails as a data error instead of growing the buffer without limit.
InflateResult inflateWithGrowth(const unsigned char* in, unsigned int inLength, unsigned int bufferSize) {
    InflateResult result = {Z_OK, nullptr, 0};
    // A hint of 0 becomes 1 so malloc gets a real size and the loop can grow it by doubling.
    if (bufferSize == 0) bufferSize = 1;
    if (bufferSize > static_cast<unsigned int>(INT_MAX)) bufferSize = INT_MAX;  // lengths are ints
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(bufferSize));
    if (!buffer) return {Z_MEM_ERROR, nullptr, 0};

    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = bufferSize;
    // Window bits 15 plus 32 make zlib detect a zlib or gzip header itself.
    int code = inflateInit2(&stream, 15 + 32);  // zlib or gzip header, detected
    if (code != Z_OK) {
        std::free(buffer);
        return {code, nullptr, 0};
    }
    for (;;) {
        code = inflate(&stream, Z_NO_FLUSH);
        if (code == Z_STREAM_END) break;
        if (code == Z_NEED_DICT) code = Z_DATA_ERROR;
        // Z_BUF_ERROR with output space left means the input ran out before the stream's end.
        if (code == Z_BUF_ERROR && stream.avail_out > 0) code = Z_DATA_ERROR;  // ended early
        if (code != Z_OK && code != Z_BUF_ERROR) break;
        // Space left after Z_OK means inflate consumed input and can go on in the same buffer.
        if (stream.avail_out > 0) continue;  // progress made and room left
        unsigned int used = bufferSize;
        if (!doubleBuffer(buffer, bufferSize)) {
            code = Z_MEM_ERROR;
            break;
        }
        // Output continues right after the bytes already written. With a 256 KB first buffer and
        // 600 KB of output, the buffer grows to 512 KB and then 1 MB, leaving 424 KB unused.
        stream.next_out = buffer + used;
        stream.avail_out = bufferSize - used;
    }
    // Written bytes are the buffer size minus the unused space, 1 MB minus 424 KB = 600 KB in that
    // example.
    result.length = bufferSize - stream.avail_out;
    inflateEnd(&stream);
    if (code != Z_STREAM_END) {
        std::free(buffer);
        return {code, nullptr, 0};
    }
    // Codes other than Z_STREAM_END never reach here, so every success reports Z_OK.
    result.code = Z_OK;
    result.data = buffer;
    return result;
}

// {=== CCZ files

const unsigned char kCCZPlain[4] = {'C', 'C', 'Z', '!'};
// The enciphered form is accepted only at version 0, while the plain form accepts versions 0 to 2.
const unsigned char kCCZEnciphered[4] = {'C', 'C', 'Z', 'p'};

// The bytes from offset 12 to the end, deciphered word by word (a trailing
// partial word is not enciphered).
std::vector<unsigned char> decipheredTail(const unsigned char* data, unsigned long length) {
    // The caller has checked that length is at least 16. The bytes are copied because the input is
    // const; the copy starts at the length word, which is enciphered too.
    std::vector<unsigned char> tail(data + 12, data + length);
    std::vector<unsigned int> words(tail.size() / 4);
    if (!words.empty()) {
        std::memcpy(words.data(), tail.data(), words.size() * 4);
        ccDecodeEncodedPvr(words.data(), static_cast<int>(words.size()));
        std::memcpy(tail.data(), words.data(), words.size() * 4);
    }
    return tail;
}

// {=== Protected-texture cipher

const int kScheduleWords = 1024;

struct PvrCipher {
    // The key used until ccSetPvrEncryptionKey replaces it.
    unsigned int key[4] = {0x5A1E0D3Bu, 0x91C7F264u, 0x2E8B4F07u, 0xC36D19A8u};
    // Derived from the key on first use and repeated every kScheduleWords words.
    unsigned int schedule[kScheduleWords];
    // Cleared by a key change so the next decode derives the schedule again.
    bool derived = false;
};

PvrCipher s_cipher;
// Textures are also read on the loader thread.
std::mutex s_cipherLock;

// Each word mixes one key word (index modulo 4), its own position and the previous word, so every
// word depends on all words before it.
void deriveSchedule(PvrCipher& cipher) {
    uint32_t previous = 0;
    for (int i = 0; i < kScheduleWords; ++i) {
        uint32_t z = cipher.key[i & 3] + static_cast<uint32_t>(i + 1) * 0x9E3779B9u + previous;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        z ^= z >> 16;
        cipher.schedule[i] = previous = z;
    }
    cipher.derived = true;
}

}  // namespace

// A stream that inflates to nothing also returns 0, but *out then holds a buffer that still has to
// be freed.
int ZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int outLengthHint) {
    *out = nullptr;
    if (!in) return 0;
    InflateResult r = inflateWithGrowth(in, inLength, outLengthHint);
    if (r.code != Z_OK) return 0;
    *out = r.data;
    return static_cast<int>(r.length);
}

int ZipUtils::ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, kInflateFirstBuffer);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path) return -1;
    // gzopen reads a file without a gzip header as plain bytes.
    gzFile file = gzopen(path, "rb");
    if (!file) return -1;

    unsigned int chunk = kGzipFirstChunk;
    unsigned int size = chunk;
    unsigned int used = 0;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size));
    bool ok = buffer != nullptr;
    while (ok) {
        // Before each read the free space equals chunk: after a first full read of 512 KB, chunk
        // becomes 1 MB and size 1.5 MB, so the next read fits exactly at offset 512 KB.
        int n = gzread(file, buffer + used, chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        used += static_cast<unsigned int>(n);
        // A short read means the end of the file.
        if (static_cast<unsigned int>(n) < chunk) break;
        // Stops growth before the doubled chunk could exceed the range of gzread's int result.
        if (chunk > static_cast<unsigned int>(INT_MAX) / 4) {
            ok = false;
            break;
        }
        chunk *= 2;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, size + chunk));
        if (!grown) {
            ok = false;
            break;
        }
        buffer = grown;
        size += chunk;
    }
    int error = Z_OK;
    // gzerror reports errors that a short read does not show.
    gzerror(file, &error);
    if (error != Z_OK) ok = false;  // corrupt data, or the stream ended early
    if (gzclose(file) != Z_OK) ok = false;
    if (!ok) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(used);
}

int ZipUtils::ccInflateCCZData(const unsigned char* data, unsigned long length, unsigned char** out) {
    *out = nullptr;
    // Shorter than the header, nothing can be read.
    if (!data || length < kCCZHeaderSize) return -1;
    bool enciphered = std::memcmp(data, kCCZEnciphered, 4) == 0;
    if (!enciphered && std::memcmp(data, kCCZPlain, 4) != 0) return -1;
    if (ccReadBE16(data + 4) != 0) return -1;  // only zlib compression
    uint32_t version = ccReadBE16(data + 6);
    // Version is checked only to reject unknown formats; its value is not used beyond this.
    if (enciphered ? version != 0 : version > 2) return -1;

    std::vector<unsigned char> tail;
    const unsigned char* fromLength = data + 12;
    if (enciphered) {
        tail = decipheredTail(data, length);
        fromLength = tail.data();
    }
    // The claimed inflated length, read from the deciphered copy when enciphered.
    unsigned long storedLength = ccReadBE32(fromLength);
    const unsigned char* compressed = fromLength + 4;
    // In the enciphered case the compressed bytes still come from the deciphered copy, which has
    // the same length after its first 4 bytes.
    unsigned long compressedLength = length - kCCZHeaderSize;

    unsigned long capacity = compressedLength * kDeflateMaxRatio + 1024;
    // The buffer is the smaller of the claimed length and the deflate bound. A 100-byte file has
    // 84 compressed bytes, giving a bound of 84 × 1032 + 1024 = 87712, even if the header claims 4
    // GB.
    if (storedLength < capacity) capacity = storedLength;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(capacity ? capacity : 1));
    if (!buffer) return -1;
    uLongf inflated = capacity;
    // uncompress fails with Z_BUF_ERROR when the output would exceed the capacity, so a header
    // length that is too small rejects the file.
    int code = uncompress(buffer, &inflated, compressed, compressedLength);
    // The result is returned as an int, so longer output is refused.
    if (code != Z_OK || inflated > static_cast<uLongf>(INT_MAX)) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(inflated);
}

int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path) return -1;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data) return -1;
    int result = size > 0 ? ccInflateCCZData(data, size, out) : -1;
    // The file utilities' buffer is released with delete[]; the result is a separate malloc'ed
    // buffer.
    delete[] data;
    return result;
}

void ZipUtils::ccSetPvrEncryptionKey(unsigned int k0, unsigned int k1, unsigned int k2, unsigned int k3) {
    std::lock_guard<std::mutex> lock(s_cipherLock);
    s_cipher.key[0] = k0;
    s_cipher.key[1] = k1;
    s_cipher.key[2] = k2;
    s_cipher.key[3] = k3;
    // Rederiving is deferred to the next decode, under the same lock.
    s_cipher.derived = false;
}

void ccDecodeEncodedPvr(unsigned int* data, int count) {
    std::lock_guard<std::mutex> lock(s_cipherLock);
    if (!s_cipher.derived) deriveSchedule(s_cipher);
    // XOR with a schedule word makes a second pass restore the data; word i uses schedule word i
    // mod 1024.
    for (int i = 0; i < count; ++i) data[i] ^= s_cipher.schedule[i % kScheduleWords];
}

}  // namespace e2d
