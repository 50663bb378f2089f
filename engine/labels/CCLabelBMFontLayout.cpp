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
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    // Pixels to points by one multiplication (exact for the usual factors 1 and 2).
    const float inv = 1.0f / s;
    const double invD = 1.0 / s;
    const long long H = m_pConfiguration->m_nCommonHeight;
    const size_t n = text.size();
    long long lines = 1;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (text[k] == '\n') ++lines;
    }
    long long x = 0;
    long long y = H * (lines - 1);
    unsigned short prev = 0xFFFF;
    long long longestLine = 0;
    const ccBMFontDef* pLast = nullptr;
    for (size_t k = 0; k < n; ++k) {
        const unsigned short c = text[k];
        places[k].placed = false;
        if (c == '\n') {
            x = 0;
            y -= H;
            continue;
        }
        // The character set holds exactly the ids of the glyph map.
        const ccBMFontDef* g = m_pConfiguration->fontDef(c);
        if (g == nullptr) {
            CCLog("e2d::CCLabelBMFont: Attempted to use character not defined in this bitmap: %d file:%s", c,
                  m_sFntFile.c_str());
            continue;
        }
        const int kern = m_pConfiguration->kerningAmount(prev, c);
        GlyphPlace& place = places[k];
        place.placed = true;
        place.rect.origin.x = g->rect.origin.x * inv + m_tImageOffset.x;
        place.rect.origin.y = g->rect.origin.y * inv + m_tImageOffset.y;
        place.rect.size.width = g->rect.size.width * inv;
        place.rect.size.height = g->rect.size.height * inv;
        const double cx = static_cast<double>(x + g->xOffset + kern) + g->rect.size.width * 0.5;
        const double cy = static_cast<double>(y + (H - g->yOffset)) - (place.rect.size.height * s) * 0.5;
        place.position.x = static_cast<float>(cx * invD);
        place.position.y = static_cast<float>(cy * invD);
        x += g->xAdvance + kern;
        prev = c;
        longestLine = std::max(longestLine, x);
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
    bool bFull = false;  // the batch refused a glyph: the rest of the text is not placed
    for (size_t k = 0; k < m_vecCharSprites.size(); ++k) {
        CCSprite* pSprite = m_vecCharSprites[k];
        if (k >= n || !places[k].placed || bFull) {
            // Sprites of characters not placed now stay as hidden children.
            if (pSprite != nullptr && pSprite->isVisible()) pSprite->setVisible(false);
            continue;
        }
        const CCRect& r = places[k].rect;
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
        if (now.x != places[k].position.x || now.y != places[k].position.y) pSprite->setPosition(places[k].position);
    }
    setContentSize(size);
}

// ===== word wrap =====

namespace {

// The word wrap's progress: the text wrapped so far, the word being gathered, and the
// left edges where the line and the word began (-1 while not begun).
struct WrapState {
    std::vector<unsigned short> wrapped;
    std::vector<unsigned short> word;
    bool lineStarted = false;
    bool wordStarted = false;
    float startOfLine = -1;
    float startOfWord = -1;

    void moveWord() {
        wrapped.insert(wrapped.end(), word.begin(), word.end());
        word.clear();
    }
    // Ends the line after the word: its trailing spaces go, a line feed follows.
    void endLine() {
        trimTrailingSpaces(word);
        word.push_back('\n');
        moveWord();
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
    // A space closes the word it ends.
    void endWord(unsigned short space) {
        word.push_back(space);
        moveWord();
        wordStarted = false;
        startOfWord = -1;
    }
    // A character past the width where lines break only at spaces: the word stays
    // whole, the text before it ends its line (what came before is dropped when it
    // holds nothing but spaces).
    void breakBeforeWord(unsigned short c) {
        word.push_back(c);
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

std::vector<unsigned short> CCLabelBMFont::wrapLines(const std::vector<unsigned short>& w) {
    // Edges come from where the layout would put each character (anchored at its
    // centre), so the text is placed once, after wrapping.
    std::vector<GlyphPlace>& places = m_vecPlaces;
    CCSize size;
    placeGlyphs(w, places, size);
    const float S = m_fScaleX;
    WrapState st;
    for (size_t i = 0; i < w.size();) {
        const unsigned short c = w[i];
        if (c == '\n') {
            st.endLine();
            ++i;
            continue;
        }
        if (!places[i].placed) {
            // A character without a glyph takes no room: it stays in its word.
            st.word.push_back(c);
            ++i;
            continue;
        }
        const float halfWidth = places[i].rect.size.width * S * 0.5f;
        const float left = places[i].position.x * S - halfWidth;
        const float right = places[i].position.x * S + halfWidth;
        st.notePlaced(left);
        if (isUnicodeSpace(c)) {
            st.endWord(c);
            ++i;
            continue;
        }
        if (right - st.startOfLine > m_fWidth) {
            if (!m_bLineBreakWithoutSpaces) {
                st.breakBeforeWord(c);
                ++i;
                continue;
            }
            // A character wider than the width on a line of its own stays there;
            // breaking before it again would never end.
            if (!(st.word.empty() && st.startOfLine == left)) {
                st.endLine();
                continue;  // the same character again, on the new line
            }
        }
        st.word.push_back(c);
        ++i;
    }
    st.moveWord();
    return st.wrapped;
}

// ===== alignment =====

void CCLabelBMFont::alignLines(float labelWidth) {
    const std::vector<unsigned short>& t = m_sString;
    const size_t n = t.size();
    size_t lineStart = 0;
    for (size_t k = 0; k <= n; ++k) {
        if (k < n && t[k] != '\n') continue;
        // The line is [lineStart, k): its width ends at its last placed character.
        const GlyphPlace* pLast = nullptr;
        for (size_t j = k; j > lineStart && pLast == nullptr; --j) {
            if (m_vecPlaces[j - 1].placed) pLast = &m_vecPlaces[j - 1];
        }
        if (pLast != nullptr) {
            const float lineWidth = pLast->position.x + pLast->rect.size.width / 2;
            float shift = 0;
            if (m_pAlignment == kCCTextAlignmentCenter) {
                shift = labelWidth / 2 - lineWidth / 2;
            } else if (m_pAlignment == kCCTextAlignmentRight) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0) {
                for (size_t j = lineStart; j < k; ++j) m_vecPlaces[j].position.x += shift;
            }
        }
        lineStart = k + 1;
    }
}

}  // namespace e2d
