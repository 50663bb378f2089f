// Every transition class through the director: touch dispatch off while it runs,
// the in scene running after its duration with the events of a hand-over, both
// scenes untransformed, the out scene cleaned up when replaced and kept when
// pushed; creation without a running scene, and the creators' refusals.
#include "TransitionFixtures.h"
#include "actions/CCActionInterval.h"
#include "transitions/CCTransitionFade.h"
#include "transitions/CCTransitionFlip.h"
#include "transitions/CCTransitionMoveIn.h"
#include "transitions/CCTransitionPageTurn.h"
#include "transitions/CCTransitionProgress.h"
#include "transitions/CCTransitionSlideIn.h"
#include "transitions/CCTransitionTiles.h"
#include "transitions/CCTransitionZoom.h"

using namespace e2d;

namespace rztest {

namespace {

// Wraps a kind's two-argument create as a named TransitionKind maker.
template <class T>
TransitionKind Kind(const char* name) {
    return {name, [](float t, CCScene* s) -> CCTransitionScene* { return T::create(t, s); }};
}

// The lambda captures the orientation by value, so each table entry keeps its own orientation.
template <class T>
TransitionKind Oriented(const char* name, tOrientation o) {
    return {name, [o](float t, CCScene* s) -> CCTransitionScene* { return T::create(t, s, o); }};
}

}  // namespace

// Built once, on the first call, as a function-local static. It sits outside the unnamed
// namespace, so it has external linkage. PageTurn is written out inline because its create needs
// the extra back flag, here false.
const std::vector<TransitionKind>& AllTransitionKinds() {
    static const std::vector<TransitionKind> kinds = {
        Kind<CCTransitionScene>("Scene"),
        Oriented<CCTransitionSceneOriented>("SceneOriented", kCCTransitionOrientationLeftOver),
        Kind<CCTransitionRotoZoom>("RotoZoom"),
        Kind<CCTransitionJumpZoom>("JumpZoom"),
        Kind<CCTransitionMoveInL>("MoveInL"),
        Kind<CCTransitionMoveInR>("MoveInR"),
        Kind<CCTransitionMoveInT>("MoveInT"),
        Kind<CCTransitionMoveInB>("MoveInB"),
        Kind<CCTransitionSlideInL>("SlideInL"),
        Kind<CCTransitionSlideInR>("SlideInR"),
        Kind<CCTransitionSlideInB>("SlideInB"),
        Kind<CCTransitionSlideInT>("SlideInT"),
        Kind<CCTransitionShrinkGrow>("ShrinkGrow"),
        Oriented<CCTransitionFlipX>("FlipX", kCCTransitionOrientationRightOver),
        Oriented<CCTransitionFlipY>("FlipY", kCCTransitionOrientationUpOver),
        Oriented<CCTransitionFlipAngular>("FlipAngular", kCCTransitionOrientationLeftOver),
        Oriented<CCTransitionZoomFlipX>("ZoomFlipX", kCCTransitionOrientationLeftOver),
        Oriented<CCTransitionZoomFlipY>("ZoomFlipY", kCCTransitionOrientationDownOver),
        Oriented<CCTransitionZoomFlipAngular>("ZoomFlipAngular", kCCTransitionOrientationRightOver),
        Kind<CCTransitionFade>("Fade"),
        Kind<CCTransitionCrossFade>("CrossFade"),
        Kind<CCTransitionTurnOffTiles>("TurnOffTiles"),
        Kind<CCTransitionSplitCols>("SplitCols"),
        Kind<CCTransitionSplitRows>("SplitRows"),
        Kind<CCTransitionFadeTR>("FadeTR"),
        Kind<CCTransitionFadeBL>("FadeBL"),
        Kind<CCTransitionFadeUp>("FadeUp"),
        Kind<CCTransitionFadeDown>("FadeDown"),
        Kind<CCTransitionProgressRadialCCW>("ProgressRadialCCW"),
        Kind<CCTransitionProgressRadialCW>("ProgressRadialCW"),
        {"PageTurn", [](float t, CCScene* s) -> CCTransitionScene* { return CCTransitionPageTurn::create(t, s, false); }},
        Kind<CCTransitionProgress>("Progress"),
        Kind<CCTransitionProgressHorizontal>("ProgressHorizontal"),
        Kind<CCTransitionProgressVertical>("ProgressVertical"),
        Kind<CCTransitionProgressInOut>("ProgressInOut"),
        Kind<CCTransitionProgressOutIn>("ProgressOutIn"),
    };
    return kinds;
}

namespace {

// Checks what every kind must undo by the hand-over: position 0, scale 1, rotation 0, visible, and
// a camera eye back at 0 in x and y. It does not check z.
void ExpectUntransformed(CCScene* scene, const std::string& what) {
    EXPECT_EQ(0, scene->getPositionX()) << what;
    EXPECT_EQ(0, scene->getPositionY()) << what;
    EXPECT_EQ(1, scene->getScaleX()) << what;
    EXPECT_EQ(1, scene->getScaleY()) << what;
    EXPECT_EQ(0, scene->getRotation()) << what;
    EXPECT_TRUE(scene->isVisible()) << what;
    float x = 0, y = 0, z = 0;
    scene->getCamera()->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(0, x) << what;
    EXPECT_EQ(0, y) << what;
}

TEST_F(TransitionTest, EveryKindHandsTheInSceneOverAfterItsDuration) {
    // Pins the table at 36 entries, so a kind added or dropped shows up here.
    ASSERT_EQ(36u, AllTransitionKinds().size());
    for (const TransitionKind& kind : AllTransitionKinds()) {
        const std::string what = kind.name;
        RecordingScene* out = RecordingScene::create(kRed);
        Show(out);
        out->runAction(CCDelayTime::create(100));  // cleaned away with the out scene
        RecordingScene* in = RecordingScene::create(kBlue);
        CCTransitionScene* transition = kind.make(kDuration, in);
        ASSERT_NE(nullptr, transition) << what;
        // A kind's creator takes the running scene at creation time as its out scene.
        ASSERT_EQ(out, transition->getOutScene()) << what;
        // Retained so isRunning can still be read after the director drops the transition.
        transition->retain();

        Enter(transition);
        EXPECT_EQ(transition, m_pDirector->getRunningScene()) << what;
        EXPECT_FALSE(TouchesOn()) << what;
        // On entering, the out scene has been told it is leaving but has not yet exited, and the
        // in scene has entered once.
        EXPECT_EQ(1, out->leaving) << what;
        EXPECT_EQ(0, out->exited) << what;
        EXPECT_EQ(1, in->entered) << what;

        const int frames = StepUntilRunning(in);
        ASSERT_GT(frames, 0) << what << " never handed over";
        // The last action ends at the duration; the hand-over is one pass later.
        EXPECT_GE(frames * kStep, kDuration - 1e-3) << what;
        EXPECT_LE(frames * kStep, kDuration + 3 * kStep) << what;

        EXPECT_TRUE(TouchesOn()) << what;
        EXPECT_FALSE(transition->isRunning()) << what;
        EXPECT_TRUE(in->isRunning()) << what;
        EXPECT_FALSE(out->isRunning()) << what;
        // The hand-over must not enter the in scene a second time; it only marks it as arrived.
        EXPECT_EQ(1, in->entered) << what;
        EXPECT_EQ(1, in->arrived) << what;
        EXPECT_EQ(0, in->exited) << what;
        EXPECT_EQ(1, out->exited) << what;
        EXPECT_EQ(1, out->cleaned) << what;
        EXPECT_EQ(0u, Actions(out)) << what;
        ExpectUntransformed(in, what + " in");
        ExpectUntransformed(out, what + " out");
        // The expression yields the grid only when it is active, so a failure prints the grid
        // pointer.
        EXPECT_EQ(nullptr, in->getGrid() && in->getGrid()->isActive() ? in->getGrid() : nullptr) << what;

        transition->release();
    }
}

TEST_F(TransitionTest, APushedTransitionKeepsTheOutSceneOnTheStack) {
    RecordingScene* out = RecordingScene::create(kRed);
    RunFirst(out);
    out->runAction(CCDelayTime::create(100));
    RecordingScene* in = RecordingScene::create(kBlue);
    m_pDirector->pushScene(CCTransitionMoveInL::create(kDuration, in));
    m_pClock->advance(kStep);
    ASSERT_GT(StepUntilRunning(in), 0);
    // After a push, out stays below the in scene, so the stack holds two scenes.
    EXPECT_EQ(2u, m_pDirector->getSceneStackSize());
    // A pushed-over out scene is neither cleaned up nor stripped of its delay action.
    EXPECT_EQ(0, out->cleaned);
    EXPECT_EQ(1u, Actions(out));
    m_pDirector->popScene();
    m_pClock->advance(kStep);
    // Popping brings back the out scene, visible again.
    EXPECT_EQ(out, m_pDirector->getRunningScene());
    EXPECT_TRUE(out->isVisible());
}

// With nothing running, the creator supplies a fresh out scene that has no children.
TEST_F(TransitionTest, WithoutARunningSceneTheOutSceneIsANewEmptyOne) {
    CCScene* in = RecordingScene::create(kBlue);
    CCTransitionScene* transition = CCTransitionCrossFade::create(kDuration, in);
    ASSERT_NE(nullptr, transition);
    ASSERT_NE(nullptr, transition->getOutScene());
    EXPECT_NE(in, transition->getOutScene());
    EXPECT_EQ(0u, transition->getOutScene()->getChildrenCount());

    // runWithScene must take a transition and still hand over to its in scene.
    m_pDirector->runWithScene(transition);
    m_pClock->advance(kStep);
    ASSERT_GT(StepUntilRunning(in), 0);
    EXPECT_TRUE(TouchesOn());
}

TEST_F(TransitionTest, CreatorsAnswerNullForANullOrTheRunningScene) {
    CCScene* running = RecordingScene::create(kRed);
    RunFirst(running);
    for (const TransitionKind& kind : AllTransitionKinds()) {
        // Each kind refuses a null in scene and refuses the scene that is already running.
        EXPECT_EQ(nullptr, kind.make(kDuration, nullptr)) << kind.name << " null scene";
        EXPECT_EQ(nullptr, kind.make(kDuration, running)) << kind.name << " the running scene";
    }
    // The colour overload of Fade refuses a null scene too.
    EXPECT_EQ(nullptr, CCTransitionFade::create(kDuration, nullptr, ccc3(255, 255, 255)));
    // A made transition keeps its scenes: a second init is refused and changes nothing.
    CCScene* in = RecordingScene::create(kBlue);
    CCTransitionScene* made = CCTransitionMoveInL::create(kDuration, in);
    ASSERT_NE(nullptr, made);
    CCScene* other = RecordingScene::create(kBlue);
    // A refused second init leaves the in and out scenes as they were.
    EXPECT_FALSE(made->initWithDuration(kDuration, other));
    EXPECT_EQ(in, made->getInScene());
    EXPECT_EQ(running, made->getOutScene());
    // A retain count of 1 shows the refused init took no reference on the other scene.
    EXPECT_EQ(1u, other->retainCount());
    // PageTurn also refuses the running scene when back is true.
    EXPECT_EQ(nullptr, CCTransitionPageTurn::create(kDuration, running, true));
    // Nothing was entered, so touch dispatch was never switched off.
    EXPECT_TRUE(TouchesOn());
}

TEST_F(TransitionTest, TouchesReachNoLayerWhileTheTransitionRuns) {
    RecordingScene* out = RecordingScene::create(kRed);
    CCLayer* layer = CCLayer::create();
    layer->registerScriptTouchHandler(1);
    layer->setTouchEnabled(true);
    out->addChild(layer);
    RunFirst(out);
    Tap(10, 10);
    // In this fixture, one tap on a touch-enabled layer records two events.
    ASSERT_EQ(2u, m_pEngine->events.size());

    Enter(CCTransitionFade::create(kDuration, RecordingScene::create(kBlue)));
    Tap(10, 10);
    // While the transition runs, the tap adds no event.
    EXPECT_EQ(2u, m_pEngine->events.size());
}

TEST_F(TransitionTest, AScenePutInPlaceOfARunningTransitionEntersAndTheInSceneLeaves) {
    RecordingScene* out = RecordingScene::create(kRed);
    RunFirst(out);
    out->retain();
    RecordingScene* in = RecordingScene::create(kBlue);
    in->retain();
    CCLayer* layer = CCLayer::create();
    layer->registerScriptTouchHandler(1);
    layer->setTouchEnabled(true);
    in->addChild(layer);
    Enter(CCTransitionFlipX::create(kDuration, in, kCCTransitionOrientationRightOver));
    // Stops a quarter of the way through, while the flip still hides the in scene.
    StepTo(kDuration / 4);

    RecordingScene* other = RecordingScene::create(kRed);
    m_pDirector->replaceScene(other);
    m_pClock->advance(kStep);
    EXPECT_EQ(other, m_pDirector->getRunningScene());
    EXPECT_TRUE(other->isRunning());
    // The replacing scene gets the full enter and arrive sequence once.
    EXPECT_EQ(1, other->entered);
    EXPECT_EQ(1, other->arrived);
    EXPECT_TRUE(TouchesOn());
    // Neither scene of the transition stays on: the in scene's layer takes no touch.
    EXPECT_FALSE(in->isRunning());
    EXPECT_EQ(1, in->exited);
    // The in scene is exited and cleaned up without ever arriving.
    EXPECT_EQ(0, in->arrived);
    EXPECT_EQ(1, in->cleaned);
    EXPECT_EQ(1, out->exited);
    EXPECT_EQ(1, out->cleaned);
    Tap(10, 10);
    // With both of the transition's scenes off, the in scene's touch layer records nothing.
    EXPECT_TRUE(m_pEngine->events.empty());
    in->release();
    out->release();
}

TEST_F(TransitionTest, APushedTransitionPoppedBeforeItsEndGivesTheOutSceneBack) {
    RecordingScene* out = RecordingScene::create(kRed);
    RunFirst(out);
    out->runAction(CCDelayTime::create(100));
    m_pDirector->pushScene(CCTransitionCrossFade::create(kDuration, RecordingScene::create(kBlue)));
    m_pClock->advance(kStep);
    // Two frames: one makes the pushed transition the running scene, and one steps it.
    m_pClock->advance(kStep);
    m_pDirector->popScene();
    m_pClock->advance(kStep);
    EXPECT_EQ(out, m_pDirector->getRunningScene());
    EXPECT_TRUE(out->isRunning());
    // Popping early gives back the out scene uncleaned, with its delay still attached.
    EXPECT_EQ(0, out->cleaned);
    EXPECT_EQ(1u, Actions(out));
    EXPECT_TRUE(TouchesOn());
}

TEST_F(TransitionTest, TheSceneAskedForLastRunsWhenAnEarlierTransitionEndsFirst) {
    RunFirst(RecordingScene::create(kRed));
    RecordingScene* first = RecordingScene::create(kBlue);
    first->retain();
    Enter(CCTransitionMoveInL::create(kDuration, first));
    StepTo(kDuration / 2);
    RecordingScene* last = RecordingScene::create(kRed);
    // A second tap: a longer transition to another scene, while the first one runs.
    m_pDirector->replaceScene(CCTransitionSlideInR::create(2 * kDuration, last));
    // Frames are counted from the second request. It must take at least the longer duration, so
    // the first transition's earlier end does not hand over to first.
    const int frames = StepUntilRunning(last);
    ASSERT_GT(frames, 0) << "the scene asked for last never ran";
    EXPECT_GE(frames * kStep, 2 * kDuration - 1e-3);
    // Ten more frames show that nothing switches the running scene back afterwards.
    for (int i = 0; i < 10; ++i) m_pClock->advance(kStep);
    EXPECT_EQ(last, m_pDirector->getRunningScene());
    EXPECT_FALSE(first->isRunning());
    // The first in scene never arrives.
    EXPECT_EQ(0, first->arrived);
    EXPECT_TRUE(TouchesOn());
    first->release();
}

TEST_F(TransitionTest, ATransitionAskedForAgainInItsLastFrameStillHandsOver) {
    RunFirst(RecordingScene::create(kRed));
    RecordingScene* in = RecordingScene::create(kBlue);
    // The plain kind runs its finishing action on itself.
    CCTransitionScene* transition = CCTransitionScene::create(kDuration, in);
    Enter(transition);
    // The plain kind's finishing action lives on the transition itself, so its action count tracks
    // when it ends.
    ASSERT_GT(Actions(transition), 0u);
    // The frame that ends its actions asks for the hand-over; the transition itself is
    // asked for again before the frame that makes it.
    int frames = 0;
    while (Actions(transition) > 0 && frames++ < 200) m_pClock->advance(kStep);
    ASSERT_EQ(transition, m_pDirector->getRunningScene());
    // Asks for the running transition again, before the frame that would make the hand-over.
    m_pDirector->replaceScene(transition);
    // Allows up to 10 frames for the in scene to take over anyway.
    ASSERT_GT(StepUntilRunning(in, 10), 0) << "the in scene never ran";
    EXPECT_EQ(1, in->arrived);
    EXPECT_TRUE(TouchesOn());
}

TEST_F(TransitionTest, AFadeReplacedBeforeItsEndLetsGoOfItselfAndItsScenes) {
    for (const char* kind : {"Fade", "CrossFade"}) {
        RecordingScene* out = RecordingScene::create(kRed);
        Show(out);
        out->retain();
        RecordingScene* in = RecordingScene::create(kBlue);
        in->retain();
        // The static_cast gives both arms of the conditional the common base type.
        CCTransitionScene* transition = std::string(kind) == "Fade"
                                            ? static_cast<CCTransitionScene*>(CCTransitionFade::create(kDuration, in))
                                            : CCTransitionCrossFade::create(kDuration, in);
        transition->retain();
        Enter(transition);
        StepTo(kDuration / 4);
        m_pDirector->replaceScene(RecordingScene::create(kRed));
        m_pClock->advance(kStep);
        // Two frames: one makes the replacing scene run, and one lets the autorelease pool drain.
        m_pClock->advance(kStep);
        // Only this test's own references are left: the transition goes with it, and its
        // scenes with the transition.
        EXPECT_EQ(1u, transition->retainCount()) << kind;
        transition->release();
        // Once the transition is released, the scenes keep only this test's references.
        EXPECT_EQ(1u, in->retainCount()) << kind;
        EXPECT_EQ(1u, out->retainCount()) << kind;
        in->release();
        out->release();
    }
}

TEST_F(TransitionTest, TheInSceneAskedForDirectlyArrivesWithItsActions) {
    RecordingScene* out = RecordingScene::create(kRed);
    RunFirst(out);
    out->retain();
    RecordingScene* in = RecordingScene::create(kBlue);
    CCNode* child = CCNode::create();
    in->addChild(child);
    Enter(CCTransitionMoveInL::create(kDuration, in));
    // These actions are added after entering, so they belong to the scene and not to the
    // transition.
    in->runAction(CCDelayTime::create(100));
    child->runAction(CCDelayTime::create(100));
    StepTo(kDuration / 4);

    // Asking for the in scene directly ends the transition early.
    m_pDirector->replaceScene(in);
    m_pClock->advance(kStep);
    EXPECT_EQ(in, m_pDirector->getRunningScene());
    EXPECT_TRUE(in->isRunning());
    EXPECT_EQ(0, in->cleaned);
    EXPECT_EQ(1, in->entered);
    EXPECT_EQ(1, in->arrived);
    EXPECT_EQ(1u, Actions(in)) << "the scene's own action kept, the transition's move stopped";
    // The child's action survives too.
    EXPECT_EQ(1u, Actions(child));
    EXPECT_EQ(1, out->cleaned);
    EXPECT_TRUE(TouchesOn());
    // Forty more frames show the stopped move never resumes: the in scene stays untransformed.
    for (int i = 0; i < 40; ++i) m_pClock->advance(kStep);
    EXPECT_EQ(in, m_pDirector->getRunningScene());
    ExpectUntransformed(in, "in");
    out->release();
}

// Made with new and never initialised, as a script can: run by the director or drawn
// as a child, it passes between two empty scenes instead of reaching for scenes it
// does not have.
TEST_F(TransitionTest, ATransitionNeverInitialisedPassesBetweenEmptyScenes) {
    RecordingScene* first = RecordingScene::create(kRed);
    RunFirst(first);
    // Each maker news up an uninitialised instance, so the run and child uses below get distinct
    // objects.
    const std::vector<std::function<CCTransitionScene*()>> makers = {
        [] { return new CCTransitionScene(); },   [] { return new CCTransitionFade(); },
        [] { return new CCTransitionMoveInL(); }, [] { return new CCTransitionCrossFade(); },
        [] { return new CCTransitionFlipX(); },   [] { return new CCTransitionProgressRadialCW(); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        CCTransitionScene* run = makers[i]();
        // Autorelease balances the new, leaving ownership to the director or the parent.
        run->autorelease();
        m_pDirector->replaceScene(run);
        // An uninitialised transition still gets to run, within 5 frames.
        ASSERT_GT(StepUntilRunning(run, 5), 0) << i;
        for (int f = 0; f < 5; ++f) m_pClock->advance(kStep);
        // After a few frames it has handed over, and the running scene is an empty one.
        EXPECT_NE(run, m_pDirector->getRunningScene()) << i;
        EXPECT_EQ(0u, m_pDirector->getRunningScene()->getChildrenCount()) << i;
        EXPECT_TRUE(TouchesOn()) << i;

        CCTransitionScene* child = makers[i]();
        child->autorelease();
        // Drawn as a child of the running scene for three frames, then removed with cleanup.
        m_pDirector->getRunningScene()->addChild(child);
        for (int f = 0; f < 3; ++f) m_pClock->advance(kStep);
        child->removeFromParentAndCleanup(true);
        m_pClock->advance(kStep);
    }
}

}  // namespace

}  // namespace rztest
