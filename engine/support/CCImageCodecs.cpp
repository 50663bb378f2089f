// Image codecs: signature sniffing, size limits, alpha arithmetic, and PNG
// through libpng's simplified interface.
#include "support/CCImageCodecs.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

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

namespace {

// One bitmap buffer kept back for the next bitmap of the same size. A texture load
// decodes into a buffer that is dropped once the pixels are uploaded; handed back to
// the allocator, its pages may go back to the system and be faulted in again by the
// next load. Buffers up to 4 MB are kept (a 1024 x 1024 bitmap); never freed, so a
// bitmap released during exit finds the slot still there.
constexpr size_t kMaxSpareBytes = 4u << 20;
std::mutex s_spareMutex;
unsigned char* s_pSpare = nullptr;
size_t s_nSpareBytes = 0;

}  // namespace

unsigned char* allocPixels(unsigned nWidth, unsigned nHeight) {
    const size_t nBytes = static_cast<size_t>(nWidth) * nHeight * 4;
    {
        std::lock_guard<std::mutex> lock(s_spareMutex);
        if (s_pSpare != nullptr && s_nSpareBytes == nBytes) {
            unsigned char* pPixels = s_pSpare;
            s_pSpare = nullptr;
            return pPixels;
        }
    }
    return new (std::nothrow) unsigned char[nBytes];
}

void releasePixels(unsigned char* pPixels, unsigned nWidth, unsigned nHeight) {
    if (pPixels == nullptr) return;
    const size_t nBytes = static_cast<size_t>(nWidth) * nHeight * 4;
    if (nBytes != 0 && nBytes <= kMaxSpareBytes) {
        std::lock_guard<std::mutex> lock(s_spareMutex);
        std::swap(pPixels, s_pSpare);
        s_nSpareBytes = nBytes;
    }
    delete[] pPixels;
}

// (v * a + 128 + ((v * a + 128) >> 8)) >> 8 is v * a / 255 rounded, exactly, for
// every v and a; it leaves v at a = 255 and gives 0 at a = 0, so no pixel needs a
// case of its own and the loop has no branch (the compiler runs it several pixels at
// a time).
void premultiply(unsigned char* p, size_t nPixels) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // A pixel read as one word: red and blue in the low bytes of its two halves, each
    // product within its half.
    for (size_t i = 0; i < nPixels; ++i, p += 4) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        const uint32_t a = w >> 24;
        uint32_t rb = (w & 0x00FF00FFu) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t g = ((w >> 8) & 0xFFu) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        w = rb | (g << 8) | (a << 24);
        std::memcpy(p, &w, 4);
    }
#else
    for (size_t i = 0; i < nPixels; ++i, p += 4) {
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = p[c] * a + 128;
            p[c] = static_cast<unsigned char>((v + (v >> 8)) >> 8);
        }
    }
#endif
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

namespace {

// The PNG reader's state; it lives in memory, so it is current after a longjmp.
struct PngRead {
    png_structp pPng = nullptr;
    png_infop pInfo = nullptr;
    const unsigned char* pData = nullptr;
    size_t nLength = 0;
    size_t nPos = 0;
    unsigned char* pPixels = nullptr;
    char szError[160] = "";
};

void pngReadBytes(png_structp pPng, png_bytep pOut, png_size_t nWanted) {
    PngRead* pRead = static_cast<PngRead*>(png_get_io_ptr(pPng));
    if (nWanted > pRead->nLength - pRead->nPos) {
        png_error(pPng, "data ends early");
    }
    std::memcpy(pOut, pRead->pData + pRead->nPos, nWanted);
    pRead->nPos += nWanted;
}

void pngOnError(png_structp pPng, png_const_charp pszMessage) {
    PngRead* pRead = static_cast<PngRead*>(png_get_error_ptr(pPng));
    std::snprintf(pRead->szError, sizeof(pRead->szError), "%s", pszMessage);
    png_longjmp(pPng, 1);
}

void pngOnWarning(png_structp, png_const_charp) {}

// Expands every colour type and depth to 8-bit RGBA; true when the source has alpha.
bool setRgbaTransforms(png_structp pPng, png_infop pInfo) {
    const int nColour = png_get_color_type(pPng, pInfo);
    const int nDepth = png_get_bit_depth(pPng, pInfo);
    const bool bTrns = png_get_valid(pPng, pInfo, PNG_INFO_tRNS) != 0;
    const bool bAlpha = (nColour & PNG_COLOR_MASK_ALPHA) != 0 || bTrns;
    if (nColour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(pPng);
    if (nColour == PNG_COLOR_TYPE_GRAY && nDepth < 8) png_set_expand_gray_1_2_4_to_8(pPng);
    if (bTrns) png_set_tRNS_to_alpha(pPng);
    if (nDepth == 16) png_set_scale_16(pPng);
    if (nColour == PNG_COLOR_TYPE_GRAY || nColour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(pPng);
    if (!bAlpha) png_set_filler(pPng, 0xFF, PNG_FILLER_AFTER);
    return bAlpha;
}

// Rows straight into the bitmap; each row premultiplied while it is in cache
// (interlaced images once all passes are in).
void readPngRows(PngRead& oRead, unsigned nWidth, unsigned nHeight, bool bAlpha) {
    const int nPasses = png_set_interlace_handling(oRead.pPng);
    png_read_update_info(oRead.pPng, oRead.pInfo);
    if (png_get_rowbytes(oRead.pPng, oRead.pInfo) != static_cast<size_t>(nWidth) * 4) {
        png_error(oRead.pPng, "unexpected row layout");
    }
    const size_t nStride = static_cast<size_t>(nWidth) * 4;
    for (int nPass = 0; nPass < nPasses; ++nPass) {
        for (unsigned y = 0; y < nHeight; ++y) {
            unsigned char* pRow = oRead.pPixels + y * nStride;
            png_read_row(oRead.pPng, pRow, nullptr);
            if (bAlpha && nPasses == 1) premultiply(pRow, nWidth);
        }
    }
    if (bAlpha && nPasses > 1) premultiply(oRead.pPixels, static_cast<size_t>(nWidth) * nHeight);
}

}  // namespace

bool decodePng(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    PngRead oRead;
    oRead.pData = pData;
    oRead.nLength = nLength;
    oRead.pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &oRead, pngOnError, pngOnWarning);
    oRead.pInfo = oRead.pPng != nullptr ? png_create_info_struct(oRead.pPng) : nullptr;
    if (oRead.pInfo == nullptr) {
        png_destroy_read_struct(&oRead.pPng, nullptr, nullptr);
        CCLog("IMAGE: [%s] out of memory", pszSource);
        return false;
    }
    if (setjmp(png_jmpbuf(oRead.pPng)) != 0) {
        CCLog("IMAGE: [%s] bad PNG: %s", pszSource, oRead.szError);
        png_destroy_read_struct(&oRead.pPng, &oRead.pInfo, nullptr);
        delete[] oRead.pPixels;
        return false;
    }
    png_set_read_fn(oRead.pPng, &oRead, pngReadBytes);
    png_read_info(oRead.pPng, oRead.pInfo);
    const unsigned nWidth = png_get_image_width(oRead.pPng, oRead.pInfo);
    const unsigned nHeight = png_get_image_height(oRead.pPng, oRead.pInfo);
    if (!sizeAllowed(nWidth, nHeight, pszSource) || (oRead.pPixels = allocPixels(nWidth, nHeight)) == nullptr) {
        png_destroy_read_struct(&oRead.pPng, &oRead.pInfo, nullptr);
        return false;
    }
    const bool bAlpha = setRgbaTransforms(oRead.pPng, oRead.pInfo);
    readPngRows(oRead, nWidth, nHeight, bAlpha);
    png_destroy_read_struct(&oRead.pPng, &oRead.pInfo, nullptr);
    oOut.pPixels = oRead.pPixels;
    oOut.nWidth = nWidth;
    oOut.nHeight = nHeight;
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
