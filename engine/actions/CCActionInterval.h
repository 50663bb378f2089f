// Interval actions: CCActionInterval turns frame times into progress 0..1; beside it
// the small timing actions (a wait, an action played backwards, an action run on
// another node) and ExtraAction, the empty partner of a lone action in a sequence.
#pragma once

#include <cfloat>

#include "actions/CCAction.h"

namespace e2d {

class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

    // Autoreleased; does nothing while it runs.
    static CCActionInterval* create(float d);
    // A duration of 0 becomes FLT_EPSILON and NaN is taken as 0; a negative one stays.
    bool initWithDuration(float d);

    // Seconds run since the first step.
    float getElapsed() const { return m_elapsed; }
    // Nothing here; the grid actions have their own.
    virtual void setAmplitudeRate(float) {}
    virtual float getAmplitudeRate() { return 0; }

    bool isDone() override { return m_elapsed >= m_fDuration; }
    void startWithTarget(CCNode* pTarget) override;
    // Calls update with the progress of advanceBy(dt).
    void step(float dt) override { update(advanceBy(dt)); }
    // The timing of a step: the first step after a start counts no time, later ones
    // add dt. Answers elapsed / duration clamped to 0..1.
    float advanceBy(float dt) {
        if (m_bFirstTick) {
            m_bFirstTick = false;
            m_elapsed = 0;
        } else {
            m_elapsed += dt;
        }
        const float p = m_elapsed / (m_fDuration > FLT_EPSILON ? m_fDuration : FLT_EPSILON);
        // Not a number counts as the end.
        return p > 0 && p < 1 ? p : (p <= 0 ? 0 : 1);
    }
    // Null here.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

// Duration 0, does nothing, done at once: pads a sequence or spawn of one action.
class ExtraAction : public CCFiniteTimeAction {
public:
    // Autoreleased.
    static ExtraAction* create();
    // A new ExtraAction whatever the zone.
    CCObject* copyWithZone(CCZone* pZone) override;
    ExtraAction* reverse() override;
    void update(float) override {}
    void step(float) override {}
};

// Waits for its duration.
class CCDelayTime : public CCActionInterval {
public:
    // Autoreleased.
    static CCDelayTime* create(float d);
    void update(float) override {}
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Plays another action backwards: progress t reaches it as 1 - t.
class CCReverseTime : public CCActionInterval {
public:
    CCReverseTime() : m_pOther(nullptr) {}
    // Releases the held action.
    ~CCReverseTime() override;

    // Autoreleased; null (reported) for a null action.
    static CCReverseTime* create(CCFiniteTimeAction* pAction);
    bool initWithAction(CCFiniteTimeAction* pAction);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    // An autoreleased copy of the held action.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCFiniteTimeAction* m_pOther;  // retained
};

// Runs an action on a given node instead of its own target.
class CCTargetedAction : public CCActionInterval {
public:
    CCTargetedAction() : m_pForcedTarget(nullptr), m_pAction(nullptr) {}
    // Releases the node and the action.
    ~CCTargetedAction() override;

    // Autoreleased; null (reported) for a null action. The node may be null.
    static CCTargetedAction* create(CCNode* pTarget, CCFiniteTimeAction* pAction);
    bool initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction);

    void startWithTarget(CCNode* pTarget) override;
    // Stops the held action only; the own target stays.
    void stop() override;
    void update(float time) override;
    // Null.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    virtual CCNode* getForcedTarget() { return m_pForcedTarget; }
    // Retains the new node, releases the old one.
    virtual void setForcedTarget(CCNode* pForcedTarget);

protected:
    CCNode* m_pForcedTarget;        // retained, may be null
    CCFiniteTimeAction* m_pAction;  // retained
};

}  // namespace e2d
