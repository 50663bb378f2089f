// CCActionInterval's timing, and the wait, reverse-time, targeted and empty actions.
#include "actions/CCActionInterval.h"

#include <cfloat>
#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/ccMacros.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

// ===== CCActionInterval =====

CCActionInterval* CCActionInterval::create(float d) {
    CCActionInterval* pRet = new CCActionInterval();
    pRet->initWithDuration(d);
    pRet->autorelease();
    return pRet;
}

bool CCActionInterval::initWithDuration(float d) {
    // NaN is logged and then takes the zero path below, ending as FLT_EPSILON.
    if (std::isnan(d)) {
        CCLog("CCActionInterval: duration NaN taken as 0");
        d = 0;
    }
    // With 0 turned into FLT_EPSILON, the action still takes two steps: the first reports progress
    // 0 and is not done, the next adds dt and clamps to 1. A negative duration is kept; its first
    // step reports 0 and is already done.
    m_fDuration = d == 0 ? FLT_EPSILON : d;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

void CCActionInterval::startWithTarget(CCNode* pTarget) {
    // The base call records the target first. The timing reset then lets the same action run again
    // from the start.
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0;
    m_bFirstTick = true;
}

CCActionInterval* CCActionInterval::reverse() { return nullptr; }

CCObject* CCActionInterval::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCActionInterval> copy(pZone);
    CCFiniteTimeAction::copyWithZone(copy.zone());
    // initWithDuration carries the duration over and also resets the copy's timing, so a copy of a
    // running action starts fresh.
    copy->initWithDuration(m_fDuration);
    return copy.get();
}

// ===== ExtraAction =====

ExtraAction* ExtraAction::create() {
    ExtraAction* pRet = new ExtraAction();
    pRet->autorelease();
    return pRet;
}

CCObject* ExtraAction::copyWithZone(CCZone*) { return new ExtraAction(); }

ExtraAction* ExtraAction::reverse() { return create(); }

// ===== CCDelayTime =====

CCDelayTime* CCDelayTime::create(float d) {
    CCDelayTime* pRet = new CCDelayTime();
    pRet->initWithDuration(d);
    pRet->autorelease();
    return pRet;
}

// A wait is the same backwards, so the reverse is a new wait of the stored duration. That duration
// is FLT_EPSILON if the wait was created with 0.
CCActionInterval* CCDelayTime::reverse() { return create(m_fDuration); }

CCObject* CCDelayTime::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCDelayTime> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

// ===== CCReverseTime =====

CCReverseTime::~CCReverseTime() { CC_SAFE_RELEASE(m_pOther); }

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* pAction) {
    CCReverseTime* pRet = new CCReverseTime();
    // A failed init deletes the object directly, since it has not been autoreleased yet.
    if (!pRet->initWithAction(pAction)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* pAction) {
    if (!pAction) {
        CCLog("CCReverseTime: null action");
        return false;
    }
    // Passing the action already held only refreshes the duration; releasing it first could free
    // it before the retain.
    if (pAction == m_pOther) return initWithDuration(pAction->getDuration());
    initWithDuration(pAction->getDuration());
    CC_SAFE_RELEASE(m_pOther);
    m_pOther = pAction;
    pAction->retain();
    return true;
}

void CCReverseTime::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pOther->startWithTarget(pTarget);
}

void CCReverseTime::stop() {
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float time) {
    // Progress is mirrored: at time 0.25 the held action gets 0.75, and at 0 it gets 1, so it
    // starts from its end.
    if (m_pOther) m_pOther->update(1 - time);
}

CCActionInterval* CCReverseTime::reverse() {
    CCFiniteTimeAction* pCopy = ccAutoreleasedCopy(m_pOther);
    // Any finite action can be held; a non-interval copy plays through a wrapper.
    if (CCActionInterval* pInterval = dynamic_cast<CCActionInterval*>(pCopy)) return pInterval;
    // Two reversals cancel, since 1 - (1 - t) = t, so the doubly wrapped copy plays forward like
    // the original.
    return CCReverseTime::create(CCReverseTime::create(pCopy));
}

CCObject* CCReverseTime::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCReverseTime> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The held action is copied too rather than shared, and initWithAction retains that copy.
    copy->initWithAction(ccAutoreleasedCopy(m_pOther));
    return copy.get();
}

// ===== CCTargetedAction =====

CCTargetedAction::~CCTargetedAction() {
    CC_SAFE_RELEASE(m_pForcedTarget);
    CC_SAFE_RELEASE(m_pAction);
}

CCTargetedAction* CCTargetedAction::create(CCNode* pTarget, CCFiniteTimeAction* pAction) {
    CCTargetedAction* pRet = new CCTargetedAction();
    if (!pRet->initWithTarget(pTarget, pAction)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCTargetedAction::initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction) {
    if (!pAction) {
        CCLog("CCTargetedAction: null action");
        return false;
    }
    initWithDuration(pAction->getDuration());
    setForcedTarget(pTarget);
    // Retaining before releasing keeps the action alive when the same one is passed in again.
    pAction->retain();
    CC_SAFE_RELEASE(m_pAction);
    m_pAction = pAction;
    return true;
}

void CCTargetedAction::setForcedTarget(CCNode* pForcedTarget) {
    if (pForcedTarget == m_pForcedTarget) return;
    CC_SAFE_RETAIN(pForcedTarget);
    CC_SAFE_RELEASE(m_pForcedTarget);
    m_pForcedTarget = pForcedTarget;
}

void CCTargetedAction::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The base records this action's own target, but the held action is started on the forced
    // node, which may be null.
    m_pAction->startWithTarget(m_pForcedTarget);
}

void CCTargetedAction::stop() { m_pAction->stop(); }

void CCTargetedAction::update(float time) { m_pAction->update(time); }

CCActionInterval* CCTargetedAction::reverse() { return nullptr; }

CCObject* CCTargetedAction::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTargetedAction> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy shares the forced node, which setForcedTarget retains again, but it gets its own
    // copy of the held action.
    copy->initWithTarget(m_pForcedTarget, ccAutoreleasedCopy(m_pAction));
    return copy.get();
}

}  // namespace e2d
