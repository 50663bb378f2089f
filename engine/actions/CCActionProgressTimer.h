// Actions on a CCProgressTimer's percentage: to a value from the current one, or
// between two given values.
#pragma once

#include "actions/CCActionInterval.h"

namespace e2d {

class CCProgressTimer;

// The shared part: runs the percentage from m_fFrom to m_fTo on a progress timer
// target (any other target is left alone).
class CCProgressAction : public CCActionInterval {
public:
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

    float getFromPercentage() const { return m_fFrom; }
    float getToPercentage() const { return m_fTo; }

protected:
    float m_fTo = 0;
    float m_fFrom = 0;
    CCProgressTimer* m_pTimer = nullptr;  // the target as a timer, set at start
};

class CCProgressTo : public CCProgressAction {
public:
    // Autoreleased; percent is the end value.
    static CCProgressTo* create(float duration, float fPercent);
    bool initWithDuration(float duration, float fPercent);

    // Starts from the timer's percentage, a full 100 taken as 0 so a repeated
    // fill starts empty again.
    void startWithTarget(CCNode* pTarget) override;
    // Null: the start is only known when it runs.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCProgressFromTo : public CCProgressAction {
public:
    // Autoreleased.
    static CCProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
    bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

    // From to back to from.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace e2d
