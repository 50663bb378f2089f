// Fuzzes the TGA reader: file bytes in, an image record out whose status and
// pixels agree with its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/CCTGAImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    e2d::TGAImage* image = e2d::tgaLoadBuffer(data, size);
    if (image == nullptr) {
        if (size != 0) std::abort();
        return 0;
    }
    if (image->status == e2d::TGA_OK) {
        if (image->imageData == nullptr || image->width <= 0 || image->height <= 0 || image->flipped != 0) std::abort();
        const size_t bytes = size_t(image->width) * size_t(image->height) * (image->pixelDepth / 8u);
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i) sum += image->imageData[i];
        if (sum == 0xFFFFFFFFu) std::abort();
    } else if (image->status < 2 || image->status > 5) {
        std::abort();
    }
    e2d::tgaFreeImage(image);
    return 0;
}
