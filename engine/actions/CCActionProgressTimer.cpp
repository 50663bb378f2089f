// The progress timer actions.
#include "actions/CCActionProgressTimer.h"

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "misc/CCProgressTimer.h"

namespace e2d {

// ===== CCProgressAction =====

void CCProgressAction::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // dynamic_cast gives null for a target that is not a CCProgressTimer, which turns update into
    // a no-op.
    m_pTimer = dynamic_cast<CCProgressTimer*>(pTarget);
}

void CCProgressAction::update(float time) {
    // Also skipped once the target is cleared, even if the timer pointer remains.
    if (!m_pTimer || m_pTarget == nullptr) return;
    // Linear in time: from 20 to 80 at time 0.5 sets 50.
    m_pTimer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}

// ===== CCProgressTo =====

CCProgressTo* CCProgressTo::create(float duration, float fPercent) {
    CCProgressTo* pRet = new CCProgressTo();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, fPercent));
}

bool CCProgressTo::initWithDuration(float duration, float fPercent) {
    // A failed base init is passed on to create.
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fTo = fPercent;
    return true;
}

void CCProgressTo::startWithTarget(CCNode* pTarget) {
    CCProgressAction::startWithTarget(pTarget);
    // Without a timer m_fFrom keeps its earlier value.
    if (!m_pTimer) return;
    m_fFrom = m_pTimer->getPercentage();
    // Example: a timer at 100 runs from 0 to m_fTo; a timer at 40 runs from 40 to m_fTo.
    if (m_fFrom == 100) m_fFrom = 0;
}

CCActionInterval* CCProgressTo::reverse() { return nullptr; }

CCObject* CCProgressTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCProgressTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy.get();
}

// ===== CCProgressFromTo =====

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage) {
    CCProgressFromTo* pRet = new CCProgressFromTo();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, fFromPercentage, fToPercentage));
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fFrom = fFromPercentage;
    m_fTo = fToPercentage;
    return true;
}

// Swaps the ends: 0 to 75 reverses to 75 to 0 over the same duration.
CCActionInterval* CCProgressFromTo::reverse() { return create(m_fDuration, m_fTo, m_fFrom); }

CCObject* CCProgressFromTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCProgressFromTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy.get();
}

}  // namespace e2d
