// The font record a TrueType label hands to a texture's text rendering: font,
// size, alignment, box, fill colour, and optional shadow and stroke.
#pragma once

#include <string>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "textures/CCTexture2D.h"

namespace e2d {

struct ccFontShadow {
    ccFontShadow() : m_shadowEnabled(false), m_shadowOffset(CCSizeMake(0, 0)), m_shadowBlur(0), m_shadowOpacity(0) {}
    bool m_shadowEnabled;
    CCSize m_shadowOffset;
    float m_shadowBlur;
    float m_shadowOpacity;
};

struct ccFontStroke {
    ccFontStroke() : m_strokeEnabled(false), m_strokeColor(ccBLACK), m_strokeSize(0) {}
    bool m_strokeEnabled;
    ccColor3B m_strokeColor;
    float m_strokeSize;
};

struct _ccFontDefinition {
    _ccFontDefinition()
        : m_fontSize(0),
          m_alignment(kCCTextAlignmentCenter),
          m_vertAlignment(kCCVerticalTextAlignmentTop),
          m_dimensions(CCSizeMake(0, 0)),
          m_fontFillColor(ccWHITE) {}
    std::string m_fontName;
    int m_fontSize;
    CCTextAlignment m_alignment;
    CCVerticalTextAlignment m_vertAlignment;
    CCSize m_dimensions;
    ccColor3B m_fontFillColor;
    ccFontShadow m_shadow;
    ccFontStroke m_stroke;
};

typedef _ccFontDefinition ccFontDefinition;

}  // namespace e2d
