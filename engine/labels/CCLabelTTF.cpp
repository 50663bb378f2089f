// The TrueType label: creation, the setters that re-render on a change, the
// texture made from the font record, and the shadow and outline children.
#include "labels/CCLabelTTF.h"

#include <algorithm>
#include <cmath>

#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "platform/CCCommon.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/ccCreate.h"
#include "textures/ccFontDefinition.h"

namespace e2d {

// Before init the font name is empty and the size 0; the style is simple with a black style
// colour.
CCLabelTTF::CCLabelTTF()
    : m_tDimensions(CCSizeZero),
      m_hAlignment(kCCTextAlignmentCenter),
      m_vAlignment(kCCVerticalTextAlignmentTop),
      m_fFontSize(0),
      m_nStyle(kCCLabelTTFStyleSimple),
      m_styleColor(ccc3(0, 0, 0)) {}

CCLabelTTF::~CCLabelTTF() = default;

// ===== creation =====

CCLabelTTF* CCLabelTTF::create() {
    // Empty text, left and top alignment, as init sets them.
    return ccCreateWith<CCLabelTTF>([](CCLabelTTF* p) { return p->init(); });
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    // These defaults centre the text, while the three-argument initWithString below aligns it
    // left.
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    return ccCreateWith<CCLabelTTF>([&](CCLabelTTF* p) {
        return p->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool CCLabelTTF::init() { return initWithString("", nullptr, 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* /*fontName*/, float /*fontSize*/,
                                const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment) {
    // The shader is set and the settings stored before setString, so the first render already uses
    // them.
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Every label is rendered in the process-wide default font at its size.
    m_fontName = getDefaultFontName();
    m_fFontSize = static_cast<float>(getDefaultFontSize());
    // setString returns early when the text equals the stored one. An empty string on a fresh
    // label therefore renders nothing.
    setString(string);
    return true;
}

// ===== text and layout =====

void CCLabelTTF::setString(const char* string) {
    if (string == nullptr) string = "";
    // Same text: no render, and the style child is not rebuilt.
    if (m_string == string) return;
    m_string = string;
    updateTexture();
}

void CCLabelTTF::refreshIfText() {
    // With empty text the new setting is only stored. The next non-empty setString renders with
    // it.
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    refreshIfText();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment) {
    if (verticalAlignment == m_vAlignment) return;
    m_vAlignment = verticalAlignment;
    refreshIfText();
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    refreshIfText();
}

void CCLabelTTF::setFontSize(float fontSize) {
    // NaN is checked first because it fails every comparison below, including the equality test.
    // It would otherwise be stored unchanged.
    if (std::isnan(fontSize)) {
        CCLog("CCLabelTTF::setFontSize: not a number; the size stays %g", double(m_fFontSize));
        return;
    }
    // For example, -3 becomes 0 and 2000 becomes 1024, each with a log line.
    if (fontSize < 0 || fontSize > kMaxFontSize) {
        const float clamped = fontSize < 0 ? 0.0f : kMaxFontSize;
        CCLog("CCLabelTTF::setFontSize: %g is outside 0 to %g; %g is used", double(fontSize), double(kMaxFontSize),
              double(clamped));
        fontSize = clamped;
    }
    // Compared after clamping. With 1024 stored, setting 5000 logs but does not re-render.
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    refreshIfText();
}

void CCLabelTTF::setFontName(const char* fontName) {
    if (fontName == nullptr || m_fontName == fontName) return;
    // Any other name stores the current default font name. A default changed since init is picked
    // up this way, while passing the stored name does nothing.
    m_fontName = getDefaultFontName();
    refreshIfText();
}

_ccFontDefinition CCLabelTTF::prepareTextDefinition() {
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    _ccFontDefinition def;
    def.m_fontName = m_fontName;
    // The size stays within 0 to kMaxFontSize; whatever the scale factor, the
    // pixels stay within what an int holds.
    const float fPixels = m_fFontSize * s;
    // The cast truncates. Size 12.7 at scale 1 gives 12 pixels; size 12 at scale 2 gives 24. A NaN
    // product gives 0.
    def.m_fontSize = fPixels >= 0 ? static_cast<int>(std::min(fPixels, 1e6f)) : 0;
    def.m_alignment = m_hAlignment;
    def.m_vertAlignment = m_vAlignment;
    // Dimensions go to pixels too. A zero size stays zero.
    def.m_dimensions = CCSize(m_tDimensions.width * s, m_tDimensions.height * s);
    def.m_fontFillColor = ccWHITE;
    return def;
}

void CCLabelTTF::updateTexture() {
    // Each render makes a new texture instead of redrawing the old one.
    CCTexture2D* pTexture = new CCTexture2D();
    _ccFontDefinition def = prepareTextDefinition();
    pTexture->initWithString(m_string.c_str(), &def);
    setTexture(pTexture);
    pTexture->release();
    // The rectangle starts at the origin and spans the texture's content size, so the sprite shows
    // the whole rendered text.
    CCRect rect(0, 0, 0, 0);
    rect.size = pTexture->getContentSize();
    setTextureRect(rect);
    // The style copies draw the texture current when they are built, so they are rebuilt after
    // every render.
    updateStyle();
}

// ===== style =====

void CCLabelTTF::setStyle(int style, const ccColor3B& color) {
    // Rebuilds even when the style and colour are unchanged.
    m_nStyle = style;
    m_styleColor = color;
    updateStyle();
}

void CCLabelTTF::updateStyle() {
    // The old style child is removed by its tag first, so repeated calls do not stack style
    // children.
    if (CCNode* pOld = getChildByTag(kCCLabelTTFStyleTag)) removeChild(pOld, true);
    if (m_nStyle == kCCLabelTTFStyleSimple || m_string.empty()) return;
    if (m_nStyle == kCCLabelTTFStyleOutline) {
        // Eight copies, one point away in each direction around the label. The batch is created
        // with room for exactly these eight.
        static const CCPoint kOffsets[8] = {CCPoint(-1, -1), CCPoint(-1, 0), CCPoint(-1, 1), CCPoint(0, -1),
                                            CCPoint(0, 1),   CCPoint(1, -1), CCPoint(1, 0),  CCPoint(1, 1)};
        CCSpriteBatchNode* pBatch = CCSpriteBatchNode::createWithTexture(m_pobTexture, 8);
        if (pBatch == nullptr) return;
        for (const CCPoint& offset : kOffsets) {
            CCSprite* pCopy = CCSprite::createWithTexture(m_pobTexture);
            if (pCopy == nullptr) continue;
            // Anchored at their corner and placed at the offset, each copy covers the label's
            // texture shifted by that offset. At z -1 it draws behind the label.
            pCopy->setAnchorPoint(CCPointZero);
            pCopy->setColor(m_styleColor);
            pCopy->setPosition(offset);
            pBatch->addChild(pCopy);
        }
        addChild(pBatch, -1, kCCLabelTTFStyleTag);
    } else if (m_nStyle == kCCLabelTTFStyleShadow) {
        // The shadow is one tinted copy of the current frame, two points right and two points
        // down.
        CCSprite* pShadow = CCSprite::createWithSpriteFrame(displayFrame());
        if (pShadow == nullptr) return;
        pShadow->setAnchorPoint(CCPointZero);
        pShadow->setPosition(CCPoint(2, -2));
        pShadow->setColor(m_styleColor);
        addChild(pShadow, -1, kCCLabelTTFStyleTag);
    }
}

}  // namespace e2d
