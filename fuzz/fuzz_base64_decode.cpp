// Fuzzes the base64 decoder and checks the decoded size against the input size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned char* out = nullptr;
    int n = e2d::base64Decode(data, static_cast<unsigned int>(size), &out);
    if (n < 0 || static_cast<size_t>(n) > size * 3 / 4) std::abort();
    if (n > 0) {
        volatile unsigned char sink = out[0] ^ out[n - 1];
        (void)sink;
    }
    std::free(out);
    return 0;
}
