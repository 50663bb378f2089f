// The easing actions: the wrapper, the curves and their reverse pairings.
#include "actions/CCActionEase.h"

#include <cmath>

#include "actions/ccActionCopy.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Constants for the sine, elastic and back curves; kInOutOvershoot is 1.70158 × 1.525, about
// 2.595, and is used only by CCEaseBackInOut.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kOvershoot = 1.70158f;
constexpr float kInOutOvershoot = kOvershoot * 1.525f;

// A new ease of class T around the action, autoreleased; null when init refuses.
template <class T, class... Args>
T* createEase(CCActionInterval* pAction, Args... args) {
    // Deleted directly when init refuses, as it was never autoreleased; autoreleased otherwise.
    T* pRet = new T();
    if (!pRet->initWithAction(pAction, args...)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

// A copy of an ease subclass: the same class around a copy of the inner action,
// with the default tag.
template <class T, class... Args>
CCObject* copyEase(CCZone* pZone, CCActionInterval* pInner, Args... args) {
    // Unlike CCActionEase::copyWithZone, this skips CCActionInterval::copyWithZone, so no base
    // state such as the tag reaches the copy.
    CCActionCopy<T> copy(pZone);
    copy->initWithAction(ccAutoreleasedCopy(pInner), args...);
    return copy.get();
}

// The ease of class T around the inner action's reverse; null when it has none.
template <class T, class... Args>
CCActionInterval* reverseEase(CCActionInterval* pInner, Args... args) {
    // A null inner reverse returns null without creating an ease.
    CCActionInterval* pReverse = pInner->reverse();
    return pReverse ? createEase<T>(pReverse, args...) : nullptr;
}

float elasticIn(float t, float period) {
    // The endpoints are returned exactly. With period 0.3 and t = 0.5, s = 0.075, u = -0.5, and
    // the sine argument reduces to -π/6, so the result is 2^-5 × -0.5 = -0.015625, just below 0.
    if (t == 0 || t == 1) return t;
    const float s = period / 4;
    const float u = t - 1;
    return sinf((u - s) * -kPi * 2 / period) * powf(2, 10 * u);
}

float elasticOut(float t, float period) {
    // With period 0.3 and t = 0.5 the sine argument reduces to 5π/6, giving 0.5, so the result is
    // 2^-5 × 0.5 + 1 = 1.015625, just above 1.
    if (t == 0 || t == 1) return t;
    const float s = period / 4;
    return powf(2, -10 * t) * sinf((t - s) * kPi * 2 / period) + 1;
}

}  // namespace

// ===== CCActionEase =====

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

CCActionEase* CCActionEase::create(CCActionInterval* pAction) { return createEase<CCActionEase>(pAction); }

bool CCActionEase::initWithAction(CCActionInterval* pAction) {
    if (!pAction) {
        CCLog("CCActionEase: null action");
        return false;
    }
    // The ease lasts exactly as long as the inner action did at the moment it is taken.
    CCActionInterval::initWithDuration(pAction->getDuration());
    // Re-initialising with the action already held skips the retain, release and reclassification,
    // leaving its count unchanged.
    if (pAction != m_pInner) {
        pAction->retain();
        CC_SAFE_RELEASE(m_pInner);
        m_pInner = pAction;
        // The kind is stored with the pointer so updateInner does not classify the action on each
        // frame.
        m_innerKind = ccDirectUpdateKind(*pAction);
    }
    return true;
}

void CCActionEase::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pInner->startWithTarget(pTarget);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

// Linear: the inner action gets the same progress.
void CCActionEase::update(float time) { updateInner(time); }

CCActionInterval* CCActionEase::reverse() { return reverseEase<CCActionEase>(m_pInner); }

CCObject* CCActionEase::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCActionEase> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithAction(ccAutoreleasedCopy(m_pInner));
    return copy.get();
}

// ===== power eases =====

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* pAction, float fRate) {
    return createEase<CCEaseRateAction>(pAction, fRate);
}

bool CCEaseRateAction::initWithAction(CCActionInterval* pAction, float fRate) {
    if (!CCActionEase::initWithAction(pAction)) return false;
    // The rate is stored only once the base init has accepted the action.
    m_fRate = fRate;
    return true;
}

// Rate 2 reverses to rate 0.5.
CCActionInterval* CCEaseRateAction::reverse() { return reverseEase<CCEaseRateAction>(m_pInner, 1 / m_fRate); }

CCObject* CCEaseRateAction::copyWithZone(CCZone* pZone) { return copyEase<CCEaseRateAction>(pZone, m_pInner, m_fRate); }

CCEaseIn* CCEaseIn::create(CCActionInterval* pAction, float fRate) { return createEase<CCEaseIn>(pAction, fRate); }

// Rate 2 at t = 0.5 gives 0.25; rates above 1 start slow.
void CCEaseIn::update(float time) { updateInner(powf(time, m_fRate)); }

// The reverse keeps the In form at the inverted rate, e.g. 3 becomes 1/3.
CCActionInterval* CCEaseIn::reverse() { return reverseEase<CCEaseIn>(m_pInner, 1 / m_fRate); }

CCObject* CCEaseIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseIn>(pZone, m_pInner, m_fRate); }

CCEaseOut* CCEaseOut::create(CCActionInterval* pAction, float fRate) { return createEase<CCEaseOut>(pAction, fRate); }

// Rate 2 at t = 0.25 gives 0.5; rates above 1 start fast.
void CCEaseOut::update(float time) { updateInner(powf(time, 1 / m_fRate)); }

CCActionInterval* CCEaseOut::reverse() { return reverseEase<CCEaseOut>(m_pInner, 1 / m_fRate); }

CCObject* CCEaseOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseOut>(pZone, m_pInner, m_fRate); }

CCEaseInOut* CCEaseInOut::create(CCActionInterval* pAction, float fRate) {
    return createEase<CCEaseInOut>(pAction, fRate);
}

// Time is doubled to pick a half: rate 2 at t = 0.25 gives 0.5 × 0.5² = 0.125, t = 0.75 gives 1 -
// 0.5 × 0.5² = 0.875, and t = 0.5 falls in the second branch, giving 0.5.
void CCEaseInOut::update(float time) {
    time *= 2;
    if (time < 1) {
        updateInner(0.5f * powf(time, m_fRate));
    } else {
        updateInner(1.0f - 0.5f * powf(2 - time, m_fRate));
    }
}

// The curve is symmetric, so the reverse keeps the rate, unlike the In and Out forms.
CCActionInterval* CCEaseInOut::reverse() { return reverseEase<CCEaseInOut>(m_pInner, m_fRate); }

CCObject* CCEaseInOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseInOut>(pZone, m_pInner, m_fRate); }

// ===== exponential eases =====

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* pAction) {
    return createEase<CCEaseExponentialIn>(pAction);
}

// At t = 1 the inner action gets 2^0 - 0.001 = 0.999; t = 0 is special-cased because the formula
// gives 2^-10 - 0.001 there, slightly below 0.
void CCEaseExponentialIn::update(float time) { updateInner(time == 0 ? 0 : powf(2, 10 * (time - 1)) - 0.001f); }

CCActionInterval* CCEaseExponentialIn::reverse() { return reverseEase<CCEaseExponentialOut>(m_pInner); }

CCObject* CCEaseExponentialIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseExponentialIn>(pZone, m_pInner); }

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* pAction) {
    return createEase<CCEaseExponentialOut>(pAction);
}

// t = 1 is special-cased to 1, as the formula gives 1 - 2^-10 there; t = 0 gives 0 by itself.
void CCEaseExponentialOut::update(float time) { updateInner(time == 1 ? 1 : -powf(2, -10 * time) + 1); }

CCActionInterval* CCEaseExponentialOut::reverse() { return reverseEase<CCEaseExponentialIn>(m_pInner); }

CCObject* CCEaseExponentialOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseExponentialOut>(pZone, m_pInner); }

CCEaseExponentialInOut* CCEaseExponentialInOut::create(CCActionInterval* pAction) {
    return createEase<CCEaseExponentialInOut>(pAction);
}

void CCEaseExponentialInOut::update(float time) {
    time *= 2;
    if (time < 1) {
        updateInner(0.5f * powf(2, 10 * (time - 1)));
    } else {
        updateInner(0.5f * (-powf(2, -10 * (time - 1)) + 2));
    }
}

CCActionInterval* CCEaseExponentialInOut::reverse() { return reverseEase<CCEaseExponentialInOut>(m_pInner); }

CCObject* CCEaseExponentialInOut::copyWithZone(CCZone* pZone) {
    return copyEase<CCEaseExponentialInOut>(pZone, m_pInner);
}

// ===== sine eases =====

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* pAction) { return createEase<CCEaseSineIn>(pAction); }

// t = 0.5 gives 1 - cos(π/4), about 0.293.
void CCEaseSineIn::update(float time) { updateInner(-1 * cosf(time * kHalfPi) + 1); }

CCActionInterval* CCEaseSineIn::reverse() { return reverseEase<CCEaseSineOut>(m_pInner); }

CCObject* CCEaseSineIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseSineIn>(pZone, m_pInner); }

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* pAction) { return createEase<CCEaseSineOut>(pAction); }

// t = 0.5 gives sin(π/4), about 0.707.
void CCEaseSineOut::update(float time) { updateInner(sinf(time * kHalfPi)); }

CCActionInterval* CCEaseSineOut::reverse() { return reverseEase<CCEaseSineIn>(m_pInner); }

CCObject* CCEaseSineOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseSineOut>(pZone, m_pInner); }

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* pAction) { return createEase<CCEaseSineInOut>(pAction); }

// t = 0.25 gives (1 - cos(π/4)) / 2, about 0.146; t = 0.5 gives 0.5.
void CCEaseSineInOut::update(float time) { updateInner(-0.5f * (cosf(kPi * time) - 1)); }

CCActionInterval* CCEaseSineInOut::reverse() { return reverseEase<CCEaseSineInOut>(m_pInner); }

CCObject* CCEaseSineInOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseSineInOut>(pZone, m_pInner); }

// ===== elastic eases =====

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction, float fPeriod) {
    return createEase<CCEaseElastic>(pAction, fPeriod);
}

bool CCEaseElastic::initWithAction(CCActionInterval* pAction, float fPeriod) {
    if (!CCActionEase::initWithAction(pAction)) return false;
    m_fPeriod = fPeriod;
    return true;
}

// Reversing the plain elastic ease gives null, so reversing a sequence or spawn holding it also
// gives null.
CCActionInterval* CCEaseElastic::reverse() { return nullptr; }

CCObject* CCEaseElastic::copyWithZone(CCZone* pZone) { return copyEase<CCEaseElastic>(pZone, m_pInner, m_fPeriod); }

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* pAction, float fPeriod) {
    return createEase<CCEaseElasticIn>(pAction, fPeriod);
}

void CCEaseElasticIn::update(float time) { updateInner(elasticIn(time, m_fPeriod)); }

// In and Out reverse into each other with the same period.
CCActionInterval* CCEaseElasticIn::reverse() { return reverseEase<CCEaseElasticOut>(m_pInner, m_fPeriod); }

CCObject* CCEaseElasticIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseElasticIn>(pZone, m_pInner, m_fPeriod); }

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* pAction, float fPeriod) {
    return createEase<CCEaseElasticOut>(pAction, fPeriod);
}

void CCEaseElasticOut::update(float time) { updateInner(elasticOut(time, m_fPeriod)); }

CCActionInterval* CCEaseElasticOut::reverse() { return reverseEase<CCEaseElasticIn>(m_pInner, m_fPeriod); }

CCObject* CCEaseElasticOut::copyWithZone(CCZone* pZone) {
    return copyEase<CCEaseElasticOut>(pZone, m_pInner, m_fPeriod);
}

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* pAction, float fPeriod) {
    return createEase<CCEaseElasticInOut>(pAction, fPeriod);
}

void CCEaseElasticInOut::update(float time) {
    float newT = time;
    if (time != 0 && time != 1) {
        // The replacement is stored, so later updates, copies and reverses carry 0.45 rather than
        // 0.
        if (m_fPeriod == 0) m_fPeriod = 0.3f * 1.5f;
        const float s = m_fPeriod / 4;
        const float u = time * 2 - 1;
        if (u < 0) {
            // With period 0.3, t = 0.25 gives u = -0.5 and -0.5 × 2^-5 × 0.5 = -0.0078125; t =
            // 0.75 gives 2^-5 × 0.5 × 0.5 + 1 = 1.0078125.
            newT = -0.5f * powf(2, 10 * u) * sinf((u - s) * kPi * 2 / m_fPeriod);
        } else {
            newT = powf(2, -10 * u) * sinf((u - s) * kPi * 2 / m_fPeriod) * 0.5f + 1;
        }
    }
    updateInner(newT);
}

CCActionInterval* CCEaseElasticInOut::reverse() { return reverseEase<CCEaseElasticInOut>(m_pInner, m_fPeriod); }

CCObject* CCEaseElasticInOut::copyWithZone(CCZone* pZone) {
    return copyEase<CCEaseElasticInOut>(pZone, m_pInner, m_fPeriod);
}

// ===== bounce eases =====

CCEaseBounce* CCEaseBounce::create(CCActionInterval* pAction) { return createEase<CCEaseBounce>(pAction); }

// 7.5625 is 2.75², so the first parabola reaches 1 at time 1/2.75; each later piece is centred in
// its interval with minima 0.75, 0.9375 and 0.984375. t = 0.5 lands in the second piece: (0.5 -
// 1.5/2.75)² × 7.5625 + 0.75 = 0.765625.
float CCEaseBounce::bounceTime(float time) {
    // Thresholds in double precision, offsets in single.
    if (time < 1 / 2.75) return 7.5625f * time * time;
    if (time < 2 / 2.75) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < 2.5 / 2.75) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

// The base bounce ease is linear, so its reverse is a plain CCEaseBounce around the inner reverse.
CCActionInterval* CCEaseBounce::reverse() { return reverseEase<CCEaseBounce>(m_pInner); }

CCObject* CCEaseBounce::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBounce>(pZone, m_pInner); }

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* pAction) { return createEase<CCEaseBounceIn>(pAction); }

// Bounce out mirrored in time and value: t = 0.5 gives 1 - 0.765625 = 0.234375.
void CCEaseBounceIn::update(float time) { updateInner(1 - bounceTime(1 - time)); }

CCActionInterval* CCEaseBounceIn::reverse() { return reverseEase<CCEaseBounceOut>(m_pInner); }

CCObject* CCEaseBounceIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBounceIn>(pZone, m_pInner); }

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* pAction) { return createEase<CCEaseBounceOut>(pAction); }

void CCEaseBounceOut::update(float time) { updateInner(bounceTime(time)); }

CCActionInterval* CCEaseBounceOut::reverse() { return reverseEase<CCEaseBounceIn>(m_pInner); }

CCObject* CCEaseBounceOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBounceOut>(pZone, m_pInner); }

CCEaseBounceInOut* CCEaseBounceInOut::create(CCActionInterval* pAction) {
    return createEase<CCEaseBounceInOut>(pAction);
}

void CCEaseBounceInOut::update(float time) {
    if (time < 0.5f) {
        // The first half is bounce in squeezed into half the time and scaled by half, e.g. t =
        // 0.25 gives (1 - bounceTime(0.5)) × 0.5 = 0.1171875; the second half is bounce out lifted
        // by 0.5.
        updateInner((1 - bounceTime(1 - time * 2)) * 0.5f);
    } else {
        updateInner(bounceTime(time * 2 - 1) * 0.5f + 0.5f);
    }
}

CCActionInterval* CCEaseBounceInOut::reverse() { return reverseEase<CCEaseBounceInOut>(m_pInner); }

CCObject* CCEaseBounceInOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBounceInOut>(pZone, m_pInner); }

// ===== back eases =====

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* pAction) { return createEase<CCEaseBackIn>(pAction); }

// t = 0.5 gives 0.25 × (2.70158 × 0.5 - 1.70158), about -0.088, below 0; t = 1 gives exactly 1.
void CCEaseBackIn::update(float time) { updateInner(time * time * ((kOvershoot + 1) * time - kOvershoot)); }

CCActionInterval* CCEaseBackIn::reverse() { return reverseEase<CCEaseBackOut>(m_pInner); }

CCObject* CCEaseBackIn::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBackIn>(pZone, m_pInner); }

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* pAction) { return createEase<CCEaseBackOut>(pAction); }

void CCEaseBackOut::update(float time) {
    // Shifting by -1 mirrors the back in curve: t = 0.5 gives about 1.088, above 1, and t = 1
    // gives 1.
    time = time - 1;
    updateInner(time * time * ((kOvershoot + 1) * time + kOvershoot) + 1);
}

CCActionInterval* CCEaseBackOut::reverse() { return reverseEase<CCEaseBackIn>(m_pInner); }

CCObject* CCEaseBackOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBackOut>(pZone, m_pInner); }

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* pAction) { return createEase<CCEaseBackInOut>(pAction); }

void CCEaseBackInOut::update(float time) {
    // The larger constant with doubled time; t = 0 gives 0 and t = 1 (time 2, shifted to 0) gives
    // 1.
    time = time * 2;
    if (time < 1) {
        updateInner((time * time * ((kInOutOvershoot + 1) * time - kInOutOvershoot)) / 2);
    } else {
        time = time - 2;
        updateInner((time * time * ((kInOutOvershoot + 1) * time + kInOutOvershoot)) / 2 + 1);
    }
}

// The curve is symmetric, so it reverses to its own class.
CCActionInterval* CCEaseBackInOut::reverse() { return reverseEase<CCEaseBackInOut>(m_pInner); }

CCObject* CCEaseBackInOut::copyWithZone(CCZone* pZone) { return copyEase<CCEaseBackInOut>(pZone, m_pInner); }

}  // namespace e2d
