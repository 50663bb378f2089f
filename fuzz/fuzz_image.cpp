// Fuzzes the image decoder entry (PNG, JPEG, TIFF and WebP by signature) with
// a lower pixel limit, so that claimed sizes stay cheap to refuse.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/CCImage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    e2d::CCImage::setMaxPixels(4096ul * 4096ul);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    e2d::CCImage image;
    if (image.initWithImageData(bytes.empty() ? nullptr : &bytes[0], static_cast<int>(bytes.size())) &&
        image.getData() != nullptr) {
        // Touch the last pixel: the buffer must hold width x height x 4 bytes.
        const unsigned char* last = image.getData() + static_cast<size_t>(image.getDataLen()) * 4 - 1;
        volatile unsigned char sink = *last;
        (void)sink;
    }
    return 0;
}
