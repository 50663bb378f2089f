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

void CCLabelBMFont::createFontChars() {
    if (m_sString.empty() || m_pConfiguration == nullptr) {
        setContentSize(CCSizeZero);
        return;
    }
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    const long long H = m_pConfiguration->m_nCommonHeight;
    const size_t n = m_sString.size();
    long long lines = 1;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (m_sString[k] == '\n') ++lines;
    }
    const double totalHeight = static_cast<double>(H) * static_cast<double>(lines);
    long long x = 0;
    long long y = H * (lines - 1);
    unsigned short prev = 0xFFFF;
    long long longestLine = 0;
    const ccBMFontDef* pLast = nullptr;
    const std::set<unsigned int>* pCharSet = m_pConfiguration->getCharacterSet();
    if (m_vecCharSprites.size() < n) m_vecCharSprites.resize(n, nullptr);

    for (size_t k = 0; k < n; ++k) {
        const unsigned short c = m_sString[k];
        if (c == '\n') {
            x = 0;
            y -= H;
            continue;
        }
        if (pCharSet == nullptr || pCharSet->find(c) == pCharSet->end()) {
            CCLog("e2d::CCLabelBMFont: Attempted to use character not defined in this bitmap: %d file:%s", c,
                  m_sFntFile.c_str());
            continue;
        }
        const int kern = m_pConfiguration->kerningAmount(prev, c);
        const ccBMFontDef* g = m_pConfiguration->fontDef(c);
        if (g == nullptr) {
            CCLog("e2d::CCLabelBMFont: characer not found %d", c);
            continue;
        }
        CCRect r(g->rect.origin.x / s, g->rect.origin.y / s, g->rect.size.width / s, g->rect.size.height / s);
        r.origin.x += m_tImageOffset.x;
        r.origin.y += m_tImageOffset.y;

        CCSprite* pSprite = m_vecCharSprites[k];
        if (pSprite != nullptr) {
            pSprite->setVisible(true);
        } else {
            pSprite = new CCSprite();
            pSprite->initWithTexture(m_pobTextureAtlas->getTexture(), r);
            addChild(pSprite, static_cast<int>(k), static_cast<int>(k));
            pSprite->release();
            pSprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            pSprite->updateDisplayedColor(m_tDisplayedColor);
            pSprite->updateDisplayedOpacity(m_cDisplayedOpacity);
            m_vecCharSprites[k] = pSprite;
        }
        pSprite->setTextureRect(r, false, r.size);

        const double cx = static_cast<double>(x + g->xOffset + kern) + g->rect.size.width / 2.0;
        const double cy = static_cast<double>(y + (H - g->yOffset)) - (r.size.height * s) / 2.0;
        pSprite->setPosition(CCPoint(static_cast<float>(cx / s), static_cast<float>(cy / s)));

        x += g->xAdvance + kern;
        prev = c;
        longestLine = std::max(longestLine, x);
        pLast = g;
    }
    double width = static_cast<double>(longestLine);
    if (pLast != nullptr && pLast->xAdvance < pLast->rect.size.width) {
        width = static_cast<double>(longestLine) + pLast->rect.size.width - pLast->xAdvance;
    }
    setContentSize(CCSize(static_cast<float>(width / s), static_cast<float>(totalHeight / s)));
}

// ===== word wrap =====

void CCLabelBMFont::wrapLines() {
    const std::vector<unsigned short> w = m_sString;
    const float S = getScaleX();
    std::vector<unsigned short> wrapped;
    std::vector<unsigned short> word;
    bool lineStarted = false;
    bool wordStarted = false;
    float startOfLine = -1;
    float startOfWord = -1;
    auto moveWord = [&]() {
        wrapped.insert(wrapped.end(), word.begin(), word.end());
        word.clear();
    };
    for (size_t i = 0; i < w.size();) {
        const unsigned short c = w[i];
        if (c == '\n') {
            trimTrailingSpaces(word);
            word.push_back('\n');
            moveWord();
            lineStarted = wordStarted = false;
            startOfLine = startOfWord = -1;
            ++i;
            continue;
        }
        CCSprite* pSprite = charSprite(i);
        if (pSprite == nullptr) {
            // A character without a glyph takes no room: it stays in its word.
            word.push_back(c);
            ++i;
            continue;
        }
        const float halfWidth = pSprite->getContentSize().width * S * pSprite->getAnchorPoint().x;
        const float left = pSprite->getPositionX() * S - halfWidth;
        const float right = pSprite->getPositionX() * S + halfWidth;
        if (!wordStarted) {
            startOfWord = left;
            wordStarted = true;
        }
        if (!lineStarted) {
            startOfLine = startOfWord;
            lineStarted = true;
        }
        if (isUnicodeSpace(c)) {
            word.push_back(c);
            moveWord();
            wordStarted = false;
            startOfWord = -1;
            ++i;
            continue;
        }
        if (right - startOfLine > m_fWidth) {
            if (!m_bLineBreakWithoutSpaces) {
                word.push_back(c);
                if (findLastNotChar(wrapped, ' ') != -1) {
                    trimTrailingSpaces(wrapped);
                    if (!wrapped.empty()) wrapped.push_back('\n');
                } else {
                    wrapped.clear();
                }
                lineStarted = false;
                startOfLine = -1;
                ++i;
                continue;
            }
            // A character wider than the width on a line of its own stays there;
            // breaking before it again would never end.
            if (!(word.empty() && startOfLine == left)) {
                trimTrailingSpaces(word);
                word.push_back('\n');
                moveWord();
                lineStarted = wordStarted = false;
                startOfLine = startOfWord = -1;
                continue;  // the same character again, on the new line
            }
        }
        word.push_back(c);
        ++i;
    }
    moveWord();
    wrapped.push_back(0);
    setString(wrapped.data(), false);
}

// ===== alignment =====

void CCLabelBMFont::alignLines() {
    const std::vector<unsigned short>& t = m_sString;
    const size_t n = t.size();
    const float labelWidth = getContentSize().width;
    size_t lineStart = 0;
    for (size_t k = 0; k <= n; ++k) {
        if (k < n && t[k] != '\n') continue;
        // The line is [lineStart, k): its width ends at its last placed character.
        CCSprite* pLast = nullptr;
        for (size_t j = k; j > lineStart && pLast == nullptr; --j) pLast = charSprite(j - 1);
        if (pLast != nullptr) {
            const float lineWidth = pLast->getPositionX() + pLast->getContentSize().width / 2;
            float shift = 0;
            if (m_pAlignment == kCCTextAlignmentCenter) {
                shift = labelWidth / 2 - lineWidth / 2;
            } else if (m_pAlignment == kCCTextAlignmentRight) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0) {
                for (size_t j = lineStart; j < k; ++j) {
                    if (CCSprite* pSprite = charSprite(j)) pSprite->setPositionX(pSprite->getPositionX() + shift);
                }
            }
        }
        lineStart = k + 1;
    }
}

}  // namespace e2d
