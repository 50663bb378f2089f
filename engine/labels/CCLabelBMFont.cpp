// The bitmap-font label: creation over a cached font description, the text as set
// and as laid out, the settings that lay it out again, colour and opacity.
#include "labels/CCLabelBMFont.h"

#include <cstring>

#include "base/CCArray.h"
#include "labels/ccUTF16.h"
#include "nodes/ccRGBACascade.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"
#include "textures/CCTextureCache.h"

namespace e2d {

// The default alignment here is centre, but the two-argument create passes left.
CCLabelBMFont::CCLabelBMFont()
    : m_pAlignment(kCCTextAlignmentCenter),
      m_fWidth(kCCLabelAutomaticWidth),
      m_pConfiguration(nullptr),
      m_bLineBreakWithoutSpaces(false),
      m_tImageOffset(CCPointZero),
      m_cDisplayedOpacity(255),
      m_cRealOpacity(255),
      m_tDisplayedColor(ccWHITE),
      m_tRealColor(ccWHITE),
      m_bCascadeColorEnabled(true),
      m_bCascadeOpacityEnabled(true),
      m_bIsOpacityModifyRGB(false) {}

// This drops only the label's own reference; the file cache may still hold the configuration.
CCLabelBMFont::~CCLabelBMFont() {
    if (m_pConfiguration) m_pConfiguration->release();
}

// ===== creation =====

CCLabelBMFont* CCLabelBMFont::create() {
    // init passes no text and no font. It ends with an autoreleased blank texture and empty text.
    return ccCreateWith<CCLabelBMFont>([](CCLabelBMFont* p) { return p->init(); });
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile) {
    return create(str, fntFile, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment) {
    return create(str, fntFile, width, alignment, CCPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                     const CCPoint& imageOffset) {
    return ccCreateWith<CCLabelBMFont>(
        [&](CCLabelBMFont* p) { return p->initWithString(str, fntFile, width, alignment, imageOffset); });
}

void CCLabelBMFont::purgeCachedData() { purgeFntConfigurations(); }

bool CCLabelBMFont::init() { return initWithString(nullptr, nullptr); }

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                   const CCPoint& imageOffset) {
    CCTexture2D* pTexture = nullptr;
    if (fntFile != nullptr) {
        // The new configuration is retained before the old one is released. Re-initialising with
        // the same cached object therefore never lets it drop to zero in between.
        CCBMFontConfiguration* pConfig = loadFntConfiguration(fntFile);
        if (pConfig == nullptr) return false;
        pConfig->retain();
        if (m_pConfiguration) m_pConfiguration->release();
        m_pConfiguration = pConfig;
        m_sFntFile = fntFile;
        // An empty atlas name falls through to the blank texture below.
        if (*pConfig->getAtlasName() != 0) {
            pTexture = CCTextureCache::sharedTextureCache()->addImage(pConfig->getAtlasName());
        } else {
            CCLog("CCLabelBMFont: [%s] has no page image, the label stays empty", fntFile);
        }
    }
    if (pTexture == nullptr) {
        // The blank texture is autoreleased, so it lives only as long as something else holds it.
        pTexture = new CCTexture2D();
        pTexture->autorelease();
    }
    if (str == nullptr) str = "";
    // The capacity is the UTF-8 byte count. This is never less than the number of UTF-16 units it
    // decodes to, since each unit comes from at least one byte.
    if (!initWithTexture(pTexture, static_cast<unsigned int>(std::strlen(str)))) return false;

    m_fWidth = width;
    m_pAlignment = alignment;
    // Colour, opacity and cascading are reset so a re-initialised label does not keep earlier
    // settings.
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    CCSpriteBatchNode::setContentSize(CCSizeZero);
    // A texture with premultiplied alpha needs opacity applied to the colour channels too.
    m_bIsOpacityModifyRGB = pTexture->hasPremultipliedAlpha();
    CCSpriteBatchNode::setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_tImageOffset = imageOffset;
    // Passing true stores the text as the initial string and runs wrapping and alignment.
    setString(str, true);
    return true;
}

// ===== text =====

void CCLabelBMFont::setString(const char* newString) { setString(newString, true); }

void CCLabelBMFont::setCString(const char* label) { setString(label, true); }

// true marks text from the caller: it is saved and laid out again from scratch. false marks
// already wrapped text, which only replaces what is shown.
void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel) {
    if (newString == nullptr) newString = "";
    if (needUpdateLabel) m_sInitialStringUTF8 = newString;
    // The terminator is appended because the UTF-16 overload measures its input with utf16Length
    // up to the zero.
    utf8ToUtf16Assign(newString, -1, m_vecDecoded);
    m_vecDecoded.push_back(0);
    setString(m_vecDecoded.data(), needUpdateLabel);
}

void CCLabelBMFont::setString(const unsigned short* newString, bool needUpdateLabel) {
    // The text is copied out, so m_vecDecoded can be reused by the next call.
    const unsigned short* end = newString + utf16Length(newString);
    if (!needUpdateLabel) {
        m_sString.assign(newString, end);
        // The layout shows the characters it places and hides every other one.
        createFontChars();
    } else {
        m_sInitialString.assign(newString, end);
        updateLabel();
    }
}

void CCLabelBMFont::updateLabel() {
    // A positive width wraps the initial text into m_sString. Zero or below shows the initial text
    // unchanged.
    if (m_fWidth > 0) {
        wrapLines(m_sInitialString, m_sString);
    } else {
        m_sString = m_sInitialString;
    }
    // Lines are aligned before the characters take their places.
    createFontChars(m_pAlignment != kCCTextAlignmentLeft);
}

// ===== layout settings =====

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
    m_pAlignment = alignment;
    // Every layout setter starts again from the initial text through updateLabel, so wrapping from
    // earlier settings is dropped.
    updateLabel();
}

void CCLabelBMFont::setWidth(float width) {
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setScale(float scale) {
    CCSpriteBatchNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setScale(float fScaleX, float fScaleY) {
    CCSpriteBatchNode::setScale(fScaleX, fScaleY);
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX) {
    CCSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY) {
    CCSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point) {
    // An unchanged anchor returns early and skips the relayout.
    if (point.equals(m_obAnchorPoint)) return;
    CCSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

// ===== font =====

void CCLabelBMFont::setFntFile(const char* fntFile) {
    // Names are compared as text, so a different spelling of the current file loads it again.
    if (fntFile == nullptr || m_sFntFile == fntFile) return;
    CCBMFontConfiguration* pConfig = loadFntConfiguration(fntFile);
    if (pConfig == nullptr) {
        CCLog("CCLabelBMFont: font file %s cannot be read, the label keeps its font", fntFile);
        return;
    }
    m_sFntFile = fntFile;
    // Retained before the old one is released, as in initWithString.
    pConfig->retain();
    if (m_pConfiguration) m_pConfiguration->release();
    m_pConfiguration = pConfig;
    // The texture changes only when there is an atlas name and the batch node has a texture atlas.
    // Otherwise the same message is logged and the old texture stays.
    if (*pConfig->getAtlasName() != 0 && m_pobTextureAtlas != nullptr) {
        setTexture(CCTextureCache::sharedTextureCache()->addImage(pConfig->getAtlasName()));
    } else {
        CCLog("CCLabelBMFont: [%s] has no page image, the label stays empty", fntFile);
    }
    // Called with no argument, it places the current m_sString without wrapping it again.
    createFontChars();
}

// ===== colour and opacity =====

void CCLabelBMFont::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    // With cascading off, the displayed colour stays equal to the real colour set just above.
    if (m_bCascadeColorEnabled) updateDisplayedColor(ccParentCascadedColor(m_pParent));
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
    // The cascaded colour is passed on to the children, which are the character sprites.
    m_tDisplayedColor = ccCascadedColor(m_tRealColor, parentColor);
    ccPassColorToChildren(m_pChildren, m_tDisplayedColor);
}

void CCLabelBMFont::setOpacity(unsigned char opacity) {
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(ccParentCascadedOpacity(m_pParent));
}

void CCLabelBMFont::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_cDisplayedOpacity = ccCascadedChannel(m_cRealOpacity, parentOpacity);
    ccPassOpacityToChildren(m_pChildren, m_cDisplayedOpacity);
}

void CCLabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj) {
        // Only children that implement CCRGBAProtocol are updated; the rest are skipped.
        if (CCRGBAProtocol* pItem = dynamic_cast<CCRGBAProtocol*>(pObj)) pItem->setOpacityModifyRGB(isOpacityModifyRGB);
    }
}

// ===== children =====

void CCLabelBMFont::removeChild(CCNode* child, bool cleanup) {
    // The slot is set to null rather than erased, so the vector keeps its length and every other
    // entry keeps its position.
    for (CCSprite*& pSprite : m_vecCharSprites) {
        if (pSprite == child) pSprite = nullptr;
    }
    CCSpriteBatchNode::removeChild(child, cleanup);
}

void CCLabelBMFont::removeAllChildrenWithCleanup(bool cleanup) {
    // The sprite pointers are dropped before the children are removed, so none of them is left
    // pointing at a removed child.
    m_vecCharSprites.clear();
    CCSpriteBatchNode::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace e2d
