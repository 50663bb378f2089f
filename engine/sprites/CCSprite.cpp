// CCSprite: creation and initialisation, the texture and its rectangle, texture
// coordinates, colour, display frames and flips.
#include "sprites/CCSprite.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "platform/CCCommon.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "sprites/ccCreate.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Consulted only by create(const char*); when it returns null, the sprite is built the usual way
// from the file.
CCSpriteCreateDelegate* s_pSpriteCreateDelegate = nullptr;

const char kWhiteImageKey[] = "cc_2x2_white_image";

// The cache's white 2 x 2 texture, made on first use. Its key names no file: it is
// looked up as it is (every sprite made without a texture asks for it), and only
// resolved through the file utilities when the texture is stored.
CCTexture2D* whiteTexture() {
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    // The key is longer than a short string: made once, not per sprite.
    static const std::string kKey(kWhiteImageKey);
    if (CCTexture2D* pTexture = pCache->textureForExactKey(kKey)) return pTexture;
    // 2 x 2 pixels of 4 bytes each at 8 bits per component, all 0xFF: opaque white.
    unsigned char pixels[16];
    std::memset(pixels, 0xFF, sizeof pixels);
    CCImage* pImage = new CCImage();
    CCTexture2D* pTexture = nullptr;
    if (pImage->initWithImageData(pixels, sizeof pixels, CCImage::kFmtRawData, 2, 2, 8))
        pTexture = pCache->addUIImage(pImage, kWhiteImageKey);
    pImage->release();
    return pTexture;
}

// A rect scaled to pixels, and the size in pixels of the texture it is on.
struct PixelRect {
    // Scales the rect by the content scale factor into pixels, beside the texture's pixel size.
    // Example: rect (16, 0, 32, 32) at factor 2 on a 128 x 64 texture gives x 32, w 64, W 128, H
    // 64.
    PixelRect(const CCRect& rect, CCTexture2D* tex, float s)
        : x(rect.origin.x * s),
          y(rect.origin.y * s),
          w(rect.size.width * s),
          h(rect.size.height * s),
          W(static_cast<float>(tex->getPixelsWide())),
          H(static_cast<float>(tex->getPixelsHigh())) {}
    const float x, y, w, h, W, H;
};

}  // namespace

// m_uAtlasIndex starts as the not-initialised sentinel, which updateColor checks before writing
// into a batch atlas.
CCSprite::CCSprite()
    : m_pobTextureAtlas(nullptr),
      m_uAtlasIndex(kCCSpriteIndexNotInitialized),
      m_pobBatchNode(nullptr),
      m_bDirty(false),
      m_bRecursiveDirty(false),
      m_bHasChildren(false),
      m_bShouldBeHidden(false),
      m_transformToBatch(CCAffineTransformMakeIdentity()),
      m_sBlendFunc(kCCBlendFuncPremultiplied),
      m_pobTexture(nullptr),
      m_bRectRotated(false),
      m_sQuad(),
      m_bOpacityModifyRGB(true),
      m_bFlipX(false),
      m_bFlipY(false) {}

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

// ===== creation =====

void CCSprite::setSpriteCreateDelegate(CCSpriteCreateDelegate* pDelegate) { s_pSpriteCreateDelegate = pDelegate; }

CCSpriteCreateDelegate* CCSprite::getSpriteCreateDelegate() { return s_pSpriteCreateDelegate; }

CCSprite* CCSprite::create() {
    return ccCreateWith<CCSprite>([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* pszFileName) {
    if (s_pSpriteCreateDelegate) {
        if (CCSprite* pSprite = s_pSpriteCreateDelegate->createSprite(pszFileName)) return pSprite;
    }
    return ccCreateWith<CCSprite>([&](CCSprite* s) { return s->initWithFile(pszFileName); });
}

CCSprite* CCSprite::create(const char* pszFileName, const CCRect& rect) {
    CCLog("CCSprite* CCSprite::create(const char *pszFileName, const CCRect& rect) shouldn't be used!");
    return ccCreateWith<CCSprite>([&](CCSprite* s) { return s->initWithFile(pszFileName, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture) {
    return ccCreateWith<CCSprite>([&](CCSprite* s) { return s->initWithTexture(pTexture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    return ccCreateWith<CCSprite>([&](CCSprite* s) { return s->initWithTexture(pTexture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    // A missing frame, as from an unknown name in createWithSpriteFrameName, gives null without
    // creating a sprite.
    if (!pSpriteFrame) return nullptr;
    return ccCreateWith<CCSprite>([&](CCSprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* pszSpriteFrameName) {
    return createWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName));
}

// ===== initialisers =====

bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* pTexture) {
    // A null texture leaves the rect default-constructed; setTexture later substitutes the white
    // texture.
    CCRect rect;
    if (pTexture) rect.size = pTexture->getContentSize();
    return initWithTexture(pTexture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    return initWithTexture(pTexture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    // Cleared before setTexture, which ignores textures while a batch node is set.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);
    // Set before setTexture, whose updateBlendFunc may flip it and refresh the quad colours.
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kCCBlendFuncPremultiplied;
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    m_bHasChildren = false;
    m_sQuad = ccV3F_C4B_T2F_Quad();
    const ccColor4B white = ccc4(255, 255, 255, 255);
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // The texture goes in before the rect, since setTextureCoords reads it through coordsTexture;
    // a null one becomes the white texture.
    setTexture(pTexture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    if (!pSpriteFrame) return false;
    // The frame's rect is applied unrotated first; setDisplayFrame then re-applies it with the
    // frame's offset, rotation and original size.
    bool bRet = initWithTexture(pSpriteFrame->getTexture(), pSpriteFrame->getRect());
    setDisplayFrame(pSpriteFrame);
    return bRet;
}

bool CCSprite::initWithSpriteFrameName(const char* pszSpriteFrameName) {
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName));
}

bool CCSprite::initWithFile(const char* pszFilename) {
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    // An unloadable file fails rather than falling back to the white texture.
    if (!pTexture) return false;
    return initWithTexture(pTexture, CCRect(0, 0, pTexture->getContentSize().width, pTexture->getContentSize().height));
}

bool CCSprite::initWithFile(const char* pszFilename, const CCRect& rect) {
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!pTexture) return false;
    return initWithTexture(pTexture, rect);
}

// ===== texture and blending =====

void CCSprite::setTexture(CCTexture2D* texture) {
    // Inside a batch node texture coordinates come from the batch atlas's texture (see
    // coordsTexture), so the sprite's own is left unchanged.
    if (m_pobBatchNode) return;
    // Null is replaced by the white texture so texture coordinates still have a texture to be
    // computed against.
    if (!texture) texture = whiteTexture();
    if (m_pobTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Premultiplied textures blend with GL_ONE and get opacity-scaled RGB; others blend by source
    // alpha with unscaled RGB.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kCCBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = kCCBlendFuncStraight;
        setOpacityModifyRGB(false);
    }
}

// ===== texture rectangle =====

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

// Content size is the untrimmed size, the rect the trimmed area on the texture; coordinates and
// offset are computed after both are stored, and self-render vertices after the offset.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    updateOffsetPosition();
    // In a batch node the quad is only marked dirty; standalone, its vertices are recomputed now.
    if (m_pobBatchNode) {
        setDirty(true);
    } else {
        setSelfRenderVertices();
    }
}

void CCSprite::setUprightTextureRect(const CCRect& rect, const ccUprightTexCoords& coords,
                                     const CCTexture2D* pCoordsTexture) {
    // Precomputed coordinates are used only when they were made for the texture this sprite reads
    // coordinates from; otherwise the full setTextureRect recomputes them.
    if (pCoordsTexture == nullptr || coordsTexture() != pCoordsTexture) {
        CCSprite::setTextureRect(rect, false, rect.size);
        return;
    }
    // The steps of setTextureRect, each this class's own, the coordinates as given.
    m_bRectRotated = false;
    CCSprite::setContentSize(rect.size);
    CCSprite::setVertexRect(rect);
    setUprightTextureCoords(coords);
    updateOffsetPosition();
    if (m_pobBatchNode) {
        CCSprite::setDirty(true);
    } else {
        setSelfRenderVertices();
    }
}

inline void CCSprite::updateOffsetPosition() {
    // Centres the trimmed rect in the untrimmed content and adds the frame offset, mirrored by
    // flips. Example: content 100 x 80, rect 60 x 40, offset (5, -3), flipX gives (-5 + 20, -3 +
    // 20) = (15, 17).
    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;
}

void CCSprite::setSelfRenderVertices() {
    // Node-local corners from the offset to offset plus the trimmed rect size, on z 0.
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = vertex3(x1, y1, 0);
    m_sQuad.br.vertices = vertex3(x2, y1, 0);
    m_sQuad.tl.vertices = vertex3(x1, y2, 0);
    m_sQuad.tr.vertices = vertex3(x2, y2, 0);
}

inline CCTexture2D* CCSprite::coordsTexture() {
    // Standalone sprites use their own texture, batched ones the batch atlas's texture; null when
    // batched without an atlas.
    return !m_pobBatchNode ? m_pobTexture : m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
}

ccUprightTexCoords CCSprite::uprightTexCoords(const CCRect& rect, CCTexture2D* tex, float s) {
    const PixelRect px(rect, tex, s);
    // Continues the PixelRect example: left 32/128 = 0.25, right 96/128 = 0.75, top 0, bottom
    // 64/64 = 1.
    return {px.x / px.W, (px.x + px.w) / px.W, px.y / px.H, (px.y + px.h) / px.H};
}

inline void CCSprite::setUprightTextureCoords(const ccUprightTexCoords& coords) {
    float left = coords.left, right = coords.right, top = coords.top, bottom = coords.bottom;
    if (m_bFlipX) std::swap(left, right);
    if (m_bFlipY) std::swap(top, bottom);
    m_sQuad.bl.texCoords = tex2(left, bottom);
    m_sQuad.br.texCoords = tex2(right, bottom);
    m_sQuad.tl.texCoords = tex2(left, top);
    m_sQuad.tr.texCoords = tex2(right, top);
}

void CCSprite::setTextureCoords(const CCRect& rect) {
    CCTexture2D* tex = coordsTexture();
    // No texture to divide by (batched without an atlas): coordinates stay as they were.
    if (!tex) return;
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    if (!m_bRectRotated) {
        setUprightTextureCoords(uprightTexCoords(rect, tex, s));
        return;
    }
    // Rotated: the rect's width runs down the texture.
    const PixelRect px(rect, tex, s);
    // Example: rect (0, 0, 20, 10), factor 1, 100 x 100 texture gives left 0, right 10/100 = 0.1,
    // top 0, bottom 20/100 = 0.2, the height across and the width down.
    float left = px.x / px.W;
    float right = (px.x + px.h) / px.W;
    float top = px.y / px.H;
    float bottom = (px.y + px.w) / px.H;
    // With the axes exchanged, a horizontal flip swaps top and bottom and a vertical flip left and
    // right.
    if (m_bFlipX) std::swap(top, bottom);
    if (m_bFlipY) std::swap(left, right);
    m_sQuad.bl.texCoords = tex2(left, top);
    m_sQuad.br.texCoords = tex2(left, bottom);
    m_sQuad.tl.texCoords = tex2(right, top);
    m_sQuad.tr.texCoords = tex2(right, bottom);
}

// ===== colour =====

void CCSprite::updateColor() {
    // Premultiplies RGB by opacity when the flag is on; alpha is kept. Example: colour (200, 100,
    // 50) at opacity 128 gives f about 0.502 and RGB (100, 50, 25).
    ccColor4B c = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (m_bOpacityModifyRGB) {
        const float f = _displayedOpacity / 255.0f;
        c.r = static_cast<unsigned char>(c.r * f);
        c.g = static_cast<unsigned char>(c.g * f);
        c.b = static_cast<unsigned char>(c.b * f);
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = c;
    // Batched sprites with an atlas slot write the quad straight into the batch atlas; without a
    // slot they are marked dirty. Standalone sprites keep it in m_sQuad.
    if (m_pobBatchNode) {
        if (m_uAtlasIndex != kCCSpriteIndexNotInitialized) {
            if (m_pobTextureAtlas) m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void CCSprite::setOpacity(unsigned char opacity) {
    // The base class stores the value; updateColor rebuilds the quad colours from the displayed
    // colour and opacity.
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(unsigned char parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color3) {
    CCNodeRGBA::setColor(color3);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool bValue) {
    if (m_bOpacityModifyRGB == bValue) return;
    m_bOpacityModifyRGB = bValue;
    updateColor();
}

// ===== display frames and flips =====

void CCSprite::setDisplayFrame(CCSpriteFrame* pNewFrame) {
    if (!pNewFrame) return;
    // Stored before setTextureRect, whose offset computation reads it.
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    CCTexture2D* pNewTexture = pNewFrame->getTexture();
    if (pNewTexture != m_pobTexture) setTexture(pNewTexture);
    m_bRectRotated = pNewFrame->isRotated();
    // The frame's original size becomes the content size, its rect the trimmed area.
    setTextureRect(pNewFrame->getRect(), m_bRectRotated, pNewFrame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* pFrame) {
    if (!pFrame) return false;
    CCTexture2D* pFrameTexture = pFrame->getTexture();
    // A missing texture counts as name 0 on either side, so two texture-less sides match.
    const GLuint frameName = pFrameTexture ? pFrameTexture->getName() : 0;
    const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    // Equal rect, GL texture name and unflipped offset count as displayed; rotation and original
    // size are not compared.
    return pFrame->getRect().equals(m_obRect) && frameName == ownName &&
           pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
    // Converts the point-based rect, offset and content size to pixels for the new frame.
    return CCSpriteFrame::createWithTexture(m_pobTexture, ccRectPointsToPixels(m_obRect), m_bRectRotated,
                                            ccPointPointsToPixels(m_obUnflippedOffsetPositionFromCenter),
                                            ccSizePointsToPixels(m_obContentSize));
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    CCAnimation* pAnimation =
        animationName ? CCAnimationCache::sharedAnimationCache()->animationByName(animationName) : nullptr;
    if (!pAnimation) {
        CCLog("CCSprite::setDisplayFrameWithAnimationName: no animation named '%s'",
              animationName ? animationName : "");
        return;
    }
    CCArray* pFrames = pAnimation->getFrames();
    // Negative indexes are rejected before the unsigned comparison, where -1 would otherwise wrap
    // to a huge index.
    if (!pFrames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= pFrames->count()) {
        CCLog("CCSprite::setDisplayFrameWithAnimationName: animation '%s' has no frame %d", animationName, frameIndex);
        return;
    }
    // Unchecked cast: the frames array is expected to hold animation frames only, as the
    // animation's setFrames note requires.
    CCAnimationFrame* pFrame = static_cast<CCAnimationFrame*>(pFrames->objectAtIndex(frameIndex));
    setDisplayFrame(pFrame->getSpriteFrame());
}

void CCSprite::setFlipX(bool bFlipX) {
    if (m_bFlipX == bFlipX) return;
    m_bFlipX = bFlipX;
    // Re-runs setTextureRect with the current rect, rotation and content size so the texture
    // coordinates and offset pick up the flip.
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::setFlipY(bool bFlipY) {
    if (m_bFlipY == bFlipY) return;
    m_bFlipY = bFlipY;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

}  // namespace e2d
