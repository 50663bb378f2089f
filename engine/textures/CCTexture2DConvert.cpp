// Conversion of decoded image pixels into the texture formats with fewer bits:
// channels are truncated (low bits dropped), 16-bit results in native order.
#include <cstdint>
#include <new>

#include "textures/CCTexture2D.h"

namespace e2d {

namespace {

// Packs each source pixel into one 16-bit value.
template <class Pack>
unsigned char* pack16(const unsigned char* pixels, size_t count, size_t step, Pack pack) {
    // The nothrow form of new returns null instead of throwing; the texture code then uploads the
    // unconverted pixels.
    uint16_t* pOut = new (std::nothrow) uint16_t[count];
    if (pOut == nullptr) return nullptr;
    // The step is 3 or 4, so the same packer reads RGB and RGBA sources alike.
    for (size_t i = 0; i < count; ++i, pixels += step) {
        pOut[i] = static_cast<uint16_t>(pack(pixels));
    }
    return reinterpret_cast<unsigned char*>(pOut);
}

// Keeps channels [0, keep) of each step-byte pixel, from channel first.
unsigned char* pickBytes(const unsigned char* pixels, size_t count, size_t step, size_t first, size_t keep) {
    unsigned char* pOut = new (std::nothrow) unsigned char[count * keep];
    if (pOut == nullptr) return nullptr;
    for (size_t i = 0; i < count; ++i, pixels += step) {
        for (size_t c = 0; c < keep; ++c) pOut[i * keep + c] = pixels[first + c];
    }
    return pOut;
}

}  // namespace

unsigned char* ccConvertImagePixels(const unsigned char* pixels, size_t count, bool hasAlpha,
                                    CCTexture2DPixelFormat format) {
    // Source pixels are 4 bytes with alpha and 3 without, and count is in pixels, not bytes.
    const size_t nStep = hasAlpha ? 4 : 3;
    switch (format) {
        case kCCTexture2DPixelFormat_RGB565:
            // Keeps the top 5, 6 and 5 bits: (255, 128, 0) packs to 31 << 11 | 32 << 5 | 0 =
            // 64512.
            return pack16(pixels, count, nStep,
                          [](const unsigned char* p) { return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3); });
        case kCCTexture2DPixelFormat_RGBA4444:
            // Without alpha there is nothing to fill the alpha bits, so null is returned and the
            // caller uploads the original bytes.
            if (!hasAlpha) return nullptr;
            return pack16(pixels, count, nStep, [](const unsigned char* p) {
                return (p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | (p[3] >> 4);
            });
        case kCCTexture2DPixelFormat_RGB5A1:
            if (!hasAlpha) return nullptr;
            return pack16(pixels, count, nStep, [](const unsigned char* p) {
                // Alpha keeps only its top bit, so any alpha of 128 or more becomes 1.
                return (p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 | (p[3] >> 7);
            });
        case kCCTexture2DPixelFormat_A8:
            if (!hasAlpha) return nullptr;
            return pickBytes(pixels, count, nStep, 3, 1);
        case kCCTexture2DPixelFormat_RGB888:
            if (!hasAlpha) return nullptr;
            // Drops the alpha byte of each RGBA pixel; RGB sources already have this layout and
            // return null.
            return pickBytes(pixels, count, nStep, 0, 3);
        // RGBA8888 and every other format need no conversion here.
        default: return nullptr;
    }
}

}  // namespace e2d
