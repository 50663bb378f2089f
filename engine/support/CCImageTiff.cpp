// TIFF through libtiff's RGBA interface over the bytes in memory; alpha comes
// back associated (premultiplied). Single allocations are capped.
#include <cstring>

#include <tiffio.h>

#include "platform/CCCommon.h"
#include "support/CCImage.h"
#include "support/CCImageCodecs.h"

namespace e2d {
namespace imagecodec {

namespace {

// A read cursor over the caller's bytes; libtiff reaches it through the handle that the callbacks
// below receive.
struct TiffSource {
    const unsigned char* pData;
    toff_t nLength;
    toff_t nPos;
};

tsize_t tiffRead(thandle_t h, tdata_t pBuf, tsize_t nSize) {
    TiffSource* p = static_cast<TiffSource*>(h);
    // A read at or past the end, or of a non-positive size, returns 0 bytes, which libtiff treats
    // as end of data.
    if (nSize <= 0 || p->nPos >= p->nLength) return 0;
    toff_t n = static_cast<toff_t>(nSize);
    // Reads are clamped to what is left: length 100, position 90, a request for 16 copies 10 and
    // returns 10.
    if (n > p->nLength - p->nPos) n = p->nLength - p->nPos;
    std::memcpy(pBuf, p->pData + p->nPos, static_cast<size_t>(n));
    p->nPos += n;
    return static_cast<tsize_t>(n);
}

// The file is opened read-only, so writes report 0 bytes written.
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t tiffSeek(thandle_t h, toff_t nOff, int nWhence) {
    TiffSource* p = static_cast<TiffSource*>(h);
    toff_t nBase = nWhence == SEEK_CUR ? p->nPos : nWhence == SEEK_END ? p->nLength : 0;
    // Refuses a seek whose target would wrap past the largest offset and returns the all-ones
    // offset instead; a seek beyond the end is allowed, and later reads there return 0.
    if (nOff > static_cast<toff_t>(-1) - nBase) return static_cast<toff_t>(-1);
    p->nPos = nBase + nOff;
    return p->nPos;
}

int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->nLength; }

// Returning 0 reports that the data cannot be mapped, so libtiff reads through tiffRead; the "m"
// in the open mode asks for no mapping as well.
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// Returning 1 tells libtiff the message was handled, keeping its errors and warnings out of the
// default output.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool hasAlpha(TIFF* pTiff) {
    uint16_t nExtra = 0;
    uint16_t* pTypes = nullptr;
    // Both associated and unassociated extra samples count as alpha; a file without the tag has
    // none.
    if (TIFFGetField(pTiff, TIFFTAG_EXTRASAMPLES, &nExtra, &pTypes) != 1) return false;
    for (uint16_t i = 0; i < nExtra; ++i) {
        if (pTypes[i] == EXTRASAMPLE_ASSOCALPHA || pTypes[i] == EXTRASAMPLE_UNASSALPHA) return true;
    }
    return false;
}

}  // namespace

bool decodeTiff(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    TiffSource oSource = {pData, static_cast<toff_t>(nLength), 0};
    TIFFOpenOptions* pOptions = TIFFOpenOptionsAlloc();
    // Caps any single libtiff allocation at the largest allowed bitmap (4 bytes per pixel) plus 64
    // KiB of slack.
    TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, static_cast<tmsize_t>(CCImage::getMaxPixels()) * 4 + 65536);
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, tiffQuiet, nullptr);
    TIFF* pTiff = TIFFClientOpenExt("image", "rm", &oSource, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                    tiffMap, tiffUnmap, pOptions);
    TIFFOpenOptionsFree(pOptions);
    if (pTiff == nullptr) {
        CCLog("IMAGE: [%s] bad TIFF header", pszSource);
        return false;
    }
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    // The return values are not checked: a missing tag leaves the size at 0, and sizeAllowed then
    // decides.
    TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &nWidth);
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &nHeight);
    char szWhy[1024] = "";
    // TIFFRGBAImageOK writes its reason into szWhy; a size refusal leaves szWhy empty, so nothing
    // is logged here.
    if (!sizeAllowed(nWidth, nHeight, pszSource) || !TIFFRGBAImageOK(pTiff, szWhy)) {
        if (szWhy[0] != '\0') CCLog("IMAGE: [%s] bad TIFF: %s", pszSource, szWhy);
        TIFFClose(pTiff);
        return false;
    }
    bool bAlpha = hasAlpha(pTiff);
    unsigned char* pPixels = allocPixels(nWidth, nHeight);
    // libtiff packs each pixel as R in the low byte up to A in the high byte, which in
    // little-endian memory is R, G, B, A order; TOPLEFT puts row 0 at the top, and the 0 lets a
    // read error not stop the read.
    if (pPixels == nullptr || !TIFFReadRGBAImageOriented(pTiff, nWidth, nHeight, reinterpret_cast<uint32_t*>(pPixels),
                                                         ORIENTATION_TOPLEFT, 0)) {
        CCLog("IMAGE: [%s] bad TIFF data", pszSource);
        delete[] pPixels;
        TIFFClose(pTiff);
        return false;
    }
    TIFFClose(pTiff);
    oOut.pPixels = pPixels;
    oOut.nWidth = nWidth;
    oOut.nHeight = nHeight;
    // Only images with an alpha sample are marked premultiplied; opaque ones are left as they are.
    oOut.bPremultiplied = bAlpha;
    return true;
}

}  // namespace imagecodec
}  // namespace e2d
