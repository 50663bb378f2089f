// Fuzzes the PKM header and the ETC1 decoder: whole files through the loader's
// decode, and the blocks of the file decoded again into RGB565.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "textures/TextureETC.h"
#include "textures/ccETC1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    unsigned char* rgb = e2d::TextureETC::decodePKM(data, size, &width, &height);
    if (rgb == nullptr) return 0;
    volatile unsigned char sink = rgb[static_cast<size_t>(width) * height * 3 - 1];
    (void)sink;
    delete[] rgb;
    // The same blocks as RGB565, for images of at most 64 K pixels.
    if (static_cast<size_t>(width) * height <= 65536) {
        std::vector<unsigned char> out(static_cast<size_t>(width) * height * 2);
        e2d::ccETC1DecodeImage(data + e2d::ETC_PKM_HEADER_SIZE, out.data(), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 2, static_cast<unsigned>(width) * 2);
    }
    return 0;
}
