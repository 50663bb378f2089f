// Actions that combine two others: CCSequence runs them one after the other,
// CCSpawn side by side. Longer lists are chained from the left in pairs.
#pragma once

#include "actions/CCActionInterval.h"
#include "actions/ccActionUpdate.h"

namespace e2d {

class CCArray;

class CCSequence : public CCActionInterval {
public:
    CCSequence() : m_pActions{nullptr, nullptr}, m_split(0), m_rest(1), m_last(-1), m_childKinds{} {}
    // Releases both actions.
    ~CCSequence() override;

    // Autoreleased; null (reported) when either action is null.
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);
    // Actions up to a terminating null, chained from the left; a single action is
    // paired with an ExtraAction. Null when the first action is null.
    static CCSequence* create(CCFiniteTimeAction* pAction1, ...);
    // The array's actions in order, as above; null for a null or empty array.
    static CCSequence* create(CCArray* arrayOfActions);
    bool initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

    void startWithTarget(CCNode* pTarget) override;
    // Stops the child that ran last.
    void stop() override;
    // Inline: the frame loop calls it directly for a sequence of this very class.
    void update(float t) override;
    // The second child's reverse, then the first's.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    // The progress of child 0 or 1 at the sequence's progress t.
    float childProgress(float t, int child) const {
        if (child == 0) return m_split == 0 ? 1 : t / m_split;
        return m_split == 1 ? 1 : (t - m_split) / m_rest;
    }
    // Moves on to the child `found` (finishing or rewinding the other) and updates it.
    void changeChild(float t, int found);

    CCFiniteTimeAction* m_pActions[2];  // retained
    float m_split;                      // the first child's share of the duration
    float m_rest;                       // the second child's: 1 - m_split
    int m_last;                         // child updated last, -1 for none
    CCDirectKind m_childKinds[2];       // how each child is updated, classified when taken
};

inline void CCSequence::update(float t) {
    const int found = t < m_split ? 0 : 1;
    if (found != m_last) {
        changeChild(t, found);
        return;
    }
    // Most frames stay within the child that ran last.
    ccUpdateActionUnlessDone(m_childKinds[found], *m_pActions[found], childProgress(t, found));
}

class CCSpawn : public CCActionInterval {
public:
    CCSpawn() : m_pOne(nullptr), m_pTwo(nullptr) {}
    // Releases both actions.
    ~CCSpawn() override;

    // Autoreleased; lasts as long as the longer action, the shorter one being
    // followed by a delay. Null (reported) when either action is null.
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);
    // As CCSequence's list and array forms.
    static CCSpawn* create(CCFiniteTimeAction* pAction1, ...);
    static CCSpawn* create(CCArray* arrayOfActions);
    bool initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    // The spawn of both stored (padded) actions' reverses.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCFiniteTimeAction* m_pOne;  // retained
    CCFiniteTimeAction* m_pTwo;  // retained
};

}  // namespace e2d
