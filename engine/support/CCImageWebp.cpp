// WebP through libwebp: decoded straight into RGBA8, then premultiplied when
// the image has alpha.
#include <webp/decode.h>

#include "platform/CCCommon.h"
#include "support/CCImageCodecs.h"

namespace e2d {
namespace imagecodec {

bool decodeWebp(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    WebPBitstreamFeatures oFeatures;
    // Reads only the header, to get the size and whether there is alpha, before anything is
    // allocated.
    if (WebPGetFeatures(pData, nLength, &oFeatures) != VP8_STATUS_OK) {
        CCLog("IMAGE: [%s] bad WebP header", pszSource);
        return false;
    }
    // The size is checked for being positive before the casts to unsigned, so that a negative
    // value cannot become a huge one.
    if (oFeatures.width <= 0 || oFeatures.height <= 0 ||
        !sizeAllowed(static_cast<unsigned long>(oFeatures.width), static_cast<unsigned long>(oFeatures.height),
                     pszSource)) {
        return false;
    }
    unsigned nWidth = static_cast<unsigned>(oFeatures.width);
    unsigned nHeight = static_cast<unsigned>(oFeatures.height);
    unsigned char* pPixels = allocPixels(nWidth, nHeight);
    size_t nSize = static_cast<size_t>(nWidth) * nHeight * 4;
    if (pPixels == nullptr ||
        WebPDecodeRGBAInto(pData, nLength, pPixels, nSize, static_cast<int>(nWidth * 4)) == nullptr) {
        CCLog("IMAGE: [%s] bad WebP data", pszSource);
        delete[] pPixels;
        return false;
    }
    if (oFeatures.has_alpha) {
        // libwebp returns straight alpha; it is premultiplied here so that the flag set below is
        // correct, and opaque images are left as they are.
        premultiply(pPixels, static_cast<size_t>(nWidth) * nHeight);
    }
    oOut.pPixels = pPixels;
    oOut.nWidth = nWidth;
    oOut.nHeight = nHeight;
    oOut.bPremultiplied = oFeatures.has_alpha != 0;
    return true;
}

}  // namespace imagecodec
}  // namespace e2d
