// CCTexture2D from text: the font record turned into the platform's text
// rendering arguments, the rendered bitmap uploaded as an image.
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/ccFontDefinition.h"

namespace e2d {

namespace {

// The platform alignment code of a horizontal and vertical alignment; 0 for a
// vertical alignment outside 0 to 2.
int alignmentCode(int hAlignment, int vAlignment) {
    // Rows are the vertical alignment (top, center, bottom); columns are the horizontal one (left,
    // center, right).
    static const int kCodes[3][3] = {
        {CCImage::kAlignTopLeft, CCImage::kAlignTop, CCImage::kAlignTopRight},
        {CCImage::kAlignLeft, CCImage::kAlignCenter, CCImage::kAlignRight},
        {CCImage::kAlignBottomLeft, CCImage::kAlignBottom, CCImage::kAlignBottomRight},
    };
    // Out-of-range vertical values return 0, which initWithString treats as failure.
    if (vAlignment < 0 || vAlignment > 2) return 0;
    // Any horizontal value other than left or center, in range or not, falls into the right
    // column.
    int nColumn = hAlignment == kCCTextAlignmentLeft ? 0 : hAlignment == kCCTextAlignmentCenter ? 1 : 2;
    return kCodes[vAlignment][nColumn];
}

}  // namespace

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                 CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    _ccFontDefinition oDef;
    // A null font name becomes the empty string, since the definition stores a string.
    oDef.m_fontName = fontName != nullptr ? fontName : "";
    // The size is truncated, so 12.9 becomes 12.
    oDef.m_fontSize = static_cast<int>(fontSize);
    oDef.m_alignment = hAlignment;
    oDef.m_vertAlignment = vAlignment;
    oDef.m_dimensions = dimensions;
    // The fill is white here; the other definition fields keep their defaults.
    oDef.m_fontFillColor = ccWHITE;
    return initWithString(text, &oDef);
}

bool CCTexture2D::initWithString(const char* text, _ccFontDefinition* textDefinition) {
    if (textDefinition == nullptr) return false;
    const _ccFontDefinition& d = *textDefinition;
    int nAlign = alignmentCode(d.m_alignment, d.m_vertAlignment);
    if (nAlign == 0) return false;

    const ccFontShadow& s = d.m_shadow;
    const ccFontStroke& k = d.m_stroke;
    const bool bShadow = s.m_shadowEnabled;
    const bool bStroke = k.m_strokeEnabled;
    CCImage* pImage = new CCImage();
    // Colour channels are scaled from 0-255 to 0-1. Shadow and stroke values are passed as 0 when
    // their effect is off.
    bool bOk = pImage->initWithStringShadowStroke(
        text, static_cast<int>(d.m_dimensions.width), static_cast<int>(d.m_dimensions.height),
        static_cast<CCImage::ETextAlign>(nAlign), d.m_fontName.c_str(), d.m_fontSize, d.m_fontFillColor.r / 255.0f,
        d.m_fontFillColor.g / 255.0f, d.m_fontFillColor.b / 255.0f, bShadow, bShadow ? s.m_shadowOffset.width : 0,
        bShadow ? s.m_shadowOffset.height : 0, bShadow ? s.m_shadowOpacity : 0, bShadow ? s.m_shadowBlur : 0, bStroke,
        bStroke ? k.m_strokeColor.r / 255.0f : 0, bStroke ? k.m_strokeColor.g / 255.0f : 0,
        bStroke ? k.m_strokeColor.b / 255.0f : 0, bStroke ? k.m_strokeSize : 0);
    // The rendered bitmap goes through initWithImage, so the size limit and format choice for
    // images apply to text too.
    if (bOk) bOk = initWithImage(pImage);
    // The image is released whether or not it rendered; the texture keeps only the uploaded copy.
    pImage->release();
    return bOk;
}

}  // namespace e2d
