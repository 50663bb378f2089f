// Direct steps of the engine's interval actions, for the frame loop and the
// containers that step their child: a sequence, move or turn of exactly the
// engine's class is stepped without virtual calls; any other action, a subclass of
// one of them included, through its virtual step and isDone.
#pragma once

#include "actions/CCActionComposite.h"
#include "actions/ccActionUpdate.h"

namespace e2d {

// The action's step(dt). Answers whether it was stepped directly: its class is
// then one whose isDone is the interval's.
inline bool ccStepAction(CCAction& action, float dt) {
    if (ccIsExactly<CCSequence>(action)) {
        CCSequence& sequence = static_cast<CCSequence&>(action);
        sequence.CCSequence::update(sequence.advanceBy(dt));
        return true;
    }
    if (const CCDirectUpdateKind kind = ccDirectUpdateKind(action)) {
        ccUpdateDirect(kind, action, static_cast<CCActionInterval&>(action).advanceBy(dt));
        return true;
    }
    action.step(dt);
    return false;
}

// The action's isDone(), given whether it is of a class stepped directly.
inline bool ccActionIsDone(CCAction& action, bool bDirect) {
    return bDirect ? static_cast<CCActionInterval&>(action).CCActionInterval::isDone() : action.isDone();
}

}  // namespace e2d
