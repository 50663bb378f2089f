// The property tween.
#include "actions/CCActionTween.h"

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"

namespace e2d {

// Returns the new tween autoreleased, or null when the interval's own init fails.
CCActionTween* CCActionTween::create(float aDuration, const char* key, float from, float to) {
    CCActionTween* pRet = new CCActionTween();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(aDuration, key, from, to));
}

bool CCActionTween::initWithDuration(float aDuration, const char* key, float from, float to) {
    if (!CCActionInterval::initWithDuration(aDuration)) return false;
    // A null key becomes an empty string, so update can always hand the delegate a valid C string.
    m_strKey = key ? key : "";
    m_fFrom = from;
    m_fTo = to;
    return true;
}

void CCActionTween::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The cast gives null for a target that does not implement CCActionTweenDelegate, and update
    // then does nothing.
    m_pDelegate = dynamic_cast<CCActionTweenDelegate*>(pTarget);
    // The span is taken at each start, after from and to are fixed by init.
    m_fDelta = m_fTo - m_fFrom;
}

void CCActionTween::update(float dt) {
    if (!m_pDelegate || m_pTarget == nullptr) return;
    // Working back from the end keeps the last value exact. For example, from 10 to 30 gives a
    // delta of 20: t = 0.25 gives 30 - 20 * 0.75 = 15, and t = 1 gives 30.
    m_pDelegate->updateTweenAction(m_fTo - m_fDelta * (1 - dt), m_strKey.c_str());
}

CCActionInterval* CCActionTween::reverse() { return create(m_fDuration, m_strKey.c_str(), m_fTo, m_fFrom); }

CCObject* CCActionTween::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCActionTween> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_strKey.c_str(), m_fFrom, m_fTo);
    return copy.get();
}

}  // namespace e2d
