// CCAnimationFrame and CCAnimation: building sequences from sprite frames,
// textures and files, and their copies.
#include "sprites/CCAnimation.h"

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "platform/CCCommon.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// This is the keeper name given to CCArray::forKeeper in setFrames, together with the check below.
const char* const kFramesKeeper = "an animation's frames (animation frames only)";

// This accepts only CCAnimationFrame objects; a null object fails the cast and is refused.
bool isAnimationFrame(const CCArray*, const CCObject* pObject) {
    return dynamic_cast<const CCAnimationFrame*>(pObject) != nullptr;
}

}  // namespace

// ===== CCAnimationFrame =====

CCAnimationFrame::CCAnimationFrame() : m_pSpriteFrame(nullptr), m_fDelayUnits(0), m_pUserInfo(nullptr) {}

// These release the references that setSpriteFrame and setUserInfo took.
CCAnimationFrame::~CCAnimationFrame() {
    CC_SAFE_RELEASE(m_pSpriteFrame);
    CC_SAFE_RELEASE(m_pUserInfo);
}

// Null for either the sprite frame or the user info is allowed and is stored as null; the result
// is always true.
bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

// Setting the frame already held returns early, so its retain count is left untouched.
void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    if (pSpriteFrame == m_pSpriteFrame) return;
    CC_SAFE_RETAIN(pSpriteFrame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = pSpriteFrame;
}

void CCAnimationFrame::setUserInfo(CCDictionary* pUserInfo) {
    if (pUserInfo == m_pUserInfo) return;
    CC_SAFE_RETAIN(pUserInfo);
    CC_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = pUserInfo;
}

CCObject* CCAnimationFrame::copyWithZone(CCZone* pZone) {
    CCAnimationFrame* pCopy =
        pZone && pZone->m_pCopyObject ? static_cast<CCAnimationFrame*>(pZone->m_pCopyObject) : new CCAnimationFrame();
    // A frame without a sprite frame copies as one without.
    CCObject* pSpriteFrame = m_pSpriteFrame ? m_pSpriteFrame->copy()->autorelease() : nullptr;
    // Both parts are copied rather than shared, and they are autoreleased, so the retains taken by
    // the copy's setters are its only lasting references.
    CCObject* pUserInfo = m_pUserInfo ? m_pUserInfo->copy()->autorelease() : nullptr;
    pCopy->initWithSpriteFrame(static_cast<CCSpriteFrame*>(pSpriteFrame), m_fDelayUnits,
                               static_cast<CCDictionary*>(pUserInfo));
    // A copy made here with new is returned unreleased, for the caller to own.
    return pCopy;
}

// ===== CCAnimation =====

CCAnimation::CCAnimation()
    : m_fTotalDelayUnits(0), m_fDelayPerUnit(0), m_pFrames(nullptr), m_bRestoreOriginalFrame(false), m_uLoops(0) {}

// This is the counterpart of the forKeeper and retain pair in setFrames.
CCAnimation::~CCAnimation() { CCArray::releaseForKeeper(m_pFrames); }

// This gives an empty animation with no delay that plays once.
CCAnimation* CCAnimation::create() { return createWithSpriteFrames(nullptr, 0); }

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay) {
    CCAnimation* pAnimation = new CCAnimation();
    pAnimation->initWithSpriteFrames(frames, delay);
    pAnimation->autorelease();
    return pAnimation;
}

CCAnimation* CCAnimation::create(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops) {
    CCAnimation* pAnimation = new CCAnimation();
    pAnimation->initWithAnimationFrames(arrayOfAnimationFrames, delayPerUnit, loops);
    pAnimation->autorelease();
    return pAnimation;
}

// Each sprite frame becomes one animation frame of one delay unit. For example, 3 frames with
// delay 0.1 give 3 total units at 0.1 seconds each.
bool CCAnimation::initWithSpriteFrames(CCArray* pFrames, float delay) {
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    setFrames(CCArray::create());
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pFrames, pObject) { addSpriteFrame(static_cast<CCSpriteFrame*>(pObject)); }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    // The given array is not kept itself; its frames go into a new array.
    setFrames(arrayOfAnimationFrames ? CCArray::createWithArray(arrayOfAnimationFrames) : CCArray::create());
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pFrames, pObject) {
        // Every entry is taken to be a CCAnimationFrame. Frame delays of 1, 2 and 1 add up to 4
        // units on top of the current total.
        m_fTotalDelayUnits += static_cast<CCAnimationFrame*>(pObject)->getDelayUnits();
    }
    return true;
}

void CCAnimation::setFrames(CCArray* pFrames) {
    if (pFrames == m_pFrames) return;
    // The script's own array, unless another keeper marked it first: scripts may go on
    // changing it, with animation frames only.
    pFrames = CCArray::forKeeper(pFrames, kFramesKeeper, &isAnimationFrame);
    CC_SAFE_RETAIN(pFrames);
    CCArray::releaseForKeeper(m_pFrames);
    m_pFrames = pFrames;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* pFrame) {
    // The array holds the only lasting reference once release runs. This requires m_pFrames, which
    // the init methods set.
    CCAnimationFrame* pAnimFrame = new CCAnimationFrame();
    pAnimFrame->initWithSpriteFrame(pFrame, 1.0f, nullptr);
    m_pFrames->addObject(pAnimFrame);
    pAnimFrame->release();
    m_fTotalDelayUnits++;
}

// The whole texture becomes one frame. If loading fails, it is logged and nothing is added, so the
// delay total stays the same.
void CCAnimation::addSpriteFrameWithFileName(const char* pszFileName) {
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(pszFileName);
    if (!pTexture) {
        CCLogHookReport("fail gettexture %s", pszFileName ? pszFileName : "");
        return;
    }
    const CCSize size = pTexture->getContentSize();
    addSpriteFrame(CCSpriteFrame::createWithTexture(pTexture, CCRect(0, 0, size.width, size.height)));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect) {
    addSpriteFrame(CCSpriteFrame::createWithTexture(pobTexture, rect));
}

CCObject* CCAnimation::copyWithZone(CCZone* pZone) {
    CCAnimation* pCopy =
        pZone && pZone->m_pCopyObject ? static_cast<CCAnimation*>(pZone->m_pCopyObject) : new CCAnimation();
    // The copy shares the frame objects in a new array and sums their delay units again; the
    // restore flag is carried over separately.
    pCopy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    pCopy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return pCopy;
}

}  // namespace e2d
