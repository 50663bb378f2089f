// The bitmap-font label's layout: glyph placement with offsets, advances and
// kerning; word wrap to the label's width; centre and right alignment of lines.
#include <algorithm>

#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "labels/ccUTF16.h"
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

void CCLabelBMFont::placeGlyphs(const std::vector<unsigned short>& text, std::vector<GlyphPlace>& places,
                                CCSize& size) const {
    // Entries are marked as they are reached; the vector keeps its room between layouts.
    places.resize(text.size());
    size = CCSizeZero;
    if (m_pConfiguration == nullptr) {
        for (GlyphPlace& place : places) place.placed = false;
        return;
    }
    if (text.empty()) return;
    const CCBMFontConfiguration& font = *m_pConfiguration;
    const bool kerned = font.hasKerning();
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    // Pixels to points by one multiplication (exact for the usual factors 1 and 2).
    const float inv = 1.0f / s;
    const double invD = 1.0 / s;
    const float offsetX = m_tImageOffset.x, offsetY = m_tImageOffset.y;
    const long long H = font.m_nCommonHeight;
    const unsigned short* t = text.data();
    GlyphPlace* out = places.data();
    const size_t n = text.size();
    const long long lines = 1 + std::count(t, t + n - 1, static_cast<unsigned short>('\n'));
    long long x = 0;
    long long y = H * (lines - 1);
    unsigned short prev = 0xFFFF;
    long long longestLine = 0;
    const ccBMFontDef* pLast = nullptr;
    for (size_t k = 0; k < n; ++k) {
        const unsigned short c = t[k];
        GlyphPlace& place = out[k];
        if (c == '\n') {
            place.placed = false;
            x = 0;
            y -= H;
            continue;
        }
        // The character set holds exactly the ids of the glyph map.
        const ccBMFontDef* g = font.fontDef(c);
        if (g == nullptr) {
            place.placed = false;
            CCLog("e2d::CCLabelBMFont: Attempted to use character not defined in this bitmap: %d file:%s", c,
                  m_sFntFile.c_str());
            continue;
        }
        const int kern = kerned ? font.kerningAmount(prev, c) : 0;
        const CCRect& r = g->rect;
        place.placed = true;
        place.rect.origin.x = r.origin.x * inv + offsetX;
        place.rect.origin.y = r.origin.y * inv + offsetY;
        place.rect.size.width = r.size.width * inv;
        const float height = r.size.height * inv;
        place.rect.size.height = height;
        const double cx = static_cast<double>(x + g->xOffset + kern) + r.size.width * 0.5;
        const double cy = static_cast<double>(y + (H - g->yOffset)) - (height * s) * 0.5;
        place.position.x = static_cast<float>(cx * invD);
        place.position.y = static_cast<float>(cy * invD);
        x += g->xAdvance + kern;
        prev = c;
        if (x > longestLine) longestLine = x;
        pLast = g;
    }
    double width = static_cast<double>(longestLine);
    if (pLast != nullptr && pLast->xAdvance < pLast->rect.size.width) {
        width = static_cast<double>(longestLine) + pLast->rect.size.width - pLast->xAdvance;
    }
    size = CCSize(static_cast<float>(width * invD), static_cast<float>(static_cast<double>(H) * lines * invD));
}

void CCLabelBMFont::createFontChars(bool align) {
    if (m_pobTextureAtlas == nullptr) {
        // Constructed but never initialised: no atlas to draw characters from.
        CCLog("CCLabelBMFont: a label that was not initialised lays out nothing");
        return;
    }
    std::vector<GlyphPlace>& places = m_vecPlaces;
    CCSize size;
    placeGlyphs(m_sString, places, size);
    if (align) alignLines(size.width);
    const size_t n = places.size();
    if (m_vecCharSprites.size() < n) m_vecCharSprites.resize(n, nullptr);
    const GlyphPlace* pPlaces = places.data();
    bool bFull = false;  // the batch refused a glyph: the rest of the text is not placed
    for (size_t k = 0; k < m_vecCharSprites.size(); ++k) {
        CCSprite* pSprite = m_vecCharSprites[k];
        if (k >= n || !pPlaces[k].placed || bFull) {
            // Sprites of characters not placed now stay as hidden children.
            if (pSprite != nullptr && pSprite->isVisible()) pSprite->setVisible(false);
            continue;
        }
        const GlyphPlace& place = pPlaces[k];
        const CCRect& r = place.rect;
        if (pSprite != nullptr) {
            if (!pSprite->isVisible()) pSprite->setVisible(true);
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
                bFull = true;
                continue;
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
            pSprite->setTextureRect(r, false, r.size);
        }
        const CCPoint& now = pSprite->getPosition();
        if (now.x != place.position.x || now.y != place.position.y) pSprite->setPosition(place.position);
    }
    setContentSize(size);
}

// ===== word wrap =====

namespace {

// The word wrap's progress: the text wrapped so far, the word being gathered (the
// source characters from wordBegin to the one at hand), and the left edges where the
// line and the word began (-1 while not begun).
struct WrapState {
    WrapState(const unsigned short* source, std::vector<unsigned short>& out) : src(source), wrapped(out) {}

    const unsigned short* src;
    std::vector<unsigned short>& wrapped;
    size_t wordBegin = 0;
    bool lineStarted = false;
    bool wordStarted = false;
    float startOfLine = -1;
    float startOfWord = -1;

    // The word ends before end; the next one begins at next.
    void moveWord(size_t end, size_t next) {
        wrapped.insert(wrapped.end(), src + wordBegin, src + end);
        wordBegin = next;
    }
    // Ends the line after the word (which ends before end): its trailing spaces go, a
    // line feed follows.
    void endLine(size_t end, size_t next) {
        while (end > wordBegin && isUnicodeSpace(src[end - 1])) --end;
        moveWord(end, next);
        wrapped.push_back('\n');
        lineStarted = wordStarted = false;
        startOfLine = startOfWord = -1;
    }
    // A placed character at left: it may begin the word, and the line.
    void notePlaced(float left) {
        if (!wordStarted) {
            startOfWord = left;
            wordStarted = true;
        }
        if (!lineStarted) {
            startOfLine = startOfWord;
            lineStarted = true;
        }
    }
    // A space (at index i) closes the word it ends.
    void endWord(size_t i) {
        moveWord(i + 1, i + 1);
        wordStarted = false;
        startOfWord = -1;
    }
    // A character past the width where lines break only at spaces: the word stays
    // whole, the text before it ends its line (what came before is dropped when it
    // holds nothing but spaces).
    void breakBeforeWord() {
        if (findLastNotChar(wrapped, ' ') != -1) {
            trimTrailingSpaces(wrapped);
            if (!wrapped.empty()) wrapped.push_back('\n');
        } else {
            wrapped.clear();
        }
        lineStarted = false;
        startOfLine = -1;
    }
};

}  // namespace

void CCLabelBMFont::wrapLines(const std::vector<unsigned short>& w, std::vector<unsigned short>& wrapped) {
    // Edges come from where the layout would put each character (anchored at its
    // centre), so the text is placed once, after wrapping.
    std::vector<GlyphPlace>& places = m_vecPlaces;
    CCSize size;
    placeGlyphs(w, places, size);
    const float S = m_fScaleX;
    const float width = m_fWidth;
    const bool breakWithoutSpaces = m_bLineBreakWithoutSpaces;
    const GlyphPlace* pPlaces = places.data();
    const size_t n = w.size();
    wrapped.clear();
    WrapState st(w.data(), wrapped);
    for (size_t i = 0; i < n;) {
        const unsigned short c = w[i];
        if (c == '\n') {
            st.endLine(i, i + 1);
            ++i;
            continue;
        }
        const GlyphPlace& place = pPlaces[i];
        if (!place.placed) {
            // A character without a glyph takes no room: it stays in its word.
            ++i;
            continue;
        }
        const float halfWidth = place.rect.size.width * S * 0.5f;
        const float left = place.position.x * S - halfWidth;
        const float right = place.position.x * S + halfWidth;
        st.notePlaced(left);
        if (isUnicodeSpace(c)) {
            st.endWord(i);
            ++i;
            continue;
        }
        if (right - st.startOfLine > width) {
            if (!breakWithoutSpaces) {
                st.breakBeforeWord();
                ++i;
                continue;
            }
            // A character wider than the width on a line of its own stays there;
            // breaking before it again would never end.
            if (!(st.wordBegin == i && st.startOfLine == left)) {
                st.endLine(i, i);
                continue;  // the same character again, on the new line
            }
        }
        ++i;
    }
    st.moveWord(n, n);
}

// ===== alignment =====

void CCLabelBMFont::alignLines(float labelWidth) {
    const unsigned short* t = m_sString.data();
    GlyphPlace* pPlaces = m_vecPlaces.data();
    const size_t n = m_sString.size();
    size_t lineStart = 0;
    const GlyphPlace* pLast = nullptr;  // the line's last placed character
    for (size_t k = 0; k <= n; ++k) {
        if (k < n && t[k] != '\n') {
            if (pPlaces[k].placed) pLast = &pPlaces[k];
            continue;
        }
        // The line is [lineStart, k): its width ends at its last placed character.
        if (pLast != nullptr) {
            const float lineWidth = pLast->position.x + pLast->rect.size.width / 2;
            float shift = 0;
            if (m_pAlignment == kCCTextAlignmentCenter) {
                shift = labelWidth / 2 - lineWidth / 2;
            } else if (m_pAlignment == kCCTextAlignmentRight) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0) {
                for (size_t j = lineStart; j < k; ++j) pPlaces[j].position.x += shift;
            }
        }
        pLast = nullptr;
        lineStart = k + 1;
    }
}

}  // namespace e2d
