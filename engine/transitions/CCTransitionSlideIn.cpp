// The slide-in transitions: both scenes move by the window's size less a half
// point, the in scene from one side, the out scene off the other.
#include "transitions/CCTransitionSlideIn.h"

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionMove.h"
#include "director/CCDirector.h"

namespace e2d {

namespace {

// Subtracted from the window's width and height for every slide distance.
constexpr float kAdjustFactor = 0.5f;

// For a 480x320 window this returns 479.5 by 319.5.
CCSize slideSize() {
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return CCSize(s.width - kAdjustFactor, s.height - kAdjustFactor);
}

}  // namespace

CCTransitionSlideInL* CCTransitionSlideInL::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSlideInL>(t, scene);
}

// The out scene is drawn over the in scene.
void CCTransitionSlideInL::sceneOrder() { m_bIsInSceneOnTop = false; }

// The in scene starts beside the window; the out scene stays where it is.
void CCTransitionSlideInL::initScenes() { m_pInScene->setPosition(slideStart()); }

// Moves by the opposite of the start. From the left on 480 wide, the in scene goes from (-479.5,
// 0) to (0, 0) and the out scene from (0, 0) to (479.5, 0). It is called once per scene, so each
// scene gets its own action.
CCActionInterval* CCTransitionSlideInL::action() {
    const CCPoint start = slideStart();
    return CCMoveBy::create(m_fDuration, CCPoint(-start.x, -start.y));
}

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionSlideInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    // The in scene's move carries no finish; the out scene's move has the same length and ends the
    // transition.
    ccRunTransitionAction(m_pInScene, easeActionWithAction(action()));
    ccRunTransitionAction(m_pOutScene, CCSequence::create(easeActionWithAction(action()), finishAction(), nullptr));
}

// Left start: (-(w - 0.5), 0).
CCPoint CCTransitionSlideInL::slideStart() { return CCPoint(-slideSize().width, 0); }

CCTransitionSlideInR* CCTransitionSlideInR::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSlideInR>(t, scene);
}

void CCTransitionSlideInR::sceneOrder() { m_bIsInSceneOnTop = true; }

// Right start, (w - 0.5, 0), so both scenes move left.
CCPoint CCTransitionSlideInR::slideStart() { return CCPoint(slideSize().width, 0); }

CCTransitionSlideInT* CCTransitionSlideInT::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSlideInT>(t, scene);
}

void CCTransitionSlideInT::sceneOrder() { m_bIsInSceneOnTop = false; }

// Top start, (0, h - 0.5), so both scenes move down.
CCPoint CCTransitionSlideInT::slideStart() { return CCPoint(0, slideSize().height); }

CCTransitionSlideInB* CCTransitionSlideInB::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSlideInB>(t, scene);
}

void CCTransitionSlideInB::sceneOrder() { m_bIsInSceneOnTop = true; }

// Bottom start, (0, -(h - 0.5)), so both scenes move up.
CCPoint CCTransitionSlideInB::slideStart() { return CCPoint(0, -slideSize().height); }

}  // namespace e2d
