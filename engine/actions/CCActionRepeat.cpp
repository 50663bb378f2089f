// CCRepeat and CCRepeatForever.
#include "actions/CCActionRepeat.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/ccActionCopy.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"

namespace e2d {

// ===== CCRepeat =====

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times) {
    CCRepeat* pRet = new CCRepeat();
    if (!pRet->initWithAction(pAction, times)) {
        // Deleted rather than released: create has not autoreleased it yet.
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times) {
    if (!pAction) {
        CCLog("CCRepeat: null action");
        return false;
    }
    // Example: an inner action of 0.5 s repeated 4 times lasts 2 s.
    initWithDuration(pAction->getDuration() * static_cast<float>(times));
    m_uTimes = times;
    setInnerAction(pAction);
    // Instant inner actions take the early return in update, since finishRun already runs them
    // whole.
    m_bActionInstant = dynamic_cast<CCActionInstant*>(pAction) != nullptr;
    m_uTotal = 0;
    return true;
}

void CCRepeat::setInnerAction(CCFiniteTimeAction* pAction) { ccHoldInnerAction(m_pInnerAction, pAction, "CCRepeat"); }

void CCRepeat::startWithTarget(CCNode* pTarget) {
    m_uTotal = 0;
    // The progress, in 0..1 of the whole repeat, at which the first run ends: 0.5 s of 2 s gives
    // 0.25.
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    CCActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeat::stop() {
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::finishRun() {
    // Drives the inner action to its end, counts the run, then restarts it on the same target; the
    // boundary moves by one run's share, 0.25 to 0.5 in the example above.
    m_pInnerAction->update(1);
    ++m_uTotal;
    m_pInnerAction->stop();
    m_pInnerAction->startWithTarget(m_pTarget);
    m_fNextDt += m_pInnerAction->getDuration() / m_fDuration;
}

void CCRepeat::update(float dt) {
    if (dt < m_fNextDt) {
        // Still inside the current run: the inner progress is the fractional part of dt*times, so
        // dt 0.3 with 4 runs gives 0.2.
        m_pInnerAction->update(fmodf(dt * static_cast<float>(m_uTimes), 1.0f));
        return;
    }
    while (dt > m_fNextDt && m_uTotal < m_uTimes) finishRun();
    // The loop uses >, so a run ending exactly at 1 is counted here.
    if (dt >= 1.0f && m_uTotal < m_uTimes) ++m_uTotal;
    // An instant action has run whole in finishRun.
    if (m_bActionInstant) return;
    if (m_uTotal == m_uTimes) {
        // All runs done: the inner action is left at its end and stopped.
        m_pInnerAction->update(1);
        m_pInnerAction->stop();
    } else {
        // The time since the current run began, in the repeat's own progress units.
        m_pInnerAction->update(dt - (m_fNextDt - m_pInnerAction->getDuration() / m_fDuration));
    }
}

// A count of 0 is done from the start, since m_uTotal begins at 0.
bool CCRepeat::isDone() { return m_uTotal == m_uTimes; }

CCActionInterval* CCRepeat::reverse() {
    CCFiniteTimeAction* pReverse = m_pInnerAction->reverse();
    return pReverse ? create(pReverse, m_uTimes) : nullptr;
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCRepeat> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy is given its own copy of the inner action, autoreleased so that the copy's retain
    // keeps it.
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction), m_uTimes);
    return copy.get();
}

// ===== CCRepeatForever =====

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction) {
    CCRepeatForever* pRet = new CCRepeatForever();
    if (!pRet->initWithAction(pAction)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction) {
    if (!pAction) {
        CCLog("CCRepeatForever: null action");
        return false;
    }
    setInnerAction(pAction);
    // Its own duration is 0; the inner action's time drives every step.
    m_fDuration = 0;
    return true;
}

void CCRepeatForever::setInnerAction(CCActionInterval* pAction) {
    // The kind is reclassified only when the action was taken, so a refused null keeps the old
    // kind.
    if (ccHoldInnerAction(m_pInnerAction, pAction, "CCRepeatForever")) m_innerKind = ccDirectStepKind(*pAction);
}

void CCRepeatForever::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeatForever::restartInner() {
    // The overshoot of the finished run: elapsed 1.1 on a 1.0 run gives 0.1.
    const float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
    m_pInnerAction->startWithTarget(m_pTarget);
    // The restart's first tick counts no time; the overshoot goes into the next run.
    m_pInnerAction->step(0);
    m_pInnerAction->step(diff);
}

bool CCRepeatForever::isDone() { return false; }

CCActionInterval* CCRepeatForever::reverse() {
    CCActionInterval* pReverse = m_pInnerAction->reverse();
    return pReverse ? create(pReverse) : nullptr;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCRepeatForever> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction));
    return copy.get();
}

}  // namespace e2d
