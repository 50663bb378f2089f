// CCSpeed: runs an interval action with its frame times multiplied by a factor.
#pragma once

#include "actions/CCAction.h"

namespace e2d {

class CCActionInterval;

class CCSpeed : public CCAction {
public:
    CCSpeed() : m_fSpeed(0), m_pInnerAction(nullptr) {}
    // Releases the inner action.
    ~CCSpeed() override;

    // Autoreleased; null (reported) for a null action.
    static CCSpeed* create(CCActionInterval* pAction, float fSpeed);
    bool initWithAction(CCActionInterval* pAction, float fSpeed);

    float getSpeed() const { return m_fSpeed; }
    void setSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    CCActionInterval* getInnerAction() { return m_pInnerAction; }
    // Retains the new action, releases the old one; NULL is refused (logged) and the
    // held action kept.
    void setInnerAction(CCActionInterval* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    // The inner action's step of dt times the speed.
    void step(float dt) override;
    bool isDone() override;
    // A CCSpeed of the inner reverse at the same speed; null when it has none.
    virtual CCSpeed* reverse();

protected:
    float m_fSpeed;
    CCActionInterval* m_pInnerAction;  // retained
};

}  // namespace e2d
