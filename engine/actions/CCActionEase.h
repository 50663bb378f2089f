// Easing actions: each wraps an interval action and hands it a reshaped progress
// f(t) (power, exponential, sine, elastic, bounce and back curves, in In, Out and
// InOut forms). The back and elastic curves overshoot below 0 and above 1.
#pragma once

#include "actions/CCActionInterval.h"
#include "actions/ccActionUpdate.h"

namespace e2d {

// The linear ease: the inner action's own pace.
class CCActionEase : public CCActionInterval {
public:
    CCActionEase() : m_pInner(nullptr), m_innerKind(kCCDirectNone) {}
    // Releases the inner action.
    ~CCActionEase() override;

    // Autoreleased; null (reported) for a null action.
    static CCActionEase* create(CCActionInterval* pAction);
    // Lasts as long as the inner action, which is retained.
    bool initWithAction(CCActionInterval* pAction);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    // The plain ease's copy keeps the tag; its subclasses' copies do not.
    CCObject* copyWithZone(CCZone* pZone) override;
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

protected:
    // The inner action's update(t), direct for the engine's own moves and turns.
    void updateInner(float t) { ccUpdateAction(m_innerKind, *m_pInner, t); }

    CCActionInterval* m_pInner;  // retained
    CCDirectKind m_innerKind;    // how it is updated, classified when taken
};

// The base of the power eases; linear itself.
class CCEaseRateAction : public CCActionEase {
public:
    CCEaseRateAction() : m_fRate(0) {}
    // Autoreleased; null (reported) for a null action.
    static CCEaseRateAction* create(CCActionInterval* pAction, float fRate);
    bool initWithAction(CCActionInterval* pAction, float fRate);

    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }
    // The inner reverse at rate 1 / rate.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fRate;
};

// f(t) = t^rate.
class CCEaseIn : public CCEaseRateAction {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseIn* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = t^(1/rate).
class CCEaseOut : public CCEaseRateAction {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseOut* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = t^rate mirrored about the middle.
class CCEaseInOut : public CCEaseRateAction {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseInOut* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = 2^(10(t - 1)) - 0.001, 0 at t = 0.
class CCEaseExponentialIn : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseExponentialIn* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = 1 - 2^(-10t), 1 at t = 1.
class CCEaseExponentialOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseExponentialOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = the exponential in, then out.
class CCEaseExponentialInOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseExponentialInOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = 1 - cos(t pi/2).
class CCEaseSineIn : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseSineIn* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = sin(t pi/2).
class CCEaseSineOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseSineOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// f(t) = (1 - cos(pi t)) / 2.
class CCEaseSineInOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseSineInOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// The base of the elastic eases (period 0.3 by the scripts' default); linear
// itself, and without a reverse.
class CCEaseElastic : public CCActionEase {
public:
    CCEaseElastic() : m_fPeriod(0.3f) {}
    // Autoreleased; null (reported) for a null action.
    static CCEaseElastic* create(CCActionInterval* pAction, float fPeriod = 0.3f);
    bool initWithAction(CCActionInterval* pAction, float fPeriod = 0.3f);

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }
    // Null.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fPeriod;
};

// Oscillates in, growing.
class CCEaseElasticIn : public CCEaseElastic {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseElasticIn* create(CCActionInterval* pAction, float fPeriod = 0.3f);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Oscillates out, settling.
class CCEaseElasticOut : public CCEaseElastic {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseElasticOut* create(CCActionInterval* pAction, float fPeriod = 0.3f);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Both; a period of 0 becomes 0.45 at the first update inside 0 < t < 1.
class CCEaseElasticInOut : public CCEaseElastic {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseElasticInOut* create(CCActionInterval* pAction, float fPeriod = 0.3f);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// The base of the bounce eases; linear itself.
class CCEaseBounce : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBounce* create(CCActionInterval* pAction);
    // The bounce curve on 0..1: four parabolas, ending at 1.
    static float bounceTime(float time);

    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Bounces in.
class CCEaseBounceIn : public CCEaseBounce {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBounceIn* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Bounces out.
class CCEaseBounceOut : public CCEaseBounce {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBounceOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Both.
class CCEaseBounceInOut : public CCEaseBounce {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBounceInOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Back: pulls back below 0 first.
class CCEaseBackIn : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBackIn* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Back: overshoots past 1 at the end.
class CCEaseBackOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBackOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Back: both.
class CCEaseBackInOut : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCEaseBackInOut* create(CCActionInterval* pAction);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace e2d
