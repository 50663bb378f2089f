// Image codecs behind CCImage: decoders from PNG, JPEG, TIFF and WebP bytes to
// RGBA8 (premultiplied where the source has alpha) and encoders to PNG and
// JPEG, each over its Debian library. Failures log one line naming the source.
#pragma once

#include <cstddef>
#include <string>

namespace e2d {
namespace imagecodec {

// A decoded bitmap: pixels from new[] (the receiver takes them), rows top down.
struct Bitmap {
    unsigned char* pPixels = nullptr;
    unsigned nWidth = 0;
    unsigned nHeight = 0;
    bool bPremultiplied = false;  // the source had alpha
};

enum Format { kUnknown, kPng, kJpeg, kTiff, kWebp };

// The format of the bytes by their signature.
Format sniff(const unsigned char* pData, size_t nLength);

bool decodePng(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource);
bool decodeJpeg(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource);
bool decodeTiff(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource);
bool decodeWebp(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource);
// Dispatch by signature.
bool decode(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource);

// Pixels: 4 bytes each with alpha, else 3.
bool encodePng(const unsigned char* pPixels, unsigned nWidth, unsigned nHeight, bool bAlpha, std::string& strOut);
bool encodeJpeg(const unsigned char* pRgb, unsigned nWidth, unsigned nHeight, int nQuality, std::string& strOut);

// True when a bitmap of this size may be made (each side at most 65535, the
// area within CCImage's limit); else a log line.
bool sizeAllowed(unsigned long nWidth, unsigned long nHeight, const char* pszSource);
// An uninitialised buffer of width x height x 4 bytes (new[]), or null; the buffer
// last given to releasePixels when it has that size.
unsigned char* allocPixels(unsigned nWidth, unsigned nHeight);
// The end of a width x height bitmap's buffer (new[], or null): kept for the next
// allocPixels of the same size when small enough (the one kept before is freed),
// else freed. Any thread.
void releasePixels(unsigned char* pPixels, unsigned nWidth, unsigned nHeight);
// Colour channels times alpha / 255, rounded.
void premultiply(unsigned char* pRgba, size_t nPixels);
// The reverse where alpha is not 0 (clamped at 255).
void unpremultiply(unsigned char* pRgba, size_t nPixels);

}  // namespace imagecodec
}  // namespace e2d
