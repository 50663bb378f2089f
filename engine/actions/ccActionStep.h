// Direct steps of the engine's interval actions, for the frame loop and the
// containers that step their child: a sequence, move or turn of exactly the
// engine's class is stepped without virtual calls; any other action, a subclass of
// one of them included, through its virtual step and isDone.
#pragma once

#include "actions/CCActionComposite.h"
#include "actions/ccActionUpdate.h"

namespace e2d {

// Which of the directly stepped classes the action is exactly.
inline CCDirectKind ccDirectStepKind(CCAction& action) {
    return ccIsExactly<CCSequence>(action) ? kCCDirectSequence : ccDirectUpdateKind(action);
}

// The action's step(dt); `kind` is what ccDirectStepKind answered for it.
inline void ccStepAction(CCDirectKind kind, CCAction& action, float dt) {
    if (kind == kCCDirectNone) {
        action.step(dt);
    } else if (kind == kCCDirectSequence) {
        CCSequence& sequence = static_cast<CCSequence&>(action);
        sequence.CCSequence::update(sequence.advanceBy(dt));
    } else {
        ccUpdateDirect(kind, action, static_cast<CCActionInterval&>(action).advanceBy(dt));
    }
}

// The action's isDone(); every directly stepped class takes the interval's.
inline bool ccActionIsDone(CCDirectKind kind, CCAction& action) {
    return kind == kCCDirectNone ? action.isDone() : static_cast<CCActionInterval&>(action).CCActionInterval::isDone();
}

}  // namespace e2d
