// CCActionManager: a hash of per-target entries, each an array of retained actions.
// Removal during a step is made safe by "salvaging": the action or entry being
// stepped is kept alive until its step is over.
#include "actions/CCActionManager.h"

#include <uthash.h>

#include <cstdlib>

#include "actions/CCAction.h"
#include "actions/CCActionRepeat.h"
#include "actions/ccActionStep.h"
#include "base/CCArray.h"
#include "base/CCSet.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

struct _hashElement {
    ccArray* actions;
    CCObject* target;          // retained while the entry exists
    unsigned int actionIndex;  // the action being stepped
    CCAction* currentAction;
    bool currentActionSalvaged;
    bool paused;
    UT_hash_handle hh;
};

CCActionManager::CCActionManager() : m_pTargets(nullptr), m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false) {}

CCActionManager::~CCActionManager() { removeAllActions(); }

CCActionManager::tHashElement* CCActionManager::findElement(CCObject* pTarget) {
    tHashElement* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    return pElement;
}

void CCActionManager::deleteHashElement(tHashElement* pElement) {
    ccArrayFree(pElement->actions);
    HASH_DEL(m_pTargets, pElement);
    pElement->target->release();
    free(pElement);
}

void CCActionManager::removeActionAtIndex(unsigned int uIndex, tHashElement* pElement) {
    CCAction* pAction = static_cast<CCAction*>(pElement->actions->arr[uIndex]);
    if (pAction == pElement->currentAction && !pElement->currentActionSalvaged) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(pElement->actions, uIndex, true);
    // The step loop's next increment then lands on the action that moved down.
    if (pElement->actionIndex >= uIndex) pElement->actionIndex--;
    if (pElement->actions->num == 0) {
        if (m_pCurrentTarget == pElement) {
            m_bCurrentTargetSalvaged = true;
        } else {
            deleteHashElement(pElement);
        }
    }
}

// ===== pausing =====

void CCActionManager::pauseTarget(CCObject* pTarget) {
    if (tHashElement* pElement = findElement(pTarget)) pElement->paused = true;
}

void CCActionManager::resumeTarget(CCObject* pTarget) {
    if (tHashElement* pElement = findElement(pTarget)) pElement->paused = false;
}

CCSet* CCActionManager::pauseAllRunningActions() {
    CCSet* pIdsWithActions = new CCSet();
    pIdsWithActions->autorelease();
    for (tHashElement* pElement = m_pTargets; pElement; pElement = static_cast<tHashElement*>(pElement->hh.next)) {
        if (!pElement->paused) {
            pElement->paused = true;
            pIdsWithActions->addObject(pElement->target);
        }
    }
    return pIdsWithActions;
}

void CCActionManager::resumeTargets(CCSet* targetsToResume) {
    if (!targetsToResume) return;
    for (CCSetIterator it = targetsToResume->begin(); it != targetsToResume->end(); ++it) resumeTarget(*it);
}

// ===== adding and removing =====

void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused) {
    if (!pAction || !pTarget) {
        CCLog("CCActionManager::addAction: null %s", pAction ? "target" : "action");
        return;
    }
    // One action runs on one target at a time: its target fields are single. A new
    // action has no target yet, and no entry is looked for.
    CCNode* pHolder = pAction->getOriginalTarget();
    if (tHashElement* pHeld = pHolder ? findElement(pHolder) : nullptr) {
        if (pHeld->actions && ccArrayContainsObject(pHeld->actions, pAction)) {
            CCLog("CCActionManager::addAction: action (tag %d) is already running", pAction->getTag());
            return;
        }
    }
    tHashElement* pElement = findElement(pTarget);
    if (!pElement) {
        pElement = static_cast<tHashElement*>(calloc(1, sizeof(*pElement)));
        pElement->paused = paused;
        pTarget->retain();
        pElement->target = pTarget;
        HASH_ADD_PTR(m_pTargets, target, pElement);
    }
    if (!pElement->actions) pElement->actions = ccArrayNew(4);
    ccArrayAppendObjectWithResize(pElement->actions, pAction);
    pAction->startWithTarget(pTarget);
}

void CCActionManager::removeAllActions() {
    for (tHashElement* pElement = m_pTargets; pElement;) {
        CCObject* pTarget = pElement->target;
        pElement = static_cast<tHashElement*>(pElement->hh.next);
        removeAllActionsFromTarget(pTarget);
    }
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashElement* pElement = findElement(pTarget);
    if (!pElement) return;
    if (pElement->currentAction && !pElement->currentActionSalvaged &&
        ccArrayContainsObject(pElement->actions, pElement->currentAction)) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(pElement->actions);
    if (m_pCurrentTarget == pElement) {
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteHashElement(pElement);
    }
}

void CCActionManager::removeAction(CCAction* pAction) {
    if (!pAction) return;
    tHashElement* pElement = findElement(pAction->getOriginalTarget());
    if (!pElement || !pElement->actions) return;
    const unsigned int i = ccArrayGetIndexOfObject(pElement->actions, pAction);
    if (i != CC_INVALID_INDEX) removeActionAtIndex(i, pElement);
}

void CCActionManager::removeActionByTag(int tag, CCObject* pTarget) {
    tHashElement* pElement = findElement(pTarget);
    if (!pElement || !pElement->actions) return;
    for (unsigned int i = 0; i < pElement->actions->num; ++i) {
        CCAction* pAction = static_cast<CCAction*>(pElement->actions->arr[i]);
        if (pAction->getTag() == tag && pAction->getOriginalTarget() == pTarget) {
            removeActionAtIndex(i, pElement);
            return;
        }
    }
}

// ===== queries =====

CCAction* CCActionManager::getActionByTag(int tag, CCObject* pTarget) {
    tHashElement* pElement = findElement(pTarget);
    if (!pElement || !pElement->actions) return nullptr;
    for (unsigned int i = 0; i < pElement->actions->num; ++i) {
        CCAction* pAction = static_cast<CCAction*>(pElement->actions->arr[i]);
        if (pAction->getTag() == tag) return pAction;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget) {
    tHashElement* pElement = findElement(pTarget);
    return pElement && pElement->actions ? pElement->actions->num : 0;
}

// ===== stepping =====

namespace {

// The action's step(dt), then, unless the step removed it, its isDone(); called
// directly for the engine's own repeat for ever (never done), sequences, moves and
// turns. The action is classified before its step: it keeps its class.
class CActionStep {
public:
    explicit CActionStep(CCAction& action)
        : m_bForever(ccIsExactly<CCRepeatForever>(action)),
          m_kind(m_bForever ? kCCDirectNone : ccDirectStepKind(action)) {}
    void step(CCAction& action, float dt) {
        if (m_bForever) {
            static_cast<CCRepeatForever&>(action).CCRepeatForever::step(dt);
        } else {
            ccStepAction(m_kind, action, dt);
        }
    }
    bool isDone(CCAction& action) const { return !m_bForever && ccActionIsDone(m_kind, action); }

private:
    bool m_bForever;
    CCDirectKind m_kind;
};

// Asks for the memory the step of the entry after this one starts with: the entry
// after it and the first action's first two cache lines. Entries and actions lie
// apart in memory, and a frame walks them all. A hint only: nothing is read but
// what the entry holds now.
void prefetchEntry(const _hashElement* pElement) {
    if (!pElement) return;
    __builtin_prefetch(pElement->hh.next);
    const ccArray* pActions = pElement->actions;
    if (!pActions || pActions->num == 0) return;
    const char* pFirst = reinterpret_cast<const char*>(pActions->arr[0]);
    __builtin_prefetch(pFirst);
    __builtin_prefetch(pFirst + 64);
}

}  // namespace

inline void CCActionManager::stepElement(tHashElement* pElement, float dt) {
    // An entry holds its array from its first action to its deletion, which waits
    // for the end of its turn. The count is re-read on every pass: a step may add or
    // remove actions.
    ccArray* pActions = pElement->actions;
    if (!pActions) return;
    for (pElement->actionIndex = 0; pElement->actionIndex < pActions->num; pElement->actionIndex++) {
        pElement->currentAction = static_cast<CCAction*>(pActions->arr[pElement->actionIndex]);
        if (!pElement->currentAction) continue;
        pElement->currentActionSalvaged = false;
        CCAction& action = *pElement->currentAction;
        CActionStep stepper(action);
        stepper.step(action, dt);
        if (pElement->currentActionSalvaged) {
            // Removed during its own step: give back the reference taken then.
            action.release();
        } else if (stepper.isDone(action)) {
            pElement->currentAction->stop();
            CCAction* pAction = pElement->currentAction;
            pElement->currentAction = nullptr;
            if (pElement->currentActionSalvaged) {
                // Its stop removed it already: only the salvage's reference is left.
                pAction->release();
            } else {
                removeAction(pAction);
            }
        }
        pElement->currentAction = nullptr;
    }
}

void CCActionManager::update(float dt) {
    for (tHashElement* pElement = m_pTargets; pElement;) {
        m_pCurrentTarget = pElement;
        m_bCurrentTargetSalvaged = false;
        prefetchEntry(static_cast<tHashElement*>(pElement->hh.next));
        if (!pElement->paused) stepElement(pElement, dt);
        tHashElement* pNext = static_cast<tHashElement*>(pElement->hh.next);
        if (m_bCurrentTargetSalvaged && pElement->actions->num == 0) deleteHashElement(pElement);
        pElement = pNext;
    }
    m_pCurrentTarget = nullptr;
}

}  // namespace e2d
