// The zooming transitions: rotate-and-zoom, jump-and-zoom, shrink-and-grow.
#include "transitions/CCTransitionZoom.h"

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionTransform.h"
#include "director/CCDirector.h"

namespace e2d {

namespace {

const CCPoint kCentre(0.5f, 0.5f);

}  // namespace

// ===== CCTransitionRotoZoom =====

CCTransitionRotoZoom* CCTransitionRotoZoom::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionRotoZoom>(t, scene);
}

// The in scene starts at scale 0.001, so it is too small to see until the reversed zoom scales it
// by 1000 back to 1. Both anchors sit at the centre, so the scaling and the 720-degree turn happen
// around each scene's middle.
void CCTransitionRotoZoom::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    m_pInScene->setAnchorPoint(kCentre);
    m_pOutScene->setAnchorPoint(kCentre);

    // The out scene spins and shrinks during the first half, then idles for the second. The
    // reverse runs the delay first, then scales by 1000 while turning -720. With a duration of 2,
    // the out scene moves during 0–1 and the in scene during 1–2. The finish action follows the in
    // scene's half, which ends last.
    const float half = m_fDuration / 2;
    CCActionInterval* rotoZoom =
        CCSequence::create(CCSpawn::create(CCScaleBy::create(half, 0.001f), CCRotateBy::create(half, 720), nullptr),
                           CCDelayTime::create(half), nullptr);
    ccRunTransitionAction(m_pOutScene, rotoZoom);
    ccRunTransitionAction(m_pInScene, CCSequence::create(rotoZoom->reverse(), finishAction(), nullptr));
}

// ===== CCTransitionJumpZoom =====

CCTransitionJumpZoom* CCTransitionJumpZoom::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionJumpZoom>(t, scene);
}

void CCTransitionJumpZoom::onEnter() {
    CCTransitionScene::onEnter();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setScale(0.5f);
    // The in scene waits one window-width to the right at half size, ready for its jump of -width
    // to bring it back to x = 0.
    m_pInScene->setPosition(CCPoint(s.width, 0));
    m_pInScene->setAnchorPoint(kCentre);
    m_pOutScene->setAnchorPoint(kCentre);

    // There are four quarters in a row. The out scene shrinks to 0.5, then jumps left. The in
    // scene waits half the duration, jumps in, then grows to 1. With a duration of 2, each stage
    // lasts 0.5 and the finish action falls at 2.
    const float quarter = m_fDuration / 4;
    // One jump object for both scenes: the out scene's jump ends as the in scene's begins.
    CCActionInterval* jump = CCJumpBy::create(quarter, CCPoint(-s.width, 0), s.width / 4, 2);
    CCActionInterval* jumpIn = CCSequence::create(jump, CCScaleTo::create(quarter, 1.0f), nullptr);
    CCActionInterval* jumpOut = CCSequence::create(CCScaleTo::create(quarter, 0.5f), jump, nullptr);
    ccRunTransitionAction(m_pOutScene, jumpOut);
    ccRunTransitionAction(m_pInScene, CCSequence::create(CCDelayTime::create(m_fDuration / 2), jumpIn, finishAction(), nullptr));
}

// ===== CCTransitionShrinkGrow =====

CCTransitionShrinkGrow* CCTransitionShrinkGrow::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionShrinkGrow>(t, scene);
}

void CCTransitionShrinkGrow::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    // The anchors are asymmetric: the in scene grows about the point two thirds across, while the
    // out scene shrinks towards the point one third across.
    m_pInScene->setAnchorPoint(CCPoint(2 / 3.0f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(1 / 3.0f, 0.5f));

    // Both scalings get the same ease over the whole duration. The finish action is chained to the
    // out scene's scale to 0.01, and both scales end together.
    ccRunTransitionAction(m_pInScene, easeActionWithAction(CCScaleTo::create(m_fDuration, 1.0f)));
    ccRunTransitionAction(m_pOutScene, 
        CCSequence::create(easeActionWithAction(CCScaleTo::create(m_fDuration, 0.01f)), finishAction(), nullptr));
}

CCActionInterval* CCTransitionShrinkGrow::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

}  // namespace e2d
