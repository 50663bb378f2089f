// The pen of the bitmap-font layout: it walks a text through a font in pixels, each
// glyph kerned against the one before it and advanced past; a line feed returns it.
// The layout and the word wrap both measure with it, so they agree to the bit.
#pragma once

#include "labels/CCBMFontConfiguration.h"

namespace e2d {

struct ccBMFontPen {
    // No font: no glyphs.
    ccBMFontPen(const CCBMFontConfiguration* font, float contentScale)
        : font(font),
          kerned(font != nullptr && font->hasKerning()),
          inv(1.0f / contentScale),
          invD(1.0 / contentScale) {}

    // The glyph of c, null when the font has none (the pen stays). originX gets the
    // glyph's left in pixels (pen, x offset and kerning); the pen moves past it.
    const ccBMFontDef* take(unsigned short c, long long& originX) {
        const ccBMFontDef* g = font != nullptr ? font->fontDef(c) : nullptr;
        if (g == nullptr) return nullptr;
        const int kern = kerned ? font->kerningAmount(prev, c) : 0;
        originX = x + g->xOffset + kern;
        x += g->xAdvance + kern;
        prev = c;
        return g;
    }
    void newLine() { x = 0; }
    // A glyph's centre in points, from its left in pixels.
    float centreX(const ccBMFontDef& g, long long originX) const { return centreX(halfWidth(g), originX); }
    // The same from the glyph's halfWidth (for layouts that keep it per glyph).
    float centreX(double glyphHalfWidth, long long originX) const {
        return static_cast<float>((static_cast<double>(originX) + glyphHalfWidth) * invD);
    }
    // Half a glyph's width in pixels.
    static double halfWidth(const ccBMFontDef& g) { return g.rect.size.width * 0.5; }
    // A glyph's width in points.
    float width(const ccBMFontDef& g) const { return g.rect.size.width * inv; }

    const CCBMFontConfiguration* font;
    const bool kerned;
    // Pixels to points by one multiplication (exact for the usual factors 1 and 2).
    const float inv;
    const double invD;
    long long x = 0;
    unsigned short prev = 0xFFFF;  // no glyph before the first
};

}  // namespace e2d
