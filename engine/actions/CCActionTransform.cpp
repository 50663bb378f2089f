// Rotation, skew and scale actions.
#include "actions/CCActionTransform.h"

#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"

namespace e2d {

namespace {

// The value reduced with fmodf by the period, keeping its sign.
float reduceAngle(float value, float period) { return value > 0 ? fmodf(value, period) : fmodf(value, -period); }

// The way from start to end, wrapped once into -180..180.
float wrappedDelta(float start, float end) {
    // Wraps only once: start 350, end 10 gives -340, then 20; start 0, end 720 gives 360, which
    // stays outside the range.
    float delta = end - start;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}

}  // namespace

// ===== CCRotateTo =====

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngle) {
    CCRotateTo* pRet = new CCRotateTo();
    // The one angle is used for both axes.
    pRet->initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
    return ccAutoreleased(pRet);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngle) {
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

// Each axis keeps its own destination; nothing is reduced until the start.
bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    CCActionInterval::initWithDuration(fDuration);
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    return true;
}

void CCRotateTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    // Reduced into (-360, 360) keeping the sign, so 725 becomes 5 and -370 becomes -10; the
    // destination itself is not reduced.
    m_fStartAngleX = reduceAngle(pTarget->getRotationX(), 360);
    // The shortest way round: from 5 to 0 is -5, from 10 to 350 is -20.
    m_fDiffAngleX = wrappedDelta(m_fStartAngleX, m_fDstAngleX);
    m_fStartAngleY = reduceAngle(pTarget->getRotationY(), 360);
    m_fDiffAngleY = wrappedDelta(m_fStartAngleY, m_fDstAngleY);
}

CCObject* CCRotateTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCRotateTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy.get();
}

// ===== CCRotateBy =====

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngle) {
    return create(fDuration, fDeltaAngle, fDeltaAngle);
}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    CCRotateBy* pRet = new CCRotateBy();
    pRet->initWithDuration(fDuration, fDeltaAngleX, fDeltaAngleY);
    return ccAutoreleased(pRet);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    CCActionInterval::initWithDuration(fDuration);
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    return true;
}

void CCRotateBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    // Kept unreduced: unlike CCRotateTo, no angle wrapping is applied here.
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

// Negates both axes: (90, 45) reverses to (-90, -45).
CCActionInterval* CCRotateBy::reverse() { return create(m_fDuration, -m_fAngleX, -m_fAngleY); }

CCObject* CCRotateBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCRotateBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy.get();
}

// ===== CCSkewTo =====

CCSkewTo* CCSkewTo::create(float t, float sx, float sy) {
    CCSkewTo* pRet = new CCSkewTo();
    pRet->initWithDuration(t, sx, sy);
    return ccAutoreleased(pRet);
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy) {
    CCActionInterval::initWithDuration(t);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

void CCSkewTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    // X is reduced by 180 and Y by 360 before the wrapped delta: a skew X of 200 starts at 20.
    m_fStartSkewX = reduceAngle(pTarget->getSkewX(), 180);
    // From 20 to 250 the raw 230 wraps to -130.
    m_fDeltaX = wrappedDelta(m_fStartSkewX, m_fEndSkewX);
    m_fStartSkewY = reduceAngle(pTarget->getSkewY(), 360);
    m_fDeltaY = wrappedDelta(m_fStartSkewY, m_fEndSkewY);
}

void CCSkewTo::update(float time) {
    if (!m_pTarget) return;
    // Linear from the start by the delta; CCSkewBy uses this update with its own delta.
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * time);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * time);
}

CCObject* CCSkewTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSkewTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy.get();
}

// ===== CCSkewBy =====

CCSkewBy* CCSkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    CCSkewBy* pRet = new CCSkewBy();
    pRet->initWithDuration(t, deltaSkewX, deltaSkewY);
    return ccAutoreleased(pRet);
}

bool CCSkewBy::initWithDuration(float t, float sx, float sy) {
    // The base stores sx and sy as end skews for now; startWithTarget recomputes them, while
    // m_fSkewX and m_fSkewY keep the delta.
    CCSkewTo::initWithDuration(t, sx, sy);
    m_fSkewX = sx;
    m_fSkewY = sy;
    return true;
}

void CCSkewBy::startWithTarget(CCNode* pTarget) {
    CCSkewTo::startWithTarget(pTarget);
    // The base's wrapped delta is replaced by the raw one, so a skew by 300 is not cut back to
    // -60; the end follows as start + delta, 30 + 20 = 50 for example.
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

// Negated deltas: (10, -5) reverses to (-10, 5).
CCActionInterval* CCSkewBy::reverse() { return create(m_fDuration, -m_fSkewX, -m_fSkewY); }

CCObject* CCSkewBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSkewBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy gets the deltas, not the end skews.
    copy->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
    return copy.get();
}

// ===== CCScaleTo =====

CCScaleTo* CCScaleTo::create(float duration, float s) { return create(duration, s, s); }

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
    CCScaleTo* pRet = new CCScaleTo();
    pRet->initWithDuration(duration, sx, sy);
    return ccAutoreleased(pRet);
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    // Example: scale 2 to 0.5 gives a delta of -1.5.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
    if (!m_pTarget) return;
    // Linear on each axis; CCScaleBy reuses this update with its own delta.
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
}

CCObject* CCScaleTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCScaleTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy.get();
}

// ===== CCScaleBy =====

CCScaleBy* CCScaleBy::create(float duration, float s) { return create(duration, s, s); }

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy) {
    CCScaleBy* pRet = new CCScaleBy();
    pRet->initWithDuration(duration, sx, sy);
    return ccAutoreleased(pRet);
}

void CCScaleBy::startWithTarget(CCNode* pTarget) {
    CCScaleTo::startWithTarget(pTarget);
    // Here the end fields hold factors: start 2 with factor 3 gives a delta of 2*3 - 2 = 4, ending
    // at 6.
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

// Reciprocal factors undo the scale: 3 reverses to 1/3, which takes 6 back to 2.
CCActionInterval* CCScaleBy::reverse() { return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY); }

CCObject* CCScaleBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCScaleBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy gets the factors, not the end scales.
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy.get();
}

}  // namespace e2d
