// The flip transitions. The out scene's camera orbits a quarter turn away over the
// first half, then the in scene's camera orbits the last quarter in over the second.
#include "transitions/CCTransitionFlip.h"

#include "actions/CCActionCamera.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionTransform.h"

namespace e2d {

namespace {

// One flip: which way round, the two cameras' fixed azimuths, and whether the
// scenes zoom out at the turn.
struct FlipPlan {
    // True for the first way round: the in camera starts at azimuth 270 and both orbits turn by
    // +90; false starts the in camera at 90 with both turning by -90.
    bool bFirstWay;
    // Passed as the in orbit's angle X with a delta of 0, so it holds for the whole turn.
    float fInAngleX;
    // The out orbit's angle X, also held fixed by a delta of 0.
    float fOutAngleX;
    bool bZoom;
};

// Each scene gets half the duration. With d = 1 and the first way, the out scene orbits 0 to 90
// over 0 to 0.5 s and is then hidden. The in scene waits 0.5 s, then is shown and orbits 270 to
// 360 over 0.5 to 1 s, and pFinish runs after that.
void runFlip(CCScene* pIn, CCScene* pOut, float d, CCFiniteTimeAction* pFinish, const FlipPlan& plan) {
    const float inAngleZ = plan.bFirstWay ? 270.0f : 90.0f;
    const float deltaZ = plan.bFirstWay ? 90.0f : -90.0f;
    const float half = d / 2;
    // Kept hidden through the first half; the CCShow inside the in turn reveals it at the
    // midpoint.
    pIn->setVisible(false);

    CCFiniteTimeAction* inOrbit = CCOrbitCamera::create(half, 1, 0, inAngleZ, deltaZ, plan.fInAngleX, 0);
    CCFiniteTimeAction* outOrbit = CCOrbitCamera::create(half, 1, 0, 0, deltaZ, plan.fOutAngleX, 0);
    CCFiniteTimeAction* inTurn = nullptr;
    if (plan.bZoom) {
        // Spawn runs the show, the orbit and a scale back to 1 together, so the in scene grows
        // from half size while it turns in.
        inTurn = CCSpawn::create(inOrbit, CCScaleTo::create(half, 1), CCShow::create(), nullptr);
        // The out scene shrinks to half size while it turns away.
        outOrbit = CCSpawn::create(outOrbit, CCScaleTo::create(half, 0.5f), nullptr);
    } else {
        // Without zoom the show comes first, so the scene is visible before its orbit starts.
        inTurn = CCSequence::create(CCShow::create(), inOrbit, nullptr);
    }
    ccRunTransitionAction(pIn, CCSequence::create(CCDelayTime::create(half), inTurn, pFinish, nullptr));
    // The trailing delay makes the out sequence last the full duration (half + instant + half),
    // the same length as the in sequence.
    ccRunTransitionAction(pOut, CCSequence::create(outOrbit, CCHide::create(), CCDelayTime::create(half), nullptr));
    // Start scale for the zooming in scene. It matches the half size the out scene reaches at the
    // turn, and the ScaleTo later grows it back to 1.
    if (plan.bZoom) pIn->setScale(0.5f);
}

}  // namespace

CCTransitionFlipX* CCTransitionFlipX::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionFlipX>(t, s, o);
}

void CCTransitionFlipX::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // Right-over picks the first way round; angle X is 0 for both cameras.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationRightOver, 0, 0, false};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

CCTransitionFlipY* CCTransitionFlipY::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionFlipY>(t, s, o);
}

void CCTransitionFlipY::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // Only up-over picks the first way; both cameras hold angle X at 90.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationUpOver, 90, 90, false};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

CCTransitionFlipAngular* CCTransitionFlipAngular::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionFlipAngular>(t, s, o);
}

void CCTransitionFlipAngular::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // The in and out cameras use opposite angles, -45 and 45.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationRightOver, -45, 45, false};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

CCTransitionZoomFlipX* CCTransitionZoomFlipX::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionZoomFlipX>(t, s, o);
}

void CCTransitionZoomFlipX::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // As FlipX, with zoom on.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationRightOver, 0, 0, true};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

CCTransitionZoomFlipY* CCTransitionZoomFlipY::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionZoomFlipY>(t, s, o);
}

void CCTransitionZoomFlipY::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // As FlipY, with zoom on.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationUpOver, 90, 90, true};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

CCTransitionZoomFlipAngular* CCTransitionZoomFlipAngular::create(float t, CCScene* s, tOrientation o) {
    return ccCreateOrientedTransition<CCTransitionZoomFlipAngular>(t, s, o);
}

void CCTransitionZoomFlipAngular::onEnter() {
    CCTransitionSceneOriented::onEnter();
    // As FlipAngular, with zoom on.
    const FlipPlan plan{m_eOrientation == kCCTransitionOrientationRightOver, -45, 45, true};
    runFlip(m_pInScene, m_pOutScene, m_fDuration, finishAction(), plan);
}

}  // namespace e2d
