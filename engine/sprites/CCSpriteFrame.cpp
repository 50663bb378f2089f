// CCSpriteFrame: creation, the points/pixels pairs, the texture by file name, copies.
#include "sprites/CCSpriteFrame.h"

#include "director/CCDirector.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// The director is asked on every call. Point and pixel pairs therefore reflect the factor in force
// when a setter ran, and later factor changes do not update them.
float scaleFactor() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

// The frame is made with new, initialised through the callback and autoreleased, so the caller
// does not own it. The init result is not checked.
template <class Init>
CCSpriteFrame* createFrame(Init init) {
    CCSpriteFrame* pFrame = new CCSpriteFrame();
    init(pFrame);
    pFrame->autorelease();
    return pFrame;
}

}  // namespace

// Every component is divided by the factor. At scale 2, pixels (10, 20, 64, 32) become points (5,
// 10, 32, 16).
CCRect ccRectPixelsToPoints(const CCRect& r) {
    const float s = scaleFactor();
    return CCRect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

CCRect ccRectPointsToPixels(const CCRect& r) {
    const float s = scaleFactor();
    return CCRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// Each of these conversions reads the scale factor once per component.
CCPoint ccPointPixelsToPoints(const CCPoint& p) { return CCPoint(p.x / scaleFactor(), p.y / scaleFactor()); }
CCPoint ccPointPointsToPixels(const CCPoint& p) { return CCPoint(p.x * scaleFactor(), p.y * scaleFactor()); }
CCSize ccSizePixelsToPoints(const CCSize& z) { return CCSize(z.width / scaleFactor(), z.height / scaleFactor()); }
CCSize ccSizePointsToPixels(const CCSize& z) { return CCSize(z.width * scaleFactor(), z.height * scaleFactor()); }

// The frame starts with no texture and not rotated. Every other field starts as its type's
// default.
CCSpriteFrame::CCSpriteFrame() : m_bRotated(false), m_pobTexture(nullptr) {}

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pobTexture); }

// ===== creation =====

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
    // The callback runs inside createFrame before it returns, so capturing the arguments by
    // reference is sound.
    return createFrame([&](CCSpriteFrame* f) { f->initWithTextureFilename(filename, rect); });
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                     const CCSize& originalSize) {
    return createFrame(
        [&](CCSpriteFrame* f) { f->initWithTextureFilename(filename, rect, rotated, offset, originalSize); });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return createFrame([&](CCSpriteFrame* f) { f->initWithTexture(texture, rect); });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
    return createFrame([&](CCSpriteFrame* f) { f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    // The rect is taken in points. The frame is unrotated, has no offset, and its original size is
    // the pixel rect's size. At scale 2, a 32×32 point rect gives a 64×64 pixel rect and original
    // size.
    const CCRect pixels = ccRectPointsToPixels(rect);
    return initWithTexture(texture, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect) {
    const CCRect pixels = ccRectPointsToPixels(rect);
    return initWithTextureFilename(filename, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize) {
    // The texture is retained without releasing any earlier one, which matches the header's rule
    // that init is run on new frames only.
    m_pobTexture = texture;
    CC_SAFE_RETAIN(texture);
    setPixels(rect, rotated, offset, originalSize);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
    // No texture is held here. getTexture resolves the file name through the texture cache on
    // demand. A null name is stored as an empty string, and getTexture then returns null.
    m_pobTexture = nullptr;
    m_strTextureFilename = filename ? filename : "";
    setPixels(rect, rotated, offset, originalSize);
    return true;
}

void CCSpriteFrame::setPixels(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize) {
    // These setters fill in the point values from the pixel values. The original size is stored in
    // both units directly.
    setRectInPixels(rect);
    setOffsetInPixels(offset);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = ccSizePixelsToPoints(originalSize);
    m_bRotated = rotated;
}

CCObject* CCSpriteFrame::copyWithZone(CCZone*) {
    // The copy is made with new and not autoreleased, so it is returned at +1. It is built from
    // the pixel values, which recomputes the points at the current scale.
    CCSpriteFrame* pCopy = new CCSpriteFrame();
    pCopy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                   m_obOriginalSizeInPixels);
    // setTexture retains, so the copy and the source share one texture.
    pCopy->setTexture(m_pobTexture);
    return pCopy;
}

// ===== accessors =====

void CCSpriteFrame::setRect(const CCRect& rect) {
    m_obRect = rect;
    // Each setter keeps its other unit in step. setRotated and the original-size setters do not
    // convert anything.
    m_obRectInPixels = ccRectPointsToPixels(rect);
}

void CCSpriteFrame::setRectInPixels(const CCRect& rectInPixels) {
    m_obRectInPixels = rectInPixels;
    m_obRect = ccRectPixelsToPoints(rectInPixels);
}

void CCSpriteFrame::setOffset(const CCPoint& offset) {
    m_obOffset = offset;
    m_obOffsetInPixels = ccPointPointsToPixels(offset);
}

void CCSpriteFrame::setOffsetInPixels(const CCPoint& offsetInPixels) {
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = ccPointPixelsToPoints(offsetInPixels);
}

CCTexture2D* CCSpriteFrame::getTexture() {
    // A held texture wins. Otherwise the texture cache is queried by file name on every call,
    // which may load the image, and the result is not stored on the frame.
    if (m_pobTexture) return m_pobTexture;
    if (!m_strTextureFilename.empty())
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    // Setting the same texture returns early. Retaining before releasing also keeps a texture
    // alive when its only reference was this frame's.
    if (m_pobTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
}

}  // namespace e2d
