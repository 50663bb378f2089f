// Direct updates of the engine's moves and turns, for the containers that update
// their children every frame: an action whose class is exactly one of them is
// updated through that class's own inline update, and its isDone is the interval's.
// Any other action, a subclass of one of them included, gets its virtual calls.
#pragma once

#include "actions/CCActionMove.h"
#include "actions/CCActionTransform.h"

namespace e2d {

// The classes updated directly.
enum CCDirectUpdateKind { kCCDirectNone, kCCDirectMove, kCCDirectRotateBy, kCCDirectRotateTo };

// Which of the directly updated classes the action is exactly.
inline CCDirectUpdateKind ccDirectUpdateKind(CCAction& action) {
    const std::type_info* pType = &typeid(action);
    if (pType == &typeid(CCMoveBy) || pType == &typeid(CCMoveTo)) return kCCDirectMove;
    if (pType == &typeid(CCRotateBy)) return kCCDirectRotateBy;
    if (pType == &typeid(CCRotateTo)) return kCCDirectRotateTo;
    return kCCDirectNone;
}

// The update of an action of a kind other than none.
inline void ccUpdateDirect(CCDirectUpdateKind kind, CCAction& action, float t) {
    if (kind == kCCDirectMove) {
        static_cast<CCMoveBy&>(action).CCMoveBy::update(t);
    } else if (kind == kCCDirectRotateBy) {
        static_cast<CCRotateBy&>(action).CCRotateBy::update(t);
    } else {
        static_cast<CCRotateTo&>(action).CCRotateTo::update(t);
    }
}

// The action's update(t).
inline void ccUpdateAction(CCAction& action, float t) {
    const CCDirectUpdateKind kind = ccDirectUpdateKind(action);
    if (kind == kCCDirectNone) {
        action.update(t);
    } else {
        ccUpdateDirect(kind, action, t);
    }
}

// The action's update(t) unless its isDone() says it is done.
inline void ccUpdateActionUnlessDone(CCFiniteTimeAction& action, float t) {
    const CCDirectUpdateKind kind = ccDirectUpdateKind(action);
    if (kind == kCCDirectNone) {
        if (!action.isDone()) action.update(t);
    } else if (!static_cast<CCActionInterval&>(action).CCActionInterval::isDone()) {
        ccUpdateDirect(kind, action, t);
    }
}

}  // namespace e2d
