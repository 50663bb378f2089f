// Image codecs: signature sniffing, size limits, alpha arithmetic, and PNG
// through libpng's simplified interface.
#include "support/CCImageCodecs.h"

#include <cstring>
#include <new>

#include <png.h>

#include "platform/CCCommon.h"
#include "support/CCImage.h"

namespace e2d {
namespace imagecodec {

Format sniff(const unsigned char* p, size_t n) {
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return kPng;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return kJpeg;
    if (n >= 4 && (std::memcmp(p, "II*\0", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0)) return kTiff;
    if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WEBP", 4) == 0) return kWebp;
    return kUnknown;
}

bool decode(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    switch (sniff(pData, nLength)) {
        case kPng: return decodePng(pData, nLength, oOut, pszSource);
        case kJpeg: return decodeJpeg(pData, nLength, oOut, pszSource);
        case kTiff: return decodeTiff(pData, nLength, oOut, pszSource);
        case kWebp: return decodeWebp(pData, nLength, oOut, pszSource);
        default: break;
    }
    CCLog("IMAGE: [%s] not a PNG, JPEG, TIFF or WebP image", pszSource);
    return false;
}

bool sizeAllowed(unsigned long nWidth, unsigned long nHeight, const char* pszSource) {
    if (nWidth == 0 || nHeight == 0 || nWidth > 0xFFFF || nHeight > 0xFFFF ||
        nWidth * nHeight > CCImage::getMaxPixels()) {
        CCLog("IMAGE: [%s] size %lu x %lu refused", pszSource, nWidth, nHeight);
        return false;
    }
    return true;
}

unsigned char* allocPixels(unsigned nWidth, unsigned nHeight) {
    return new (std::nothrow) unsigned char[static_cast<size_t>(nWidth) * nHeight * 4];
}

void premultiply(unsigned char* p, size_t nPixels) {
    for (size_t i = 0; i < nPixels; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;  // opaque: unchanged (most sprite pixels)
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        unsigned r = p[0] * a + 128, g = p[1] * a + 128, b = p[2] * a + 128;
        p[0] = static_cast<unsigned char>((r + (r >> 8)) >> 8);
        p[1] = static_cast<unsigned char>((g + (g >> 8)) >> 8);
        p[2] = static_cast<unsigned char>((b + (b >> 8)) >> 8);
    }
}

void unpremultiply(unsigned char* p, size_t nPixels) {
    for (size_t i = 0; i < nPixels; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (p[c] * 255u + a / 2) / a;
            p[c] = static_cast<unsigned char>(v > 255 ? 255 : v);
        }
    }
}

// ===== PNG =====

bool decodePng(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    png_image oImage;
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&oImage, pData, nLength)) {
        CCLog("IMAGE: [%s] bad PNG: %s", pszSource, oImage.message);
        return false;
    }
    bool bAlpha = (oImage.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAllowed(oImage.width, oImage.height, pszSource)) {
        png_image_free(&oImage);
        return false;
    }
    unsigned char* pPixels = allocPixels(oImage.width, oImage.height);
    if (pPixels == nullptr) {
        png_image_free(&oImage);
        CCLog("IMAGE: [%s] out of memory", pszSource);
        return false;
    }
    oImage.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&oImage, nullptr, pPixels, 0, nullptr)) {
        CCLog("IMAGE: [%s] bad PNG: %s", pszSource, oImage.message);
        delete[] pPixels;
        png_image_free(&oImage);
        return false;
    }
    if (bAlpha) {
        premultiply(pPixels, static_cast<size_t>(oImage.width) * oImage.height);
    }
    oOut.pPixels = pPixels;
    oOut.nWidth = oImage.width;
    oOut.nHeight = oImage.height;
    oOut.bPremultiplied = bAlpha;
    return true;
}

bool encodePng(const unsigned char* pPixels, unsigned nWidth, unsigned nHeight, bool bAlpha, std::string& strOut) {
    png_image oImage;
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    oImage.width = nWidth;
    oImage.height = nHeight;
    oImage.format = bAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t nSize = 0;
    if (!png_image_write_to_memory(&oImage, nullptr, &nSize, 0, pPixels, 0, nullptr)) {
        return false;
    }
    strOut.resize(nSize);
    if (!png_image_write_to_memory(&oImage, &strOut[0], &nSize, 0, pPixels, 0, nullptr)) {
        return false;
    }
    strOut.resize(nSize);
    return true;
}

}  // namespace imagecodec
}  // namespace e2d
