// Actions: CCAction changes one node over time, stepped once per drawn frame by the
// action manager; CCFiniteTimeAction has a duration; CCFollow keeps a node centred.
#pragma once

#include <typeinfo>

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCNode;

// Tag of an action nobody tagged.
constexpr int kCCActionTagInvalid = -1;

// Whether the object's class is exactly T and not a subclass of it, which may
// override T's operations: the frame loop then calls T's own operations directly.
// The type records are compared by address; a record that is not unique in the
// process only answers false, and the caller takes the virtual call.
template <class T>
inline bool ccIsExactly(CCObject& object) {
    return &typeid(object) == &typeid(T);
}

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;

    // Autoreleased.
    static CCAction* create();
    // "<CCAction | Tag = %d>", held by an autoreleased string.
    const char* description();

    // Copies the tag into the zone's object, or into a new action: +1, caller releases.
    CCObject* copyWithZone(CCZone* pZone) override;

    // True here: a bare action is done after its first step.
    virtual bool isDone();
    // Sets both the original target and the target.
    virtual void startWithTarget(CCNode* pTarget);
    // Clears the target; the original target stays.
    virtual void stop();
    // Advances by dt seconds; nothing here.
    virtual void step(float dt);
    // Applies progress t in 0..1; nothing here.
    void update(float time) override;

    // Retained from the start until the stop (or the action's end); null while stopped.
    CCNode* getTarget() { return m_pTarget; }
    // Retains the new target, releases the old one.
    void setTarget(CCNode* pTarget);
    // The node the action was last started on; the manager files the action under
    // it. Not retained: once the action stopped, the node may be gone.
    CCNode* getOriginalTarget() { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    CCNode* m_pOriginalTarget;  // not retained: compared, and read while running
    CCNode* m_pTarget;          // retained
    int m_nTag;
};

// An action with a duration in seconds.
class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() : m_fDuration(0) {}

    float getDuration() const { return m_fDuration; }
    // A negative or NaN duration is reported and taken as 0.
    void setDuration(float duration);

    // The reversed effect, autoreleased; null where a class has none.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

// Moves its target so that the followed node stays in the middle of the window,
// optionally clamped to a world rectangle.
class CCFollow : public CCAction {
public:
    CCFollow();
    // Releases the followed node.
    ~CCFollow() override;

    // Autoreleased; the zero rectangle means no boundary. Null for a null node.
    static CCFollow* create(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);
    // Retains the followed node.
    bool initWithTarget(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);

    bool isBoundarySet() const { return m_bBoundarySet; }
    void setBoudarySet(bool bValue) { m_bBoundarySet = bValue; }

    CCObject* copyWithZone(CCZone* pZone) override;
    // Moves the target; dt is not used.
    void step(float dt) override;
    // Done once the followed node no longer runs.
    bool isDone() override;
    void stop() override;

protected:
    CCNode* m_pobFollowedNode;  // retained
    bool m_bBoundarySet;
    bool m_bBoundaryFullyCovered;
    CCPoint m_obHalfScreenSize;
    CCPoint m_obFullScreenSize;
    float m_fLeftBoundary;
    float m_fRightBoundary;
    float m_fTopBoundary;
    float m_fBottomBoundary;
};

}  // namespace e2d
