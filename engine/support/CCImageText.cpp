// CCImage text bitmaps: measure the text, size the bitmap with the stroke and
// shadow padding, and draw it flipped into place through CCTextRenderer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/CCCommon.h"
#include "support/CCFontLookup.h"
#include "support/CCImage.h"
#include "support/CCImageCodecs.h"
#include "support/CCTextRenderer.h"

namespace e2d {

namespace {

// A size or offset from the caller, kept where the integer conversions below
// are defined (NaN is 0): any bitmap this large is refused anyway.
float boundedSide(float f) {
    if (!(f == f)) return 0;
    return std::max(-1e7f, std::min(f, 1e7f));
}

}  // namespace

bool CCImage::initWithString(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask, const char* pFontName,
                             int nSize) {
    return initWithStringShadowStroke(pText, nWidth, nHeight, eAlignMask, pFontName, nSize);
}

bool CCImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                                         const char* pFontName, int nSize, float textTintR, float textTintG,
                                         float textTintB, bool shadow, float shadowOffsetX, float shadowOffsetY, float,
                                         float shadowBlur, bool stroke, float strokeR, float strokeG, float strokeB,
                                         float strokeSize) {
    if (pText == nullptr) {
        return false;
    }
    CCTextRenderer oRenderer;
    bool bSystemFont = false;
    std::string strFont = CCFontLookup::fontFileForName(pFontName, &bSystemFont);
    if (!oRenderer.open(strFont, nSize, bSystemFont)) {
        CCLog("IMAGE: no font for \"%s\"", pFontName != nullptr ? pFontName : "");
        return false;
    }
    // Measure against the requested box.
    float fMeasuredW = 0;
    float fMeasuredH = 0;
    oRenderer.measure(pText, static_cast<float>(nWidth), static_cast<float>(nHeight), fMeasuredW, fMeasuredH);
    int nStartY = 0;
    if (static_cast<float>(nHeight) > fMeasuredH) {
        int nVertical = (eAlignMask >> 4) & 0x0F;
        float fDiff = static_cast<float>(nHeight) - fMeasuredH;
        nStartY = nVertical == 1 ? 0 : nVertical == 3 ? static_cast<int>(fDiff / 2) : static_cast<int>(fDiff);
    }
    float fWidth = nWidth > 0 && static_cast<float>(nWidth) > fMeasuredW ? static_cast<float>(nWidth) : fMeasuredW;
    float fHeight = nHeight > 0 && static_cast<float>(nHeight) > fMeasuredH ? static_cast<float>(nHeight) : fMeasuredH;
    // Padding for the stroke and the shadow.
    float fPadX = 0;
    float fPadY = 0;
    if (stroke) {
        fPadX = fPadY = std::ceil(boundedSide(strokeSize));
    }
    if (shadow) {
        fPadX = std::max(fPadX, static_cast<float>(std::abs(static_cast<int>(boundedSide(shadowOffsetX)))));
        fPadY = std::max(fPadY, static_cast<float>(std::abs(static_cast<int>(boundedSide(shadowOffsetY)))));
    }
    fWidth = boundedSide(fWidth + fPadX);
    fHeight = boundedSide(fHeight + fPadY);
    unsigned nBitmapW = fWidth > 0 ? static_cast<unsigned>(fWidth) : 0;
    unsigned nBitmapH = fHeight > 0 ? static_cast<unsigned>(fHeight) : 0;
    if (!imagecodec::sizeAllowed(nBitmapW, nBitmapH, "text")) {
        return false;
    }
    unsigned char* pPixels = imagecodec::allocPixels(nBitmapW, nBitmapH);
    if (pPixels == nullptr) {
        return false;
    }
    std::memset(pPixels, 0, static_cast<size_t>(nBitmapW) * nBitmapH * 4);
    // The box: drawn flipped below padY, moved right by the padding when the
    // shadow falls left, and down by it when the shadow rises.
    CCTextBox oBox;
    oBox.fLeft = shadowOffsetX < 0 ? fPadX : 0;
    float fRectY = shadowOffsetY > 0 ? static_cast<float>(nStartY) : static_cast<float>(nStartY) - fPadY;
    oBox.fTop = fPadY + fRectY;
    oBox.fWidth = fWidth - fPadX;
    oBox.fHeight = fHeight - fPadY;
    int nHorizontal = eAlignMask & 0x0F;
    oBox.nHAlign = nHorizontal == 2 || nHorizontal == 3 ? nHorizontal : 1;
    CCTextStyle oStyle;
    oStyle.fFillR = textTintR;
    oStyle.fFillG = textTintG;
    oStyle.fFillB = textTintB;
    oStyle.bStroke = stroke;
    oStyle.fStrokeR = strokeR;
    oStyle.fStrokeG = strokeG;
    oStyle.fStrokeB = strokeB;
    oStyle.fStrokeSize = boundedSide(strokeSize);
    oStyle.bShadow = shadow;
    oStyle.fShadowX = boundedSide(shadowOffsetX);
    oStyle.fShadowY = boundedSide(shadowOffsetY);
    oStyle.fShadowBlur = boundedSide(shadowBlur);
    oRenderer.draw(pText, pPixels, static_cast<int>(nBitmapW), static_cast<int>(nBitmapH), oBox, oStyle);
    adopt(pPixels, nBitmapW, nBitmapH, true);
    return true;
}

}  // namespace e2d
