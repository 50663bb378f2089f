// CCActionTween: animates a named float property of a target that takes the
// values through CCActionTweenDelegate.
#pragma once

#include <string>

#include "actions/CCActionInterval.h"

namespace e2d {

// A node whose properties tweens can drive by name.
class CCActionTweenDelegate {
public:
    virtual ~CCActionTweenDelegate() {}
    // The property named key takes value.
    virtual void updateTweenAction(float value, const char* key) = 0;
};

class CCActionTween : public CCActionInterval {
public:
    // Autoreleased; the key is copied (a null key is taken as empty).
    static CCActionTween* create(float aDuration, const char* key, float from, float to);
    bool initWithDuration(float aDuration, const char* key, float from, float to);

    // A target that is not a CCActionTweenDelegate is left alone.
    void startWithTarget(CCNode* pTarget) override;
    // Hands to - delta * (1 - t), so t = 1 gives exactly to.
    void update(float dt) override;
    // The same key from to back to from.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    const std::string& getKey() const { return m_strKey; }
    float getFrom() const { return m_fFrom; }
    float getTo() const { return m_fTo; }

protected:
    std::string m_strKey;
    float m_fFrom = 0;
    float m_fTo = 0;
    float m_fDelta = 0;
    CCActionTweenDelegate* m_pDelegate = nullptr;  // the target's view, set at start
};

}  // namespace e2d
