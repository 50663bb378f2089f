// CCAnimate: frame animation on a sprite.
#include "actions/CCAnimate.h"

#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/CCArray.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

namespace e2d {

CCAnimate::CCAnimate() : m_pAnimation(nullptr), m_nNextFrame(0), m_pOrigFrame(nullptr), m_uExecutedLoops(0) {}

CCAnimate::~CCAnimate() {
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* pAnimation) {
    CCAnimate* pRet = new CCAnimate();
    if (!pRet->initWithAnimation(pAnimation)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation) {
    if (!pAnimation) {
        CCLog("CCAnimate: null animation");
        return false;
    }
    const float singleDuration = pAnimation->getDuration();
    // One loop's duration times the loops, so a 0.5 s loop played 3 times lasts 1.5 s.
    initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    // Init can run again on an existing object, as copyWithZone does, so any frame kept from an
    // earlier run is dropped.
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;

    // Frame i starts at the delay units of the frames before it over the loop's
    // total. A loop without time (no delay units, or none per unit) would divide
    // by zero: its frames start by their units alone, or all at once.
    const float totalUnits = pAnimation->getTotalDelayUnits();
    // With no delay units, unit is 0 and the splits below fall to the other branches.
    const float unit = totalUnits > 0 ? singleDuration / totalUnits : 0;
    CCArray* pFrames = pAnimation->getFrames();
    m_splitTimes.clear();
    m_splitTimes.reserve(pFrames ? pFrames->count() : 0);
    float accumUnits = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pFrames, pObj) {
        CCAnimationFrame* pFrame = dynamic_cast<CCAnimationFrame*>(pObj);
        float split = 0;
        if (singleDuration > 0 && totalUnits > 0) {
            // Example: frames of 1, 2 and 1 units (4 in all) start at 0, 0.25 and 0.75 of the
            // loop.
            split = (accumUnits * unit) / singleDuration;
        } else if (totalUnits > 0) {
            split = accumUnits / totalUnits;
        }
        // A split that is not finite is stored as 0, so that frame shows at the loop's start.
        m_splitTimes.push_back(std::isfinite(split) ? split : 0);
        // An object that is not an animation frame still gets a split, but adds no time for the
        // frames after it.
        if (pFrame) accumUnits += pFrame->getDelayUnits();
    }
    return true;
}

void CCAnimate::setAnimation(CCAnimation* pAnimation) {
    // The early return and the retain-before-release order both keep the held animation alive when
    // it is set again.
    if (pAnimation == m_pAnimation) return;
    CC_SAFE_RETAIN(pAnimation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = pAnimation;
}

void CCAnimate::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // A frame kept by an earlier run is released before this run decides whether to keep one.
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pTarget);
    if (pTarget && !pSprite) CCLog("CCAnimate: the target is not a sprite");
    if (pSprite && m_pAnimation && m_pAnimation->getRestoreOriginalFrame()) {
        // The sprite's current frame is held with its own reference until stop shows it again.
        m_pOrigFrame = pSprite->displayFrame();
        CC_SAFE_RETAIN(m_pOrigFrame);
    }
    // Restarting plays from the first frame of the first loop.
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
    if (m_pAnimation && m_pAnimation->getRestoreOriginalFrame() && m_pTarget) {
        if (CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget)) pSprite->setDisplayFrame(m_pOrigFrame);
    }
    CCActionInterval::stop();
}

void CCAnimate::update(float t) {
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!pSprite || !m_pAnimation) return;
    // Before the end: which loop, and the progress within it. At t = 1 the rest of
    // the last loop is shown.
    if (t < 1.0f) {
        // Progress is scaled to loops: with 3 loops, t = 0.6 gives 1.8, which is loop 1 at 0.8
        // through it.
        t *= static_cast<float>(m_pAnimation->getLoops());
        // An overshooting ease can give a progress below 0.
        const unsigned int loopNumber = t > 0 && t < 4294967040.0f ? static_cast<unsigned int>(t) : 0;
        // Entering a new loop counts it and starts its frames over, so they are shown again.
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            m_uExecutedLoops++;
        }
        t = fmodf(t, 1.0f);
    }

    CCArray* pFrames = m_pAnimation->getFrames();
    const int numberOfFrames = static_cast<int>(m_splitTimes.size());
    // Shows, in order, every frame whose start has been reached since the last call. It stops at
    // the first frame still ahead, and it is bounded by both the split table and the animation's
    // current frame count.
    for (int i = m_nNextFrame; i < numberOfFrames && pFrames && i < static_cast<int>(pFrames->count()); i++) {
        if (m_splitTimes[i] > t) break;
        CCAnimationFrame* pFrame = dynamic_cast<CCAnimationFrame*>(pFrames->objectAtIndex(i));
        if (pFrame) pSprite->setDisplayFrame(pFrame->getSpriteFrame());
        m_nNextFrame = i + 1;
    }
}

CCActionInterval* CCAnimate::reverse() {
    if (!m_pAnimation) return nullptr;
    CCArray* pFrames = m_pAnimation->getFrames();
    CCArray* pReversed = CCArray::createWithCapacity(pFrames ? pFrames->count() : 0);
    CCObject* pObj = nullptr;
    // Each frame is copied, and the copies are taken in reverse order into the new array.
    CCARRAY_FOREACH_REVERSE(pFrames, pObj) { pReversed->addObject(ccAutoreleasedCopy(pObj)); }
    CCAnimation* pNew = CCAnimation::create(pReversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    pNew->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(pNew);
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCAnimate> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy gets its own copy of the animation and recomputes the splits from it.
    if (m_pAnimation) copy->initWithAnimation(ccAutoreleasedCopy(m_pAnimation));
    return copy.get();
}

}  // namespace e2d
