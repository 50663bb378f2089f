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

void CCLabelBMFont::placeGlyphs(CCSize& size) {
    const std::vector<unsigned short>& text = m_sString;
    // Entries are marked as they are reached; the vectors keep their room between layouts.
    m_vecPlaces.resize(text.size());
    m_vecLineEnds.clear();
    size = CCSizeZero;
    if (m_pConfiguration == nullptr) {
        for (GlyphPlace& place : m_vecPlaces) place.placed = false;
        return;
    }
    if (text.empty()) return;
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    ccBMFontPen pen(m_pConfiguration, s);
    const float offsetX = m_tImageOffset.x, offsetY = m_tImageOffset.y;
    const long long H = m_pConfiguration->m_nCommonHeight;
    const unsigned short* t = text.data();
    GlyphPlace* out = m_vecPlaces.data();
    const size_t n = text.size();
    const long long lines = 1 + std::count(t, t + n - 1, static_cast<unsigned short>('\n'));
    m_vecLineEnds.reserve(static_cast<size_t>(lines));
    long long y = H * (lines - 1);
    long long longestLine = 0;
    const ccBMFontDef* pLast = nullptr;
    LineEnd line;
    for (size_t k = 0; k < n; ++k) {
        const unsigned short c = t[k];
        GlyphPlace& place = out[k];
        if (c == '\n') {
            place.placed = false;
            m_vecLineEnds.push_back(line);
            line = LineEnd();
            pen.newLine();
            y -= H;
            continue;
        }
        // The character set holds exactly the ids of the glyph map.
        long long originX;
        const ccBMFontDef* g = pen.take(c, originX);
        if (g == nullptr) {
            place.placed = false;
            logMissingGlyph(c);
            continue;
        }
        const CCRect& r = g->rect;
        place.placed = true;
        place.rect.origin.x = r.origin.x * pen.inv + offsetX;
        place.rect.origin.y = r.origin.y * pen.inv + offsetY;
        place.rect.size.width = pen.width(*g);
        const float height = r.size.height * pen.inv;
        place.rect.size.height = height;
        place.position.x = pen.centreX(*g, originX);
        place.position.y =
            static_cast<float>((static_cast<double>(y + (H - g->yOffset)) - (height * s) * 0.5) * pen.invD);
        line.placed = true;
        line.right = place.position.x + place.rect.size.width / 2;
        if (pen.x > longestLine) longestLine = pen.x;
        pLast = g;
    }
    m_vecLineEnds.push_back(line);
    double width = static_cast<double>(longestLine);
    if (pLast != nullptr && pLast->xAdvance < pLast->rect.size.width) {
        width = static_cast<double>(longestLine) + pLast->rect.size.width - pLast->xAdvance;
    }
    size = CCSize(static_cast<float>(width * pen.invD), static_cast<float>(static_cast<double>(H) * lines * pen.invD));
}

void CCLabelBMFont::createFontChars(bool align) {
    if (m_pobTextureAtlas == nullptr) {
        // Constructed but never initialised: no atlas to draw characters from.
        CCLog("CCLabelBMFont: a label that was not initialised lays out nothing");
        return;
    }
    CCSize size;
    placeGlyphs(size);
    const size_t n = m_vecPlaces.size();
    if (m_vecCharSprites.size() < n) m_vecCharSprites.resize(n, nullptr);
    const unsigned short* t = m_sString.data();
    const GlyphPlace* pPlaces = m_vecPlaces.data();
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
    float shift = lineShift();
    // The sprites are all made here as plain sprites: their own calls need no virtual dispatch.
    size_t k = 0;
    for (; k < n; ++k) {
        CCSprite* pSprite = m_vecCharSprites[k];
        const GlyphPlace& place = pPlaces[k];
        if (!place.placed) {
            // Sprites of characters not placed now stay as hidden children.
            if (pSprite != nullptr && pSprite->CCNode::isVisible()) pSprite->CCSprite::setVisible(false);
            if (t[k] == '\n') {
                ++line;
                shift = lineShift();
            }
            continue;
        }
        const CCRect& r = place.rect;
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
            pSprite->CCSprite::setTextureRect(r, false, r.size);
        }
        CCPoint position = place.position;
        if (shift != 0) position.x += shift;
        const CCPoint& now = pSprite->CCNode::getPosition();
        if (now.x != position.x || now.y != position.y) pSprite->CCSprite::setPosition(position);
    }
    // Sprites past the placed text (or past what the atlas took) are hidden.
    for (; k < m_vecCharSprites.size(); ++k) {
        CCSprite* pSprite = m_vecCharSprites[k];
        if (pSprite != nullptr && pSprite->CCNode::isVisible()) pSprite->CCSprite::setVisible(false);
    }
    setContentSize(size);
}

}  // namespace e2d
