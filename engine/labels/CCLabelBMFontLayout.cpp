// The bitmap-font label's layout: glyph placement with offsets, advances and
// kerning; centre and right alignment of lines; the character sprites.
#include <algorithm>

#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "labels/ccBMFontPen.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

namespace {

// Each glyph's rectangle in points (image offset included) and its texture
// coordinates, worked out once a layout for the characters below 256 (which most
// texts repeat), every time for the others.
class GlyphRects {
public:
    struct Entry {
        CCRect rect;
        ccUprightTexCoords coords{};
        double halfWidth;   // in pixels, from the glyph's left to its centre
        double halfHeight;  // in pixels, of the rect in points scaled back
        long long fromTop;  // from the line's top to the glyph's top, in pixels
    };
    // No texture: no coordinates (the sprites work them out, as they do without one).
    GlyphRects(const ccBMFontPen& pen, const CCPoint& imageOffset, long long lineHeight, CCTexture2D* pTexture,
               float contentScale)
        : m_pen(pen), m_offset(imageOffset), m_lineHeight(lineHeight), m_pTexture(pTexture), m_scale(contentScale) {}

    const Entry& of(unsigned short c, const ccBMFontDef& g) {
        if (c >= 256) {
            fill(m_other, g);
            return m_other;
        }
        if (!m_filled[c]) {
            fill(m_entries[c], g);
            m_filled[c] = true;
        }
        return m_entries[c];
    }

private:
    void fill(Entry& e, const ccBMFontDef& g) const {
        const CCRect& gr = g.rect;
        e.rect.origin.x = gr.origin.x * m_pen.inv + m_offset.x;
        e.rect.origin.y = gr.origin.y * m_pen.inv + m_offset.y;
        e.rect.size.width = m_pen.width(g);
        e.rect.size.height = gr.size.height * m_pen.inv;
        e.halfWidth = ccBMFontPen::halfWidth(g);
        e.halfHeight = (e.rect.size.height * m_scale) * 0.5;
        e.fromTop = m_lineHeight - g.yOffset;
        if (m_pTexture != nullptr) e.coords = CCSprite::uprightTexCoords(e.rect, m_pTexture, m_scale);
    }

    const ccBMFontPen& m_pen;
    const CCPoint m_offset;
    const long long m_lineHeight;
    CCTexture2D* const m_pTexture;
    const float m_scale;
    bool m_filled[256] = {};
    Entry m_entries[256];
    Entry m_other;
};

}  // namespace

CCSprite* CCLabelBMFont::charSprite(size_t k) const {
    if (k >= m_vecCharSprites.size()) return nullptr;
    CCSprite* pSprite = m_vecCharSprites[k];
    return pSprite != nullptr && pSprite->isVisible() ? pSprite : nullptr;
}

// ===== glyph placement =====

void CCLabelBMFont::logMissingGlyph(unsigned short c) const {
    CCLog("e2d::CCLabelBMFont: Attempted to use character not defined in this bitmap: %d file:%s", c,
          m_sFntFile.c_str());
}

long long CCLabelBMFont::measureGlyphs(CCSize& size) {
    const std::vector<unsigned short>& text = m_sString;
    // The vectors keep their room between layouts.
    m_vecOrigins.resize(text.size());
    m_vecLineEnds.clear();
    size = CCSizeZero;
    if (m_pConfiguration == nullptr || text.empty()) return 0;
    ccBMFontPen pen(m_pConfiguration, CCDirector::sharedDirector()->getContentScaleFactor());
    const unsigned short* t = text.data();
    long long* origins = m_vecOrigins.data();
    const size_t n = text.size();
    long long longestLine = 0;
    const ccBMFontDef* pLast = nullptr;
    LineEnd line;
    const ccBMFontDef* pLineLast = nullptr;  // the line's last glyph, at lineLastX
    long long lineLastX = 0;
    auto endLine = [&]() {
        if (pLineLast != nullptr) {
            line.placed = true;
            line.right = pen.centreX(*pLineLast, lineLastX) + pen.width(*pLineLast) / 2;
        }
        m_vecLineEnds.push_back(line);
        line = LineEnd();
        pLineLast = nullptr;
    };
    for (size_t k = 0; k < n; ++k) {
        const unsigned short c = t[k];
        if (c == '\n') {
            endLine();
            pen.newLine();
            continue;
        }
        // The character set holds exactly the ids of the glyph map.
        const ccBMFontDef* g = pen.take(c, origins[k]);
        if (g == nullptr) {
            logMissingGlyph(c);
            continue;
        }
        pLineLast = g;
        lineLastX = origins[k];
        if (pen.x > longestLine) longestLine = pen.x;
        pLast = g;
    }
    endLine();
    const long long H = m_pConfiguration->m_nCommonHeight;
    const long long lines = 1 + std::count(t, t + n - 1, static_cast<unsigned short>('\n'));
    double width = static_cast<double>(longestLine);
    if (pLast != nullptr && pLast->xAdvance < pLast->rect.size.width) {
        width = static_cast<double>(longestLine) + pLast->rect.size.width - pLast->xAdvance;
    }
    size = CCSize(static_cast<float>(width * pen.invD), static_cast<float>(static_cast<double>(H) * lines * pen.invD));
    return lines;
}

void CCLabelBMFont::createFontChars(bool align) {
    if (m_pobTextureAtlas == nullptr) {
        // Constructed but never initialised: no atlas to draw characters from.
        CCLog("CCLabelBMFont: a label that was not initialised lays out nothing");
        return;
    }
    CCSize size;
    const long long lines = measureGlyphs(size);
    const size_t n = m_sString.size();
    if (m_vecCharSprites.size() < n) m_vecCharSprites.resize(n, nullptr);
    // Centre and right alignment shift each line in the width of the widest.
    const float labelWidth = size.width;
    size_t line = 0;
    auto lineShift = [&]() {
        if (!align || line >= m_vecLineEnds.size() || !m_vecLineEnds[line].placed) return 0.0f;
        const float right = m_vecLineEnds[line].right;
        if (m_pAlignment == kCCTextAlignmentCenter) return labelWidth / 2 - right / 2;
        if (m_pAlignment == kCCTextAlignmentRight) return labelWidth - right;
        return 0.0f;
    };
    size_t k = 0;
    if (lines > 0) {
        const float s = CCDirector::sharedDirector()->getContentScaleFactor();
        const ccBMFontPen pen(m_pConfiguration, s);
        const CCBMFontConfiguration& font = *m_pConfiguration;
        CCTexture2D* pTexture = m_pobTextureAtlas->getTexture();
        const long long H = font.m_nCommonHeight;
        GlyphRects glyphRects(pen, m_tImageOffset, H, pTexture, s);
        long long y = H * (lines - 1);
        const unsigned short* t = m_sString.data();
        const long long* origins = m_vecOrigins.data();
        float shift = lineShift();
        CCPoint position;
        // The sprites are all made here as plain sprites: their own calls need no virtual dispatch.
        for (; k < n; ++k) {
            CCSprite* pSprite = m_vecCharSprites[k];
            const unsigned short c = t[k];
            const ccBMFontDef* g = c == '\n' ? nullptr : font.fontDef(c);
            if (g == nullptr) {
                // Sprites of characters not placed now stay as hidden children.
                if (pSprite != nullptr && pSprite->CCNode::isVisible()) pSprite->CCSprite::setVisible(false);
                if (c == '\n') {
                    y -= H;
                    ++line;
                    shift = lineShift();
                }
                continue;
            }
            const GlyphRects::Entry& glyph = glyphRects.of(c, *g);
            const CCRect& r = glyph.rect;
            // The glyph's centre: the pen's, and its top down half its height, in points.
            position.x = pen.centreX(glyph.halfWidth, origins[k]);
            position.y = static_cast<float>((static_cast<double>(y + glyph.fromTop) - glyph.halfHeight) * pen.invD);
            if (shift != 0) position.x += shift;
            if (pSprite != nullptr) {
                if (!pSprite->CCNode::isVisible()) pSprite->CCSprite::setVisible(true);
            } else {
                pSprite = new CCSprite();
                pSprite->initWithTexture(m_pobTextureAtlas->getTexture(), r);
                // A full atlas refuses the glyph: it is not asked (and does not log) at all.
                if (m_pobTextureAtlas->getTotalQuads() < CCTextureAtlas::kMaxCapacity) {
                    addChild(pSprite, static_cast<int>(k), static_cast<int>(k));
                }
                if (pSprite->getParent() != this) {
                    CCLog("CCLabelBMFont: the atlas takes no more glyphs; characters from %u on are not placed",
                          static_cast<unsigned int>(k));
                    pSprite->release();
                    break;  // the rest of the text is not placed
                }
                pSprite->release();
                pSprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
                pSprite->updateDisplayedColor(m_tDisplayedColor);
                pSprite->updateDisplayedOpacity(m_cDisplayedOpacity);
                m_vecCharSprites[k] = pSprite;
            }
            // Sprites are reused across layouts: only what changed is set again.
            const CCRect& old = pSprite->getTextureRect();
            if (old.origin.x != r.origin.x || old.origin.y != r.origin.y || old.size.width != r.size.width ||
                old.size.height != r.size.height || pSprite->isTextureRectRotated()) {
                pSprite->setUprightTextureRect(r, glyph.coords, pTexture);
            }
            const CCPoint& now = pSprite->CCNode::getPosition();
            if (now.x != position.x || now.y != position.y) pSprite->CCSprite::setPosition(position);
        }
    }
    // Sprites past the placed text (or past what the atlas took) are hidden.
    for (; k < m_vecCharSprites.size(); ++k) {
        CCSprite* pSprite = m_vecCharSprites[k];
        if (pSprite != nullptr && pSprite->CCNode::isVisible()) pSprite->CCSprite::setVisible(false);
    }
    setContentSize(size);
}

}  // namespace e2d
