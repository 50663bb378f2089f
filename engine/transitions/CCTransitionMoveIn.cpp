// The move-in transitions: the in scene eases from one side to (0, 0).
#include "transitions/CCTransitionMoveIn.h"

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionMove.h"
#include "director/CCDirector.h"

namespace e2d {

namespace {

// Read afresh on each call, so the start positions follow the current window size.
CCSize winSize() { return CCDirector::sharedDirector()->getWinSize(); }

}  // namespace

CCTransitionMoveInL* CCTransitionMoveInL::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionMoveInL>(t, scene);
}

// One window width to the left. For a 480-wide window the start is (-480, 0), so the scene's right
// edge meets the window's left edge.
void CCTransitionMoveInL::initScenes() { m_pInScene->setPosition(CCPoint(-winSize().width, 0)); }

// The target is absolute (0, 0), so each side only needs its own initScenes and shares this
// action.
CCActionInterval* CCTransitionMoveInL::action() { return CCMoveTo::create(m_fDuration, CCPoint(0, 0)); }

CCActionInterval* CCTransitionMoveInL::easeActionWithAction(CCActionInterval* action) {
    // Rate 2 ease-out: the scene moves fast at first and slows as it arrives.
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionMoveInL::onEnter() {
    CCTransitionScene::onEnter();
    // Must run before the action starts, because MoveTo takes its start point from the scene's
    // position when it begins.
    initScenes();
    // finishAction follows the eased move, so the handover happens once the in scene reaches (0,
    // 0).
    ccRunTransitionAction(m_pInScene, CCSequence::create(easeActionWithAction(action()), finishAction(), nullptr));
}

CCTransitionMoveInR* CCTransitionMoveInR::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionMoveInR>(t, scene);
}

// One window width to the right, e.g. (480, 0).
void CCTransitionMoveInR::initScenes() { m_pInScene->setPosition(CCPoint(winSize().width, 0)); }

CCTransitionMoveInT* CCTransitionMoveInT::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionMoveInT>(t, scene);
}

// One window height above, e.g. (0, 320).
void CCTransitionMoveInT::initScenes() { m_pInScene->setPosition(CCPoint(0, winSize().height)); }

CCTransitionMoveInB* CCTransitionMoveInB::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionMoveInB>(t, scene);
}

// One window height below, e.g. (0, -320).
void CCTransitionMoveInB::initScenes() { m_pInScene->setPosition(CCPoint(0, -winSize().height)); }

}  // namespace e2d
