// Repeating actions: CCRepeat runs an action a number of times, CCRepeatForever
// until it is removed.
#pragma once

#include "actions/CCActionInterval.h"
#include "actions/ccActionStep.h"

namespace e2d {

class CCRepeat : public CCActionInterval {
public:
    CCRepeat() : m_uTimes(0), m_uTotal(0), m_fNextDt(0), m_bActionInstant(false), m_pInnerAction(nullptr) {}
    // Releases the inner action.
    ~CCRepeat() override;

    // Autoreleased; lasts the inner duration times the count. An instant action is
    // run exactly `times` times; a count of 0 is done at its first step. Null
    // (reported) for a null action.
    static CCRepeat* create(CCFiniteTimeAction* pAction, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* pAction, unsigned int times);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() override;
    // A repeat of the inner action's reverse with the same count.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }
    // Retains the new action, releases the old one; NULL is refused (logged) and the
    // held action kept.
    void setInnerAction(CCFiniteTimeAction* pAction);

protected:
    // Ends the current run of the inner action and starts the next.
    void finishRun();

    unsigned int m_uTimes;
    unsigned int m_uTotal;  // runs completed
    float m_fNextDt;        // progress at which the current run ends
    bool m_bActionInstant;
    CCFiniteTimeAction* m_pInnerAction;  // retained
};

class CCRepeatForever : public CCActionInterval {
public:
    CCRepeatForever() : m_pInnerAction(nullptr), m_innerKind(kCCDirectNone) {}
    // Releases the inner action.
    ~CCRepeatForever() override;

    // Autoreleased; its own duration is 0. Null (reported) for a null action.
    static CCRepeatForever* create(CCActionInterval* pAction);
    bool initWithAction(CCActionInterval* pAction);

    void startWithTarget(CCNode* pTarget) override;
    // Steps the inner action and restarts it when done, carrying the overshoot.
    // Inline: the frame loop calls it directly for a repeat of this very class.
    void step(float dt) override;
    // Never done.
    bool isDone() override;
    // Null when the inner action has no reverse.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    CCActionInterval* getInnerAction() { return m_pInnerAction; }
    // Retains the new action, releases the old one; NULL is refused (logged) and the
    // held action kept.
    void setInnerAction(CCActionInterval* pAction);

protected:
    // Starts the finished inner action again and steps it by the time it overran.
    void restartInner();

    CCActionInterval* m_pInnerAction;  // retained
    CCDirectKind m_innerKind;          // how it is stepped, classified when taken
};

inline void CCRepeatForever::step(float dt) {
    ccStepAction(m_innerKind, *m_pInnerAction, dt);
    // The step may have run code that replaced the inner action (and its kind).
    if (ccActionIsDone(m_innerKind, *m_pInnerAction)) restartInner();
}

}  // namespace e2d
