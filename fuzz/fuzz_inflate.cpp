// Fuzzes inflating zlib and gzip streams from memory. The first byte picks a small
// first buffer, so that the growth path runs on short inputs too, and a mode: raw
// bytes as the stream, or the bytes deflated (zlib or gzip wrapper), then cut or
// damaged at a fuzzer-chosen place. An undamaged stream must give the bytes back.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/ZipUtils.h"

namespace {

std::vector<unsigned char> deflateBytes(const uint8_t* data, size_t size, bool gzip) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, 6, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<unsigned char> out(deflateBound(&z, size));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    unsigned int hint = 1u << (data[0] % 20);
    int mode = data[1] % 4;  // 0, 1: raw; 2: zlib wrapped; 3: gzip wrapped
    size_t cut = static_cast<size_t>(data[2]) | static_cast<size_t>(data[3]) << 8;
    const uint8_t* body = data + 4;
    size_t bodySize = size - 4;

    std::vector<unsigned char> stream(body, body + bodySize);
    bool intact = false;
    if (mode >= 2) {
        stream = deflateBytes(body, bodySize, mode == 3);
        intact = cut == 0xFFFF;
        if (!intact && !stream.empty()) {
            if (cut & 1) stream.resize((cut >> 1) % stream.size());  // cut short
            else stream[(cut >> 1) % stream.size()] ^= 0x5A;         // one byte damaged
        }
    }

    unsigned char* out = nullptr;
    int n = e2d::ZipUtils::ccInflateMemoryWithHint(stream.data(), static_cast<unsigned int>(stream.size()), &out, hint);
    if (n < 0 || (n > 0 && !out)) std::abort();
    if (intact && (static_cast<size_t>(n) != bodySize || (n > 0 && std::memcmp(out, body, n) != 0)))
        std::abort();  // an undamaged stream must come back whole
    if (n > 0) {
        volatile unsigned char sink = out[0] ^ out[n - 1];  // the whole length is readable
        (void)sink;
    }
    std::free(out);
    return 0;
}
