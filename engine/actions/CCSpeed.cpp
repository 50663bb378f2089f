// CCSpeed: an interval action at a time factor.
#include "actions/CCSpeed.h"

#include "actions/CCActionInterval.h"
#include "actions/ccActionCopy.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"

namespace e2d {

CCSpeed::~CCSpeed() { CC_SAFE_RELEASE(m_pInnerAction); }

CCSpeed* CCSpeed::create(CCActionInterval* pAction, float fSpeed) {
    CCSpeed* pRet = new CCSpeed();
    if (!pRet->initWithAction(pAction, fSpeed)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCSpeed::initWithAction(CCActionInterval* pAction, float fSpeed) {
    if (!pAction) {
        CCLog("CCSpeed: null action");
        return false;
    }
    // The inner action is retained through setInnerAction. The speed is taken as given, without a
    // range check.
    setInnerAction(pAction);
    m_fSpeed = fSpeed;
    return true;
}

void CCSpeed::setInnerAction(CCActionInterval* pAction) { ccHoldInnerAction(m_pInnerAction, pAction, "CCSpeed"); }

CCObject* CCSpeed::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSpeed> copy(pZone);
    CCAction::copyWithZone(copy.zone());
    // The copy wraps its own copy of the inner action, not the shared one.
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction), m_fSpeed);
    return copy.get();
}

void CCSpeed::startWithTarget(CCNode* pTarget) {
    CCAction::startWithTarget(pTarget);
    // The inner action runs on the same target.
    m_pInnerAction->startWithTarget(pTarget);
}

void CCSpeed::stop() {
    // The inner action is stopped first, then this wrapper.
    m_pInnerAction->stop();
    CCAction::stop();
}

// Example: at speed 2, a frame of 0.016 s advances the inner action by 0.032 s.
void CCSpeed::step(float dt) { m_pInnerAction->step(dt * m_fSpeed); }

// The wrapper ends exactly when the inner action does.
bool CCSpeed::isDone() { return m_pInnerAction->isDone(); }

CCSpeed* CCSpeed::reverse() {
    CCActionInterval* pReverse = m_pInnerAction->reverse();
    // An inner action without a reverse gives null, not a wrapper around nothing.
    return pReverse ? create(pReverse, m_fSpeed) : nullptr;
}

}  // namespace e2d
