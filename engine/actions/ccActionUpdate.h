// Direct updates of the engine's moves and turns, for the containers that update
// their children every frame: an action whose class is exactly one of them is
// updated through that class's own inline update, and its isDone is the interval's.
// Any other action, a subclass of one of them included, gets its virtual calls.
// An action never changes class, so a container may classify a child once, when it
// takes it, and keep the kind beside it.
#pragma once

#include "actions/CCActionMove.h"
#include "actions/CCActionTransform.h"

namespace e2d {

// The classes called directly. A sequence is only stepped directly (by the frame
// loop and a repeat), not updated by another container.
enum CCDirectKind : unsigned char {
    kCCDirectNone,
    kCCDirectMove,
    kCCDirectRotateBy,
    kCCDirectRotateTo,
    kCCDirectSequence
};

// Which of the directly updated classes the action is exactly (never a sequence).
inline CCDirectKind ccDirectUpdateKind(CCAction& action) {
    const std::type_info* pType = &typeid(action);
    if (pType == &typeid(CCMoveBy) || pType == &typeid(CCMoveTo)) return kCCDirectMove;
    if (pType == &typeid(CCRotateBy)) return kCCDirectRotateBy;
    if (pType == &typeid(CCRotateTo)) return kCCDirectRotateTo;
    return kCCDirectNone;
}

// The update of an action of a kind from kCCDirectMove to kCCDirectRotateTo.
inline void ccUpdateDirect(CCDirectKind kind, CCAction& action, float t) {
    if (kind == kCCDirectMove) {
        static_cast<CCMoveBy&>(action).CCMoveBy::update(t);
    } else if (kind == kCCDirectRotateBy) {
        static_cast<CCRotateBy&>(action).CCRotateBy::update(t);
    } else {
        static_cast<CCRotateTo&>(action).CCRotateTo::update(t);
    }
}

// The action's update(t); `kind` is what ccDirectUpdateKind answered for it.
inline void ccUpdateAction(CCDirectKind kind, CCAction& action, float t) {
    if (kind == kCCDirectNone) {
        action.update(t);
    } else {
        ccUpdateDirect(kind, action, t);
    }
}

// The action's update(t) unless its isDone() says it is done; `kind` is what
// ccDirectUpdateKind answered for it.
inline void ccUpdateActionUnlessDone(CCDirectKind kind, CCFiniteTimeAction& action, float t) {
    if (kind == kCCDirectNone) {
        if (!action.isDone()) action.update(t);
    } else if (!static_cast<CCActionInterval&>(action).CCActionInterval::isDone()) {
        ccUpdateDirect(kind, action, t);
    }
}

}  // namespace e2d
