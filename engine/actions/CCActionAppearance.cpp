// Blink, fade and tint actions.
#include "actions/CCActionAppearance.h"

#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"
#include "nodes/CCRGBAProtocol.h"

namespace e2d {

namespace {

// A computed channel truncated towards zero and held within 0..255.
GLubyte clampedByte(float value) {
    // The negated comparison sends NaN and every non-positive value to 0, because any comparison
    // with NaN is false.
    if (!(value > 0)) return 0;  // NaN as well
    if (value >= 255) return 255;
    // The cast truncates towards zero: 127.9 becomes 127.
    return static_cast<GLubyte>(value);
}

// The target's colour interface, or null.
CCRGBAProtocol* ccRGBATarget(CCNode* pTarget) { return dynamic_cast<CCRGBAProtocol*>(pTarget); }

}  // namespace

// ===== CCBlink =====

CCBlink* CCBlink::create(float duration, unsigned int uBlinks) {
    CCBlink* pRet = new CCBlink();
    pRet->initWithDuration(duration, uBlinks);
    return ccAutoreleased(pRet);
}

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks) {
    CCActionInterval::initWithDuration(duration);
    m_nTimes = uBlinks;
    return true;
}

void CCBlink::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The visibility at start is what stop restores, so a blink stopped midway leaves the node as
    // it found it.
    if (pTarget) m_bOriginalState = pTarget->isVisible();
}

void CCBlink::stop() {
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

void CCBlink::update(float time) {
    // Once the action reports done, visibility is no longer changed here, and stop sets the saved
    // state.
    if (!m_pTarget || isDone()) return;
    // Each blink takes 1/m_nTimes of the progress, with the node hidden in the first half of its
    // slice and shown in the second. With 4 blinks the slice is 0.25: time 0.3 gives m = 0.05,
    // below 0.125, so the node is hidden; time 0.4 gives 0.15, so it is shown. With 0 blinks the
    // slice is infinite, fmodf returns the time itself, and the node stays hidden.
    const float slice = 1.0f / static_cast<float>(m_nTimes);
    const float m = fmodf(time, slice);
    m_pTarget->setVisible(m > slice / 2);
}

// A blink run backwards looks the same, so the reverse is a new blink with the same duration and
// count.
CCActionInterval* CCBlink::reverse() { return create(m_fDuration, m_nTimes); }

CCObject* CCBlink::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCBlink> copy(pZone);
    // The base copy receives the helper's zone, so it fills the object the helper holds rather
    // than a new one. The class's own fields are set after it.
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy.get();
}

// ===== CCFadeIn, CCFadeOut =====

CCFadeIn* CCFadeIn::create(float d) {
    CCFadeIn* pRet = new CCFadeIn();
    pRet->initWithDuration(d);
    return ccAutoreleased(pRet);
}

void CCFadeIn::update(float time) {
    // Opacity is 255 × progress: time 0.5 gives 127.5, stored as 127. A target without the colour
    // interface is left untouched.
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(m_pTarget)) pRGBA->setOpacity(clampedByte(255 * time));
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCObject* CCFadeIn::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeIn> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

CCFadeOut* CCFadeOut::create(float d) {
    CCFadeOut* pRet = new CCFadeOut();
    pRet->initWithDuration(d);
    return ccAutoreleased(pRet);
}

void CCFadeOut::update(float time) {
    // The mirror of the fade-in: time 0.25 gives 255 × 0.75 = 191.25, stored as 191.
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(m_pTarget)) pRGBA->setOpacity(clampedByte(255 * (1 - time)));
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCObject* CCFadeOut::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeOut> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

// ===== CCFadeTo =====

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
    CCFadeTo* pRet = new CCFadeTo();
    pRet->initWithDuration(duration, opacity);
    return ccAutoreleased(pRet);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The starting opacity is read at each start, not at creation, so the same action fades from
    // wherever the node stands on every run.
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(pTarget)) m_fromOpacity = pRGBA->getOpacity();
}

void CCFadeTo::update(float time) {
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(m_pTarget)) {
        // The difference may be negative. Fading from 200 to 50 at time 0.5 gives 200 + (-150 ×
        // 0.5) = 125.
        pRGBA->setOpacity(clampedByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
    }
}

CCObject* CCFadeTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy.get();
}

// ===== CCTintTo =====

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCTintTo* pRet = new CCTintTo();
    pRet->initWithDuration(duration, red, green, blue);
    return ccAutoreleased(pRet);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

void CCTintTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // As with the fade, the start colour is taken per run, so the tint always ends on m_to
    // whatever colour the node had.
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(pTarget)) m_from = pRGBA->getColor();
}

void CCTintTo::update(float time) {
    CCRGBAProtocol* pRGBA = ccRGBATarget(m_pTarget);
    if (!pRGBA) return;
    // Each channel is interpolated and clamped on its own, so a channel with from equal to to
    // stays fixed.
    pRGBA->setColor(ccc3(clampedByte(m_from.r + (m_to.r - m_from.r) * time), clampedByte(m_from.g + (m_to.g - m_from.g) * time),
                         clampedByte(m_from.b + (m_to.b - m_from.b) * time)));
}

CCObject* CCTintTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTintTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy.get();
}

// ===== CCTintBy =====

CCTintBy* CCTintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCTintBy* pRet = new CCTintBy();
    pRet->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return ccAutoreleased(pRet);
}

bool CCTintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

void CCTintBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* pRGBA = ccRGBATarget(pTarget)) {
        const ccColor3B& color = pRGBA->getColor();
        m_fromR = color.r;
        m_fromG = color.g;
        m_fromB = color.b;
    }
}

void CCTintBy::update(float time) {
    CCRGBAProtocol* pRGBA = ccRGBATarget(m_pTarget);
    if (!pRGBA) return;
    // The deltas are signed shorts, so a sum can leave 0..255 and is clamped. A red of 200 with a
    // delta of 100 at time 1 gives 300, held at 255.
    pRGBA->setColor(ccc3(clampedByte(m_fromR + m_deltaR * time), clampedByte(m_fromG + m_deltaG * time),
                         clampedByte(m_fromB + m_deltaB * time)));
}

CCActionInterval* CCTintBy::reverse() {
    // The reverse negates each delta and adds it to the colour the node has when the reverse
    // starts. After the clamp above, 255 - 100 gives 155 rather than the original 200.
    return create(m_fDuration, static_cast<GLshort>(-m_deltaR), static_cast<GLshort>(-m_deltaG),
                  static_cast<GLshort>(-m_deltaB));
}

CCObject* CCTintBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTintBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The copy carries the same duration and deltas; its start colour is captured again when it
    // starts.
    copy->initWithDuration(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
    return copy.get();
}

}  // namespace e2d
