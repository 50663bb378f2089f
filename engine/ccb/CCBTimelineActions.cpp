// The timeline actions of scene files: sprite frame switch, sound keyframe, the
// three rotations and the instant ease.
#include "ccb/CCBTimelineActions.h"

#include "actions/ccActionCopy.h"
#include "audio/SimpleAudioEngine.h"
#include "base/ccAutoreleased.h"
#include "base/ccMacros.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

namespace e2d {
namespace extension {

// ===== CCBSetSpriteFrame =====

CCBSetSpriteFrame::~CCBSetSpriteFrame() { CC_SAFE_RELEASE(m_pSpriteFrame); }

CCBSetSpriteFrame* CCBSetSpriteFrame::create(CCSpriteFrame* pSpriteFrame) {
    CCBSetSpriteFrame* pRet = new CCBSetSpriteFrame();
    // The null-frame check happens in initWithSpriteFrame, so a null frame reaches
    // ccAutoreleasedOrNull as a false result.
    return ccAutoreleasedOrNull(pRet, pRet->initWithSpriteFrame(pSpriteFrame));
}

bool CCBSetSpriteFrame::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    // Returns before touching m_pSpriteFrame, so on a null argument any frame already held stays
    // retained and in use.
    if (!pSpriteFrame) return false;
    // The new frame is retained before the old one is released, so re-initialising with the frame
    // already held never lets its count drop to zero in between.
    pSpriteFrame->retain();
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = pSpriteFrame;
    return true;
}

void CCBSetSpriteFrame::update(float) {
    // With no target, as before startWithTarget, the update does nothing.
    if (!m_pTarget) return;
    // The sprite check is made at update time by dynamic_cast, so a non-sprite target is only
    // found when the keyframe fires.
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!pSprite) {
        CCLog("CCBSetSpriteFrame: the node (tag %d) is not a sprite, its frame stays", m_pTarget->getTag());
        return;
    }
    pSprite->setDisplayFrame(m_pSpriteFrame);
}

// The instant base state is copied into the new object first; the copy then holds the same frame
// pointer and retains it for itself through initWithSpriteFrame.
CCObject* CCBSetSpriteFrame::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBSetSpriteFrame> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithSpriteFrame(m_pSpriteFrame);
    return copy.get();
}

// ===== CCBSoundEffect =====

CCBSoundEffect* CCBSoundEffect::create(const char* pszFile, float fPitch, float fPan, float fGain) {
    CCBSoundEffect* pRet = new CCBSoundEffect();
    return ccAutoreleasedOrNull(pRet, pRet->initWithSoundFile(pszFile, fPitch, fPan, fGain));
}

bool CCBSoundEffect::initWithSoundFile(const char* pszFile, float fPitch, float fPan, float fGain) {
    // Both a null pointer and an empty name fail; on failure the fields keep their defaults of
    // pitch 1, pan 0 and gain 1.
    if (!pszFile || !*pszFile) return false;
    // std::string keeps its own copy of the text, so the caller's buffer need not outlive the
    // action.
    m_strSoundFile = pszFile;
    m_fPitch = fPitch;
    m_fPan = fPan;
    m_fGain = fGain;
    return true;
}

void CCBSoundEffect::update(float) {
    // Needs no target, so the sound plays even on an action with none; false asks playEffect for a
    // single play without looping.
    EngineAudio::SimpleAudioEngine::sharedEngine()->playEffect(m_strSoundFile.c_str(), false);
}

CCObject* CCBSoundEffect::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBSoundEffect> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    // All four stored values go back through initWithSoundFile, so the copy's name passes the same
    // non-empty check.
    copy->initWithSoundFile(m_strSoundFile.c_str(), m_fPitch, m_fPan, m_fGain);
    return copy.get();
}

// ===== the rotations =====

bool CCBRotateToBase::initWithDuration(float fDuration, float fAngle) {
    // If the interval base refuses the duration, the destination is left unset and create yields
    // its failure result.
    if (!CCActionInterval::initWithDuration(fDuration)) return false;
    m_fDstAngle = fAngle;
    return true;
}

void CCBRotateToBase::startWithTarget(CCNode* pTarget) {
    // The base call runs first so the interval's own start state is set even when the target is
    // null.
    CCActionInterval::startWithTarget(pTarget);
    // A null target leaves the start angle and difference from any earlier run as they were.
    if (!pTarget) return;
    // The start angle is read at start, not at init, so one action run again from another angle
    // covers another difference: from 350 to 10 the difference is -340, and at time 0.5 the angle
    // is 350 - 170 = 180.
    m_fStartAngle = angleOf(pTarget);
    m_fDiffAngle = m_fDstAngle - m_fStartAngle;
}

void CCBRotateToBase::update(float time) {
    // Linear in time: time 0 gives the start angle and time 1 gives start plus difference, the
    // destination; any easing reaches this only as an altered time.
    if (m_pTarget) setAngleOf(m_pTarget, m_fStartAngle + m_fDiffAngle * time);
}

// Each subclass passes its own type so the copy is built as that type; start and difference are
// not copied, since startWithTarget recomputes them.
template <class T>
CCObject* CCBRotateToBase::copyAs(CCZone* pZone) {
    CCActionCopy<T> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fDstAngle);
    return copy.get();
}

namespace {
// Shared factory of the three rotation classes; each supplies only its type.
template <class T>
T* createRotation(float fDuration, float fAngle) {
    T* pRet = new T();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(fDuration, fAngle));
}
}  // namespace

CCBRotateTo* CCBRotateTo::create(float fDuration, float fAngle) {
    return createRotation<CCBRotateTo>(fDuration, fAngle);
}
// Each subclass supplies only which rotation is read and written; the interpolation lives in
// CCBRotateToBase.
CCObject* CCBRotateTo::copyWithZone(CCZone* pZone) { return copyAs<CCBRotateTo>(pZone); }
float CCBRotateTo::angleOf(CCNode* pNode) { return pNode->getRotation(); }
void CCBRotateTo::setAngleOf(CCNode* pNode, float fAngle) { pNode->setRotation(fAngle); }

CCBRotateXTo* CCBRotateXTo::create(float fDuration, float fAngle) {
    return createRotation<CCBRotateXTo>(fDuration, fAngle);
}
CCObject* CCBRotateXTo::copyWithZone(CCZone* pZone) { return copyAs<CCBRotateXTo>(pZone); }
float CCBRotateXTo::angleOf(CCNode* pNode) { return pNode->getRotationX(); }
void CCBRotateXTo::setAngleOf(CCNode* pNode, float fAngle) { pNode->setRotationX(fAngle); }

CCBRotateYTo* CCBRotateYTo::create(float fDuration, float fAngle) {
    return createRotation<CCBRotateYTo>(fDuration, fAngle);
}
CCObject* CCBRotateYTo::copyWithZone(CCZone* pZone) { return copyAs<CCBRotateYTo>(pZone); }
float CCBRotateYTo::angleOf(CCNode* pNode) { return pNode->getRotationY(); }
void CCBRotateYTo::setAngleOf(CCNode* pNode, float fAngle) { pNode->setRotationY(fAngle); }

// ===== CCBEaseInstant =====

CCBEaseInstant* CCBEaseInstant::create(CCActionInterval* pAction) {
    CCBEaseInstant* pRet = new CCBEaseInstant();
    return ccAutoreleasedOrNull(pRet, pRet->initWithAction(pAction));
}

// Any time from 0 on, including 0 itself, gives the inner action 1; only a negative time gives 0,
// so at time 0.3 the inner action is updated with 1.
void CCBEaseInstant::update(float time) { m_pInner->update(time < 0 ? 0 : 1); }

CCObject* CCBEaseInstant::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBEaseInstant> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The base interval state is copied first; the inner action is passed through
    // ccAutoreleasedCopy before initWithAction wraps it.
    copy->initWithAction(ccAutoreleasedCopy(m_pInner));
    return copy.get();
}

}  // namespace extension
}  // namespace e2d
