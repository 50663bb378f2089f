// CCSequence and CCSpawn: pairs of actions in a row or side by side.
#include "actions/CCActionComposite.h"

#include <cstdarg>

#include "actions/ccActionCopy.h"
#include "base/CCArray.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Combines actions from the left in pairs with Pair::createWithTwoActions; a single
// action is paired with an ExtraAction. Null when there is no action or a pair fails.
template <class Pair, class Next>
Pair* chainFromLeft(CCFiniteTimeAction* pFirst, Next next) {
    // A null first action returns before next is called, so no further argument or array element
    // is read.
    if (!pFirst) return nullptr;
    CCFiniteTimeAction* pNow = pFirst;
    CCFiniteTimeAction* pNext = next();
    // A lone action is still wrapped, paired with ExtraAction::create(), so a success is always a
    // Pair with two children.
    if (!pNext) return Pair::createWithTwoActions(pFirst, ExtraAction::create());
    Pair* pRet = nullptr;
    // Pairs nest to the left: for A, B, C the loop builds P1 = (A, B), then (P1, C), and returns
    // the last pair; a null from next ends the loop.
    for (; pNext; pNext = next()) {
        pRet = Pair::createWithTwoActions(pNow, pNext);
        // Pairs already built were autoreleased by createWithTwoActions, so returning null here
        // leaves them to the autorelease pool.
        if (!pRet) return nullptr;
        pNow = pRet;
    }
    return pRet;
}

template <class Pair>
Pair* chainArray(CCArray* pArray) {
    if (!pArray || pArray->count() == 0) return nullptr;
    unsigned int i = 1;
    CCFiniteTimeAction* pFirst = dynamic_cast<CCFiniteTimeAction*>(pArray->objectAtIndex(0));
    if (!pFirst) {
        CCLog("action list: element 0 is not a finite-time action");
        return nullptr;
    }
    bool bBad = false;
    // The callback returns null past the last element. An element that is not a CCFiniteTimeAction
    // also yields null, which ends the loop early, and bBad records that the chain is incomplete.
    Pair* pRet = chainFromLeft<Pair>(pFirst, [&]() -> CCFiniteTimeAction* {
        if (i >= pArray->count()) return nullptr;
        CCFiniteTimeAction* p = dynamic_cast<CCFiniteTimeAction*>(pArray->objectAtIndex(i));
        if (!p) {
            CCLog("action list: element %u is not a finite-time action", i);
            bBad = true;
        }
        ++i;
        return p;
    });
    // A bad element discards the partial chain, even one that only paired element 0 with
    // ExtraAction.
    return bBad ? nullptr : pRet;
}

template <class Pair>
Pair* chainList(CCFiniteTimeAction* pFirst, va_list args) {
    // va_arg reads one pointer per call until a null, so the caller's list must end with a null
    // pointer; args stays valid because create calls va_end only after this returns.
    return chainFromLeft<Pair>(pFirst, [&]() { return va_arg(args, CCFiniteTimeAction*); });
}

bool refuseNullPair(const char* pszClass, CCFiniteTimeAction* pOne, CCFiniteTimeAction* pTwo) {
    // Returns true to refuse, logging the class name, when either action is null.
    if (pOne && pTwo) return false;
    CCLog("%s: null action", pszClass);
    return true;
}

// Replaces *ppHeld with pNew, retaining it first.
void hold(CCFiniteTimeAction** ppHeld, CCFiniteTimeAction* pNew) {
    // Retaining before releasing keeps pNew alive when it is the very object already held.
    pNew->retain();
    CC_SAFE_RELEASE(*ppHeld);
    *ppHeld = pNew;
}

}  // namespace

// ===== CCSequence =====

CCSequence::~CCSequence() {
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

// A failed init was never autoreleased, so it is deleted directly; on success the caller must
// retain the result to keep it.
CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo) {
    CCSequence* pRet = new CCSequence();
    if (!pRet->initWithTwoActions(pActionOne, pActionTwo)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    CCSequence* pRet = chainList<CCSequence>(pAction1, args);
    va_end(args);
    return pRet;
}

CCSequence* CCSequence::create(CCArray* arrayOfActions) { return chainArray<CCSequence>(arrayOfActions); }

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo) {
    if (refuseNullPair("CCSequence", pActionOne, pActionTwo)) return false;
    // The sequence lasts the sum of both durations, e.g. 1 s and 3 s give 4 s.
    initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    hold(&m_pActions[0], pActionOne);
    hold(&m_pActions[1], pActionTwo);
    // The kinds are worked out once here and read by the inline update for frames that stay within
    // one child.
    m_childKinds[0] = ccDirectUpdateKind(*pActionOne);
    m_childKinds[1] = ccDirectUpdateKind(*pActionTwo);
    return true;
}

void CCSequence::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // With durations 1 s and 3 s, m_split is 0.25 and m_rest 0.75; update uses m_split as the
    // boundary between the children.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_rest = 1 - m_split;
    // No child has run yet, so the first update always goes through changeChild.
    m_last = -1;
}

void CCSequence::stop() {
    // Only the child that last ran is stopped; a sequence stopped before any update stops no
    // child.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::changeChild(float t, int found) {
    // A child's start, update or stop may run code that lets go of this sequence (a
    // repeat given another inner action, say): it stays alive until the change is done.
    retain();
    // For t = 0.5 with m_split 0.25 and m_rest 0.75, child 1 gets (0.5 - 0.25) / 0.75 = 1/3.
    const float newT = childProgress(t, found);
    if (found == 1) {
        // The first child never ran (a zero share, or a jump past it): run it whole.
        if (m_last == -1) m_pActions[0]->startWithTarget(m_pTarget);
        // Updating at 1 before stopping leaves the first child at its final state even when a
        // frame skipped past its end.
        m_pActions[0]->update(1);
        m_pActions[0]->stop();
    } else if (m_last == 1) {
        // Time runs backwards (a reversed sequence): rewind the second child.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    // The child switched to is started afresh on each change, so moving back and forth restarts it
    // each time.
    m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
    release();
}

CCActionInterval* CCSequence::reverse() {
    // If either child has no reverse, the null reaches createWithTwoActions, which refuses it, and
    // the result is null.
    CCFiniteTimeAction* pTwo = m_pActions[1]->reverse();
    CCFiniteTimeAction* pOne = m_pActions[0]->reverse();
    return createWithTwoActions(pTwo, pOne);
}

CCObject* CCSequence::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSequence> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithTwoActions(ccAutoreleasedCopy(m_pActions[0]), ccAutoreleasedCopy(m_pActions[1]));
    return copy.get();
}

// ===== CCSpawn =====

CCSpawn::~CCSpawn() {
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
    CCSpawn* pRet = new CCSpawn();
    if (!pRet->initWithTwoActions(pAction1, pAction2)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    CCSpawn* pRet = chainList<CCSpawn>(pAction1, args);
    va_end(args);
    return pRet;
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions) { return chainArray<CCSpawn>(arrayOfActions); }

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
    if (refuseNullPair("CCSpawn", pAction1, pAction2)) return false;
    const float d1 = pAction1->getDuration();
    const float d2 = pAction2->getDuration();
    initWithDuration(d1 > d2 ? d1 : d2);
    if (d1 > d2) {
        // The shorter action is followed by a delay up to the longer one: with d1 = 2 and d2 =
        // 0.5, pAction2 becomes a sequence of itself and a 1.5 s delay, so both children run 2 s.
        // Equal durations add nothing.
        pAction2 = CCSequence::createWithTwoActions(pAction2, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        pAction1 = CCSequence::createWithTwoActions(pAction1, CCDelayTime::create(d2 - d1));
    }
    hold(&m_pOne, pAction1);
    hold(&m_pTwo, pAction2);
    return true;
}

void CCSpawn::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pOne->startWithTarget(pTarget);
    m_pTwo->startWithTarget(pTarget);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float time) {
    // Both children get the same progress, which fits each one's timing because init gave them
    // equal durations.
    if (m_pOne) m_pOne->update(time);
    if (m_pTwo) m_pTwo->update(time);
}

// A padded child's reverse is a sequence with its delay first, since CCSequence::reverse swaps its
// children; a null reverse from either makes the result null.
CCActionInterval* CCSpawn::reverse() { return createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse()); }

CCObject* CCSpawn::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSpawn> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copied children already have equal durations, so this init adds no further delay.
    copy->initWithTwoActions(ccAutoreleasedCopy(m_pOne), ccAutoreleasedCopy(m_pTwo));
    return copy.get();
}

}  // namespace e2d
