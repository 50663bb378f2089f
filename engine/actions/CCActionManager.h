// CCActionManager: every running action, grouped by target node, stepped once per
// drawn frame. Actions may remove themselves or others from inside their step.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCAction;
class CCNode;
class CCSet;
struct _hashElement;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    // Drops every action without stopping it.
    ~CCActionManager() override;

    // Adds and starts the action on the target (retaining both). A target that has
    // an entry keeps its paused state. A null argument, or an action the manager
    // already runs, is refused with a log line.
    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    // Drops every action of the target without stopping them.
    void removeAllActionsFromTarget(CCObject* pTarget);
    // Drops the action from its original target's entry.
    void removeAction(CCAction* pAction);
    // Drops the first action of the target with the tag.
    void removeActionByTag(int tag, CCObject* pTarget);
    // The first action of the target with the tag, or null.
    CCAction* getActionByTag(int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    // Pauses every running target; answers exactly those targets (autoreleased set).
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    // Steps every action of every unpaused target.
    void update(float dt) override;

private:
    typedef struct _hashElement tHashElement;

    tHashElement* findElement(CCObject* pTarget);
    void removeActionAtIndex(unsigned int uIndex, tHashElement* pElement);
    void deleteHashElement(tHashElement* pElement);
    // Steps the actions of one entry.
    void stepElement(tHashElement* pElement, float dt);

    tHashElement* m_pTargets;
    tHashElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
};

}  // namespace e2d
