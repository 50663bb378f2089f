// Fuzzes inflating zlib and gzip streams from memory; the first byte picks a small
// first buffer so that the growth path runs on short inputs too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    unsigned int hint = 1u << (data[0] % 20);
    unsigned char* out = nullptr;
    int n = e2d::ZipUtils::ccInflateMemoryWithHint(data + 1, static_cast<unsigned int>(size - 1),
                                                   &out, hint);
    if (n < 0 || (n > 0 && !out)) std::abort();
    if (n > 0) {
        volatile unsigned char sink = out[0] ^ out[n - 1];  // the whole length is readable
        (void)sink;
    }
    std::free(out);
    return 0;
}
