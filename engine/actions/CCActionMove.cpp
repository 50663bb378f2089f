// Position actions: moves, jumps and Bezier curves, all stackable.
#include "actions/CCActionMove.h"

#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"

namespace e2d {

namespace {

// One coordinate of the cubic curve from 0 through the control points c1, c2 to end.
float bezierAt(float c1, float c2, float end, float t) {
    // Cubic Bernstein form with the start fixed at 0, so the (1-t)^3 term drops out: t=0 gives 0
    // and t=1 gives end. For c1=0, c2=0, end=8 at t=0.5 only the last term remains: 0.125*8 = 1.
    return 3 * t * (1 - t) * (1 - t) * c1 + 3 * t * t * (1 - t) * c2 + powf(t, 3) * end;
}

// Shifts each point by -origin, turning positions in the parent into offsets from the start; the
// brace order follows the struct's field order: end, then the two control points.
ccBezierConfig relativeTo(const ccBezierConfig& c, const CCPoint& origin) {
    return {c.endPosition - origin, c.controlPoint_1 - origin, c.controlPoint_2 - origin};
}

}  // namespace

// ===== CCPositionAction =====

void CCPositionAction::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // Both points start equal, so the first moveTargetBy sees no outside motion and adds nothing
    // to the start.
    if (!pTarget) return;
    m_previousPosition = m_startPosition = pTarget->getPosition();
}

// ===== CCMoveBy =====

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
    CCMoveBy* pRet = new CCMoveBy();
    // initWithDuration always answers true here, so its result is not checked.
    pRet->initWithDuration(duration, deltaPosition);
    return ccAutoreleased(pRet);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

// Same duration, negated delta: a move by (30, -10) reverses to a move by (-30, 10).
CCActionInterval* CCMoveBy::reverse() { return create(m_fDuration, -m_positionDelta); }

CCObject* CCMoveBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCMoveBy> copy(pZone);
    // The interval part is copied through the copy's zone first; the init below then sets this
    // move's duration and delta.
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy.get();
}

// ===== CCMoveTo =====

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* pRet = new CCMoveTo();
    pRet->initWithDuration(duration, position);
    return ccAutoreleased(pRet);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

void CCMoveTo::startWithTarget(CCNode* pTarget) {
    CCMoveBy::startWithTarget(pTarget);
    // Recomputed at every start, so a copy or repeat still ends on m_endPosition: start (10, 20)
    // and end (50, 20) give a delta of (40, 0).
    if (pTarget) m_positionDelta = m_endPosition - m_startPosition;
}

CCObject* CCMoveTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCMoveTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy gets the end position, not the delta, so it computes its own delta when it starts.
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy.get();
}

// ===== CCJumpBy =====

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpBy* pRet = new CCJumpBy();
    pRet->initWithDuration(duration, position, height, jumps);
    return ccAutoreleased(pRet);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

void CCJumpBy::update(float time) {
    if (!m_pTarget) return;
    // frac is the progress inside the current hop: with 2 jumps, time 0.25 gives 0.5 and time 0.5
    // gives 0.
    const float frac = fmodf(time * static_cast<float>(m_nJumps), 1.0f);
    // 4*frac*(1-frac) is 0 at a hop's ends and 1 at its middle, so the node rises by m_height at
    // mid-hop on top of the straight part; at time 1 frac is 0 and y is exactly m_delta.y.
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * time;
    const float x = m_delta.x * time;
    moveTargetBy(x, y);
}

CCActionInterval* CCJumpBy::reverse() { return create(m_fDuration, -m_delta, m_height, m_nJumps); }

CCObject* CCJumpBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCJumpBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy.get();
}

// ===== CCJumpTo =====

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpTo* pRet = new CCJumpTo();
    pRet->initWithDuration(duration, position, height, jumps);
    return ccAutoreleased(pRet);
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    // The base stores the position as the delta for now; startWithTarget replaces it with end -
    // start.
    CCJumpBy::initWithDuration(duration, position, height, jumps);
    m_endPosition = position;
    return true;
}

void CCJumpTo::startWithTarget(CCNode* pTarget) {
    CCJumpBy::startWithTarget(pTarget);
    // Example: start (20, 0) and end (100, 50) give a delta of (80, 50).
    if (pTarget) m_delta = m_endPosition - m_startPosition;
}

CCObject* CCJumpTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCJumpTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    return copy.get();
}

// ===== CCBezierBy =====

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c) {
    CCBezierBy* pRet = new CCBezierBy();
    pRet->initWithDuration(t, c);
    return ccAutoreleased(pRet);
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

void CCBezierBy::update(float time) {
    if (!m_pTarget) return;
    const ccBezierConfig& c = m_sConfig;
    // Each axis is evaluated separately as an offset from the start; moveTargetBy then adds any
    // outside motion.
    moveTargetBy(bezierAt(c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, time),
                 bezierAt(c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, time));
}

CCActionInterval* CCBezierBy::reverse() {
    const ccBezierConfig& c = m_sConfig;
    // Offsets are rebased on the end and the control points swapped, so the new curve runs the
    // same path backwards: end (100, 0), c1 (0, 50), c2 (100, 50) give end (-100, 0), c1 (0, 50),
    // c2 (-100, 50).
    ccBezierConfig r{-c.endPosition, c.controlPoint_2 - c.endPosition, c.controlPoint_1 - c.endPosition};
    return create(m_fDuration, r);
}

CCObject* CCBezierBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBezierBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sConfig);
    return copy.get();
}

// ===== CCBezierTo =====

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c) {
    CCBezierTo* pRet = new CCBezierTo();
    pRet->initWithDuration(t, c);
    return ccAutoreleased(pRet);
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sToConfig = c;
    return true;
}

void CCBezierTo::startWithTarget(CCNode* pTarget) {
    CCBezierBy::startWithTarget(pTarget);
    // Rebuilt from the absolute points at every start: from start (10, 10), an end at (110, 10)
    // becomes the offset (100, 0).
    if (pTarget) m_sConfig = relativeTo(m_sToConfig, m_startPosition);
}

CCObject* CCBezierTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBezierTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy gets the absolute curve, which its own start turns into offsets.
    copy->initWithDuration(m_fDuration, m_sToConfig);
    return copy.get();
}

}  // namespace e2d
