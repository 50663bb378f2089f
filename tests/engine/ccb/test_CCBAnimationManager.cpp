// Playing scene-file timelines with a fixed time step: tweened starts, keyframe
// segments and their easing, callbacks, rotations, visibility, base values, chaining,
// replacement, the delegate, and what bad timelines do instead of failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "actions/CCActionMove.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCString.h"
#include "ccb/CCBFileLoader.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCBSequence.h"
#include "ccb/TimelineFixture.h"
#include "gl/GLTestContext.h"
#include "nodes/CCNodeRGBA.h"
#include "nodes/SceneTestEnv.h"
#include "sprites/CCSpriteFrame.h"
#include "support/CCFileUtils.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::TimelineClock;

namespace {

// A node or an owner that resolves the callbacks "a", "b" and "c" and records each
// call as "<name>@<time>".
template <class Base>
class Callbacks : public Base, public CCBSelectorResolver {
public:
    std::vector<std::string> calls;
    // Every name asked for, in order, including names that resolve to nothing; an empty name is
    // never asked.
    std::vector<std::string> resolved;
    // Read on every callback, so it must point at a live time before any callback fires; the
    // fixture points it at m_fNowShadow.
    const float* pNow = nullptr;
    std::string who;
    CCNode* lastSender = nullptr;

    void a(CCNode* sender) { note("a", sender); }
    void b(CCNode* sender) { note("b", sender); }
    void c(CCNode* sender) { note("c", sender); }

    // Resolves "a", "b" and "c" to the member callbacks and answers null for any other name. It
    // also checks that the target asked about is this object.
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject* target, const char* name) override {
        EXPECT_EQ(static_cast<CCObject*>(this), target);
        resolved.push_back(name);
        if (!std::strcmp(name, "a")) return callfuncN_selector(Callbacks::a);
        if (!std::strcmp(name, "b")) return callfuncN_selector(Callbacks::b);
        if (!std::strcmp(name, "c")) return callfuncN_selector(Callbacks::c);
        return nullptr;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char*) override { return nullptr; }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override { return nullptr; }

private:
    void note(const char* name, CCNode* sender) {
        // std::to_string gives six decimals, and the first five characters are kept: 0 becomes
        // "0.000" and 0.53125 becomes "0.531". Checks near 0.5 therefore compare only the "0.5"
        // prefix.
        calls.push_back(who + name + "@" + std::to_string(*pNow).substr(0, 5));
        lastSender = sender;
    }
};

using CallbackRoot = Callbacks<CCNode>;

// Succeeds when both coordinates are within 0.001 of the expected ones; on failure it reports the
// actual position.
testing::AssertionResult placedAt(CCNode* node, float x, float y) {
    const CCPoint& p = node->getPosition();
    if (std::fabs(p.x - x) < 0.001f && std::fabs(p.y - y) < 0.001f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), not (" << x << ", " << y << ")";
}
using CallbackOwner = Callbacks<CCObject>;

// Each test gets a clock with its manager, a 320×480 callback root, and one RGBA child that holds
// opacity and colour.
class CCBAnimationPlay : public e2dtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_pClock = new TimelineClock();
        m_pRoot = new CallbackRoot();
        m_pRoot->init();
        m_pRoot->pNow = &m_fNowShadow;
        m_pRoot->who = "root:";
        m_pRoot->setContentSize(CCSize(320, 480));
        m_pChild = CCNodeRGBA::create();
        m_pRoot->addChild(m_pChild);
        manager()->setRootNode(m_pRoot);
        // Without this the root would not be running, and the actions a timeline places on it and
        // its child would not step when the scheduler updates.
        m_pRoot->onEnter();  // a running node: its actions step
    }
    // The root is taken out of the running state before the clock and its manager go, and the root
    // is released last.
    void TearDown() override {
        m_pRoot->onExit();
        delete m_pClock;
        m_pRoot->release();
        SceneTest::TearDown();
    }
    CCBAnimationManager* manager() { return m_pClock->manager(); }
    TimelineClock& clock() { return *m_pClock; }
    // Steps one kStep at a time and sets the shadow time before each frame, so callbacks record
    // the time of the frame they fire in. The kStep/4 slack absorbs float error: from 0.96875
    // toward 1, 1.0 ≤ 1.0078 allows one more step.
    void advanceTo(float t) {
        while (clock().now() + TimelineClock::kStep <= t + TimelineClock::kStep / 4) {
            m_fNowShadow = clock().now() + TimelineClock::kStep;
            clock().advanceTo(m_fNowShadow);
        }
    }
    // The shadow time is reset before the start's zero-length first frame, so callbacks at 0
    // record 0.000.
    void start(int id, float tween = 0) {
        m_fNowShadow = 0;
        clock().start(id, tween);
    }
    // A position property with its base value, on the child.
    void positionTrack(int seqId, std::initializer_list<CCBKeyframe*> keyframes, float baseX = 0, float baseY = 0) {
        // The base value is set before the track, because position tracks without a base value are
        // refused (see the test further down).
        manager()->setBaseValue(TimelineClock::based(baseX, baseY), m_pChild, "position");
        clock().addProperty(m_pChild, seqId, "position", keyframes);
    }
    static CCBKeyframe* at(float time, CCObject* value, int easing = kCCBKeyframeEasingLinear, float opt = 0) {
        return TimelineClock::keyframe(time, value, easing, opt);
    }
    static CCArray* xy(float x, float y) { return TimelineClock::pair(x, y); }

    TimelineClock* m_pClock = nullptr;
    CallbackRoot* m_pRoot = nullptr;
    CCNodeRGBA* m_pChild = nullptr;
    float m_fNowShadow = 0;
};

}  // namespace

// ===== starting, tweening, segments =====

TEST_F(CCBAnimationPlay, TweenedStartThenKeyframesAtOneAndTwoSeconds) {
    // With a tween of 0.5 every keyframe time shifts by 0.5. The node moves from 50 to 100 over
    // the first 0.5 s, holds until 1.5, and then goes from 100 to 200 between 1.5 and 2.5.
    // Completion comes at 3.0 + 0.5.
    clock().addSequence(0, "intro", 3.0f);
    positionTrack(0, {at(1, xy(100, 10)), at(2, xy(200, 20))});
    m_pChild->setPosition(CCPoint(50, 0));

    // The start's first frame takes no time, so the tween has not yet moved the node.
    start(0, 0.5f);
    EXPECT_FLOAT_EQ(50, m_pChild->getPosition().x);
    struct Sample {
        float t, x;
    } samples[] = {{0.25f, 75}, {0.5f, 100}, {1.0f, 100}, {1.5f, 100}, {2.0f, 150}, {2.5f, 200}, {3.25f, 200}};
    for (const Sample& s : samples) {
        advanceTo(s.t);
        EXPECT_NEAR(s.x, m_pChild->getPosition().x, 0.01f) << "at " << s.t;
    }
    EXPECT_TRUE(clock().heard().empty()) << "completion waits for the duration plus the tween";
    // One step before 3.5 s the timeline has not yet completed.
    advanceTo(3.5f - TimelineClock::kStep);
    EXPECT_TRUE(clock().heard().empty());
    advanceTo(3.5f);
    ASSERT_EQ(1u, clock().heard().size());
    EXPECT_EQ("intro", clock().heard()[0].name);
    EXPECT_EQ("", clock().heard()[0].running) << "nothing chained";
    // With no chained timeline, nothing runs after the completion.
    EXPECT_EQ(nullptr, manager()->getRunningSequenceName());
}

// A track with one keyframe is set at the start whatever that keyframe's time, and runs no action.
// runAnimations is called directly because no frame is needed.
TEST_F(CCBAnimationPlay, SingleKeyframeIsSetAtStartWithoutAction) {
    clock().addSequence(0, "pose", 1.0f);
    clock().addProperty(m_pChild, 0, "rotation", {at(0.5f, TimelineClock::number(45))});
    positionTrack(0, {at(0.75f, xy(30, 40))});
    manager()->runAnimations(0, 0);
    EXPECT_FLOAT_EQ(45, m_pChild->getRotation());
    EXPECT_TRUE(placedAt(m_pChild, 30, 40));
    EXPECT_EQ(0u, m_pChild->numberOfRunningActions());
    EXPECT_STREQ("pose", manager()->getRunningSequenceName());
}

// A track's actions are gathered on the stack up to a few keyframes and on the heap
// beyond: long tracks play every segment, after the delay to their first keyframe.
TEST_F(CCBAnimationPlay, TracksOfManyKeyframesPlayEverySegment) {
    // Keyframe k sits at time k+1 with rotation 10k, and the duration is n+1. The counts straddle
    // the small-size path the comment above mentions. Each n has its own timeline id, so each
    // start replaces the one before.
    for (int n : {2, 7, 8, 9, 12}) {
        clock().addSequence(n, ("track" + std::to_string(n)).c_str(), float(n + 1));
        CCBSequenceProperty* prop = clock().addProperty(m_pChild, n, "rotation", {});
        for (int k = 0; k < n; ++k) prop->getKeyframes()->addObject(at(float(k + 1), TimelineClock::number(10.0f * k)));
        start(n);
        for (int k = 0; k < n; ++k) {
            advanceTo(float(k + 1));
            EXPECT_NEAR(10.0f * k, m_pChild->getRotation(), 0.01f) << n << " keyframes, at " << k + 1;
            // The last keyframe has no segment after it, so there is no half-way sample.
            if (k + 1 == n) break;
            advanceTo(float(k + 1) + 0.5f);
            EXPECT_NEAR(10.0f * k + 5, m_pChild->getRotation(), 0.01f) << n << " keyframes, at " << k + 1.5f;
        }
    }
}

// The turn from 350 to 10 goes back through all 340 degrees, not forward by 20 across 360. At t =
// 0.5 it is 350 − 170 = 180.
TEST_F(CCBAnimationPlay, RotationTurnsBackThroughTheWholeDifference) {
    clock().addSequence(0, "spin", 1.0f);
    clock().addProperty(m_pChild, 0, "rotation", {at(0, TimelineClock::number(350)), at(1, TimelineClock::number(10))});
    start(0);
    EXPECT_FLOAT_EQ(350, m_pChild->getRotation());
    float last = 350;
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
        advanceTo(t);
        EXPECT_NEAR(350 - 340 * t, m_pChild->getRotation(), 0.01f) << "at " << t;
        EXPECT_LT(m_pChild->getRotation(), last);
        last = m_pChild->getRotation();
    }
}

// Rotation values are not wrapped: 20 to 380 is halfway at 200, and 0 to −90 is halfway at −45.
TEST_F(CCBAnimationPlay, RotationAboutEachAxis) {
    clock().addSequence(0, "tilt", 1.0f);
    clock().addProperty(m_pChild, 0, "rotationX", {at(0, TimelineClock::number(0)), at(1, TimelineClock::number(-90))});
    clock().addProperty(m_pChild, 0, "rotationY",
                        {at(0, TimelineClock::number(20)), at(1, TimelineClock::number(380))});
    start(0);
    advanceTo(0.5f);
    EXPECT_NEAR(-45, m_pChild->getRotationX(), 0.01f);
    EXPECT_NEAR(200, m_pChild->getRotationY(), 0.01f);
}

// Each case moves x from 0 to 100 in one second with the first keyframe's easing. CubicIn with
// option 2 gives 0.5² = 0.25, so 25. CubicOut gives 0.5^(1/2) ≈ 0.7071, so 70.71. BounceIn gives 1
// − 0.765625 = 0.234375. An instant segment shows its end value from the start.
TEST_F(CCBAnimationPlay, EasingOfASegment) {
    struct Case {
        int easing;
        float option;
        float xAtStart, xAtHalf;
    } cases[] = {
        {kCCBKeyframeEasingInstant, 0, 100, 100},
        {kCCBKeyframeEasingLinear, 0, 0, 50},
        {kCCBKeyframeEasingCubicIn, 2, 0, 25},
        {kCCBKeyframeEasingCubicOut, 2, 0, 70.7107f},
        {kCCBKeyframeEasingCubicInOut, 2, 0, 50},
        {kCCBKeyframeEasingBounceIn, 0, 0, 23.4375f},
        {99, 0, 0, 50},  // unknown: linear, logged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.easing);
        // The easing value doubles as the timeline id, so every case runs its own timeline.
        clock().addSequence(c.easing, "ease", 1.0f);
        positionTrack(c.easing, {at(0, xy(0, 0), c.easing, c.option), at(1, xy(100, 0))});
        // The capture spans the whole case, so the line logged when the segment is built is
        // caught.
        rztest::StdoutCapture out;
        start(c.easing);
        EXPECT_NEAR(c.xAtStart, m_pChild->getPosition().x, 0.01f);
        advanceTo(0.5f);
        EXPECT_NEAR(c.xAtHalf, m_pChild->getPosition().x, 0.01f);
        advanceTo(1.0f);
        EXPECT_NEAR(100, m_pChild->getPosition().x, 0.01f);
        const std::string log = out.Take();
        // Only the unknown easing may log, and the test matches the line text exactly as the
        // engine writes it.
        EXPECT_EQ(c.easing == 99, log.find("CCBReader: Unkown easing type 99") != std::string::npos) << log;
    }
}

// At half time, opacity 255→55 gives 155, colour 0→(200,100,50) gives red 100 and green 50, skew
// (0,0)→(20,−10) gives (10,−5), and scale (1,1)→(3,2) gives (2,1.5).
TEST_F(CCBAnimationPlay, OpacityColourSkewAndScale) {
    clock().addSequence(0, "mix", 1.0f);
    clock().addProperty(m_pChild, 0, "opacity",
                        {at(0, CCBValue::create((unsigned char)255)), at(1, CCBValue::create((unsigned char)55))});
    clock().addProperty(
        m_pChild, 0, "color",
        {at(0, ccColor3BWapper::create(ccc3(0, 0, 0))), at(1, ccColor3BWapper::create(ccc3(200, 100, 50)))});
    clock().addProperty(m_pChild, 0, "skew", {at(0, xy(0, 0)), at(1, xy(20, -10))});
    manager()->setBaseValue(TimelineClock::based(1, 1, kCCBScaleTypeMultiplyResolution), m_pChild, "scale");
    clock().addProperty(m_pChild, 0, "scale", {at(0, xy(1, 1)), at(1, xy(3, 2))});
    start(0);
    advanceTo(0.5f);
    EXPECT_EQ(155, m_pChild->getOpacity());
    EXPECT_EQ(100, m_pChild->getColor().r);
    EXPECT_EQ(50, m_pChild->getColor().g);
    EXPECT_NEAR(10, m_pChild->getSkewX(), 0.01f);
    EXPECT_NEAR(-5, m_pChild->getSkewY(), 0.01f);
    EXPECT_NEAR(2, m_pChild->getScaleX(), 0.01f);
    EXPECT_NEAR(1.5f, m_pChild->getScaleY(), 0.01f);
}

// Keyframe values follow the base value's position type. Top-right in a 320×480 parent turns
// (10,20) into (310,460) and (20,40) into (300,440).
TEST_F(CCBAnimationPlay, PositionTypesFollowTheParentsContainer) {
    clock().addSequence(0, "corner", 1.0f);
    manager()->setBaseValue(TimelineClock::based(0, 0, kCCBPositionTypeRelativeTopRight), m_pChild, "position");
    clock().addProperty(m_pChild, 0, "position", {at(0, xy(10, 20)), at(1, xy(20, 40))});
    start(0);
    EXPECT_TRUE(placedAt(m_pChild, 310, 460));
    advanceTo(1);
    EXPECT_TRUE(placedAt(m_pChild, 300, 440));
    // Each start takes the base value's type and the parent's size as they are then.
    manager()->setBaseValue(TimelineClock::based(0, 0, kCCBPositionTypeRelativeBottomLeft), m_pChild, "position");
    // Bottom-left takes the keyframe values as they are.
    start(0);
    EXPECT_TRUE(placedAt(m_pChild, 10, 20));
    advanceTo(1);
    EXPECT_TRUE(placedAt(m_pChild, 20, 40));
    manager()->setBaseValue(TimelineClock::based(0, 0, kCCBPositionTypeRelativeTopRight), m_pChild, "position");
    m_pRoot->setContentSize(CCSize(200, 100));
    // After the parent's size changes to 200×100, top-right turns (10,20) into (190,80) and
    // (20,40) into (180,60).
    start(0);
    EXPECT_TRUE(placedAt(m_pChild, 190, 80));
    advanceTo(1);
    EXPECT_TRUE(placedAt(m_pChild, 180, 60));
}

// A visibility keyframe switches only when its segment ends, whatever its easing. The node is
// hidden before the start, and the keyframe at 0 shows it at once.
TEST_F(CCBAnimationPlay, VisibleSwitchesAtTheSegmentsEndWhateverItsEasing) {
    for (int easing : {kCCBKeyframeEasingInstant, kCCBKeyframeEasingLinear, kCCBKeyframeEasingCubicIn}) {
        SCOPED_TRACE(easing);
        clock().addSequence(easing, "blink", 2.0f);
        clock().addProperty(m_pChild, easing, "visible",
                            {at(0, TimelineClock::flag(true), easing, 2), at(1, TimelineClock::flag(false), easing, 2),
                             at(1.5f, TimelineClock::flag(true))});
        m_pChild->setVisible(false);
        start(easing);
        EXPECT_TRUE(m_pChild->isVisible()) << "the first frame at once";
        advanceTo(1 - TimelineClock::kStep);
        EXPECT_TRUE(m_pChild->isVisible());
        advanceTo(1);
        EXPECT_FALSE(m_pChild->isVisible());
        advanceTo(1.5f - TimelineClock::kStep);
        EXPECT_FALSE(m_pChild->isVisible());
        advanceTo(1.5f);
        EXPECT_TRUE(m_pChild->isVisible());
    }
}

// ===== callbacks =====

TEST_F(CCBAnimationPlay, CallbacksAtZeroFireAtOnceAndBackToBack) {
    // The owner records with the same shadow time as the root, and the prefix "owner:" tells its
    // calls apart.
    CallbackOwner* owner = new CallbackOwner();
    owner->pNow = &m_fNowShadow;
    owner->who = "owner:";
    manager()->setOwner(owner);
    CCBSequence* seq = clock().addSequence(0, "talk", 1.0f);
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    // A callback keyframe's value is an array of the callback name and the target type written as
    // text.
    auto callback = [&](float time, const char* name, int target) {
        channel->getKeyframes()->addObject(TimelineClock::keyframe(
            time, CCArray::create(CCString::create(name), CCString::createWithFormat("%d", target), nullptr)));
    };
    callback(0, "a", kCCBTargetTypeDocumentRoot);
    callback(0, "b", kCCBTargetTypeOwner);
    callback(0, "a", kCCBTargetTypeNone);         // no target: only its delay
    callback(0.25f, "zzz", kCCBTargetTypeOwner);  // unresolved: only its delay
    callback(0.5f, "c", kCCBTargetTypeDocumentRoot);
    callback(0.5f, "", kCCBTargetTypeOwner);  // no name: not even asked
    callback(0.5f, "a", kCCBTargetTypeOwner);
    seq->setCallbackChannel(channel);

    // The tween does not shift callback times, and nothing fires until a frame runs. The clock's
    // start below runs the timeline a second time, so names are resolved twice.
    manager()->runAnimations(0, 0.75f);  // callbacks keep their times: no tween shift
    EXPECT_TRUE(m_pRoot->calls.empty() && owner->calls.empty()) << "nothing before the first frame";
    m_fNowShadow = 0;
    clock().start(0, 0.75f);
    // Of the three callbacks at 0, only the root's "a" and the owner's "b" fire; the one with no
    // target fires nowhere.
    EXPECT_EQ((std::vector<std::string>{"root:a@0.000"}), m_pRoot->calls);
    EXPECT_EQ((std::vector<std::string>{"owner:b@0.000"}), owner->calls);
    EXPECT_EQ(m_pRoot, owner->lastSender) << "the callback gets the node running it, the root";
    advanceTo(0.5f - TimelineClock::kStep);
    EXPECT_EQ(1u, m_pRoot->calls.size());
    // The pair at 0 s counts as the engine's smallest duration, so the keyframes at
    // 0.5 s fire in the frame that passes 0.5 s.
    advanceTo(0.5f + TimelineClock::kStep);
    ASSERT_EQ(2u, m_pRoot->calls.size());
    // The frame that passes 0.5 s runs at a time such as 0.53125, so only the "0.5" prefix is
    // compared.
    EXPECT_EQ("root:c@0.5", m_pRoot->calls[1].substr(0, 10));
    ASSERT_EQ(2u, owner->calls.size());
    EXPECT_EQ("owner:a@0.5", owner->calls[1].substr(0, 11));
    // The owner is asked for b, zzz and a on each of the two starts. The empty name is never asked
    // for.
    EXPECT_EQ((std::vector<std::string>{"b", "zzz", "a", "b", "zzz", "a"}), owner->resolved)
        << "resolved anew at each start";
    // The owner is detached before its last reference is dropped.
    manager()->setOwner(nullptr);
    owner->release();
}

// The owner a script hands the reader may go before the document: a node owner is
// tracked (forgotten when destroyed), any other owner is held until replaced.
TEST_F(CCBAnimationPlay, AnOwnerLetGoBeforeTheTimelineStarts) {
    CCBSequence* seq = clock().addSequence(0, "main", 1.0f);
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    channel->getKeyframes()->addObject(TimelineClock::keyframe(
        0, CCArray::create(CCString::create("a"), CCString::createWithFormat("%d", kCCBTargetTypeOwner), nullptr)));
    seq->setCallbackChannel(channel);

    CallbackRoot* nodeOwner = new CallbackRoot();
    nodeOwner->init();
    manager()->setOwner(nodeOwner);
    // The manager takes no reference on a node owner.
    EXPECT_EQ(1u, nodeOwner->retainCount()) << "a node owner is not held";
    // This destroys the node owner, and the manager forgets it.
    nodeOwner->release();
    EXPECT_EQ(nullptr, manager()->getOwner());
    start(0);
    advanceTo(0.1f);
    // The callback at 0 targets an owner, and with no owner left nothing is called.
    EXPECT_TRUE(m_pRoot->calls.empty());

    CallbackOwner* objectOwner = new CallbackOwner();
    objectOwner->pNow = &m_fNowShadow;
    manager()->setOwner(objectOwner);
    // The manager holds a non-node owner, so it stays alive after this release.
    objectOwner->release();
    ASSERT_EQ(objectOwner, manager()->getOwner()) << "any other owner is held";
    start(0);
    // The callback at 0 fired during the start's zero-length first frame.
    EXPECT_EQ(1u, objectOwner->calls.size());
    // Detaching gives up the manager's reference, which is the owner's last one.
    manager()->setOwner(nullptr);
}

// A script-controlled manager neither resolves nor calls callbacks, but its delegate still hears
// the completion.
TEST_F(CCBAnimationPlay, ScriptControlledTimelinesRunNoCallbacks) {
    manager()->setScriptControlled(true);
    CCBSequence* seq = clock().addSequence(0, "talk", 1.0f);
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    channel->getKeyframes()->addObject(
        TimelineClock::keyframe(0.25f, CCArray::create(CCString::create("a"), CCString::create("1"), nullptr)));
    seq->setCallbackChannel(channel);
    start(0);
    advanceTo(1.0f);
    EXPECT_TRUE(m_pRoot->resolved.empty());
    EXPECT_TRUE(m_pRoot->calls.empty());
    EXPECT_EQ(1u, clock().heard().size());
}

// ===== base values, chaining, replacement =====

TEST_F(CCBAnimationPlay, PropertyTheNextTimelineDoesNotAnimateReturnsToItsBase) {
    // Base position is (10,20). Timeline 0 moves the child and timeline 1 only turns it. Starting
    // timeline 1 sends the position back to its base, at once or over the tween.
    for (float tween : {0.0f, 0.5f}) {
        SCOPED_TRACE(tween);
        clock().addSequence(0, "move", 1.0f);
        clock().addSequence(1, "turn", 1.0f);
        positionTrack(0, {at(0, xy(0, 0)), at(1, xy(100, 50))}, 10, 20);
        manager()->setBaseValue(TimelineClock::number(0), m_pChild, "rotation");
        clock().addProperty(m_pChild, 1, "rotation",
                            {at(0, TimelineClock::number(0)), at(1, TimelineClock::number(90))});
        start(0);
        advanceTo(1);
        ASSERT_TRUE(placedAt(m_pChild, 100, 50));
        start(1, tween);
        if (tween > 0) {
            advanceTo(0.25f);
            // A quarter second into a half-second tween, the child is halfway from (100,50) to
            // (10,20), at (55,35).
            EXPECT_NEAR(55, m_pChild->getPosition().x, 0.01f) << "tweened half way";
            EXPECT_NEAR(35, m_pChild->getPosition().y, 0.01f);
            advanceTo(tween);
        }
        EXPECT_TRUE(placedAt(m_pChild, 10, 20));
        // Clears the timelines so the next pass can add ids 0 and 1 again. The node's property
        // tables stay, and addProperty replaces entries by name.
        manager()->getSequences()->removeAllObjects();
    }
}

// Each start's first frame takes no time, so a pass lasts its duration plus at most
// one frame.
TEST_F(CCBAnimationPlay, SelfChainedTimelineLoopsWithTheNextPassRunningWhenTold) {
    // The timeline chains to its own id 7, so each completion starts the next pass.
    clock().addSequence(7, "loop", 1.0f, 7);
    positionTrack(7, {at(0, xy(0, 0)), at(1, xy(100, 0))});
    start(7);
    while (clock().heard().size() < 3 && clock().now() < 10) advanceTo(clock().now() + TimelineClock::kStep);
    ASSERT_EQ(3u, clock().heard().size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ("loop", clock().heard()[i].name);
        EXPECT_EQ("loop", clock().heard()[i].running) << "the next pass already runs";
        const float end = float(i + 1);
        EXPECT_GE(clock().heard()[i].time, end);
        // Pass i ends at i+1 plus at most one zero-length frame per pass so far, hence at most
        // (i+1)·(1+kStep).
        EXPECT_LE(clock().heard()[i].time, end + end * TimelineClock::kStep);
    }
    // The fourth pass has run at most one step, so x ≤ 100·kStep = 3.125.
    EXPECT_LE(m_pChild->getPosition().x, 100 * TimelineClock::kStep + 0.01f) << "the fourth pass has just begun";
    EXPECT_STREQ("loop", manager()->getRunningSequenceName());
}

// The chained timeline is already running when the delegate hears the first completion. Intro ends
// exactly at 0.5 (16 steps), and idle ends within one step of 1.5.
TEST_F(CCBAnimationPlay, ChainedTimelineRunsBeforeTheDelegateHears) {
    clock().addSequence(0, "intro", 0.5f, 1);
    clock().addSequence(1, "idle", 1.0f);
    start(0);
    advanceTo(2.0f);
    ASSERT_EQ(2u, clock().heard().size());
    EXPECT_EQ("intro", clock().heard()[0].name);
    EXPECT_EQ("idle", clock().heard()[0].running);
    EXPECT_FLOAT_EQ(0.5f, clock().heard()[0].time);
    EXPECT_EQ("idle", clock().heard()[1].name);
    EXPECT_EQ("", clock().heard()[1].running);
    EXPECT_NEAR(1.5f, clock().heard()[1].time, TimelineClock::kStep + 0.001f);
}

// At 0.5 s the first timeline has x at 25. Starting the second, which has no position track, sends
// the child back to its base of 0 and stops the first timeline's segment, so the first never
// completes.
TEST_F(CCBAnimationPlay, ReplacedTimelineNeverCompletes) {
    clock().addSequence(0, "first", 1.0f);
    clock().addSequence(1, "second", 1.0f);
    positionTrack(0, {at(0, xy(0, 0)), at(2, xy(100, 0))});
    start(0);
    advanceTo(0.5f);
    start(1);
    const float moved = m_pChild->getPosition().x;
    EXPECT_STREQ("second", manager()->getRunningSequenceName());
    advanceTo(3.0f);
    ASSERT_EQ(1u, clock().heard().size());
    EXPECT_EQ("second", clock().heard()[0].name);
    EXPECT_FLOAT_EQ(0, moved) << "the node went back to its base when the second started";
    EXPECT_FLOAT_EQ(0, m_pChild->getPosition().x) << "the first timeline's segment was stopped";
}

// Whatever ran on the document's nodes before a start, on an animated node or one the
// timeline leaves alone, stops; each animated node runs just its track.
TEST_F(CCBAnimationPlay, StartStopsWhatRanOnEveryNodeOfTheDocument) {
    // Every node starts a 10-second move. Node idle is animated only in timeline 1, and node
    // second only in timeline 0.
    CCNode* idle = CCNode::create();
    CCNode* second = CCNode::create();
    m_pRoot->addChild(idle);
    m_pRoot->addChild(second);
    clock().addSequence(0, "main", 1.0f);
    clock().addSequence(1, "other", 1.0f);
    clock().addProperty(idle, 1, "rotation", {at(0, TimelineClock::number(5)), at(1, TimelineClock::number(9))});
    positionTrack(0, {at(0, xy(0, 0)), at(1, xy(100, 0))});
    clock().addProperty(second, 0, "rotation", {at(0, TimelineClock::number(0)), at(1, TimelineClock::number(90))});
    CCNode* nodes[] = {m_pChild, idle, second};
    for (CCNode* node : nodes) node->runAction(CCMoveBy::create(10, CCPoint(0, 1000)));
    start(0);
    // The start stopped all three moves. Only nodes with a track in timeline 0 run an action
    // again, one each.
    EXPECT_EQ(1u, m_pChild->numberOfRunningActions());
    EXPECT_EQ(0u, idle->numberOfRunningActions());
    EXPECT_EQ(1u, second->numberOfRunningActions());
    advanceTo(0.5f);
    EXPECT_TRUE(placedAt(m_pChild, 50, 0)) << "the earlier move stopped";
    // Node idle's move stopped before any frame moved it.
    EXPECT_TRUE(placedAt(idle, 0, 0));
    EXPECT_NEAR(45, second->getRotation(), 0.01f);
}

// Many nodes, their properties of several kinds, each given as its own dictionary:
// every track gets the change of its own kind, however many names the start meets.
TEST_F(CCBAnimationPlay, ManyNodesEachAnimateTheirOwnPropertyKind) {
    // Even nodes turn from i to i+10 and odd nodes fade from i to 200. Each node keeps the default
    // value of the property it does not animate.
    clock().addSequence(0, "main", 1.0f);
    std::vector<CCNodeRGBA*> nodes;
    for (int i = 0; i < 40; ++i) {
        CCNodeRGBA* node = CCNodeRGBA::create();
        m_pRoot->addChild(node);
        nodes.push_back(node);
        if (i % 2 == 0)
            clock().addProperty(node, 0, "rotation",
                                {at(0, TimelineClock::number(float(i))), at(1, TimelineClock::number(float(i + 10)))});
        else
            clock().addProperty(
                node, 0, "opacity",
                {at(0, CCBValue::create((unsigned char)i)), at(1, CCBValue::create((unsigned char)200))});
    }
    start(0);
    for (int i = 0; i < 40; ++i) {
        EXPECT_FLOAT_EQ(i % 2 == 0 ? float(i) : 0.0f, nodes[size_t(i)]->getRotation()) << i;
        EXPECT_EQ(i % 2 == 0 ? 255 : i, int(nodes[size_t(i)]->getOpacity())) << i;
        EXPECT_EQ(1u, nodes[size_t(i)]->numberOfRunningActions()) << i;
    }
    advanceTo(1.0f);
    for (int i = 0; i < 40; ++i) {
        EXPECT_NEAR(i % 2 == 0 ? float(i + 10) : 0.0f, nodes[size_t(i)]->getRotation(), 0.01f) << i;
        EXPECT_EQ(i % 2 == 0 ? 255 : 200, int(nodes[size_t(i)]->getOpacity())) << i;
    }
}

// A root that only its running actions hold (a script let go of it) lives through a
// start, which stops those actions first, and goes on held by the new timeline.
TEST_F(CCBAnimationPlay, RootHeldOnlyByItsActionsLivesThroughAStart) {
    clock().addSequence(0, "main", 1.0f);
    CCNode* root = new CCNode();
    root->init();
    root->runAction(CCMoveBy::create(10, CCPoint(0, 1)));
    manager()->setRootNode(root);
    root->release();
    // The pool the fixture pushed is drained, as at the end of a frame, leaving the running move
    // as the root's holder.
    CCPoolManager::sharedPoolManager()->pop();  // a frame: its running action holds it now
    start(0);
    ASSERT_EQ(root, manager()->getRootNode());
    // The start stopped the move, yet the root survives and runs one action, the timeline's own.
    EXPECT_EQ(1u, root->numberOfRunningActions()) << "the timeline's completion";
    // The fixture root is put back before the test root's last holder goes, so TearDown finds a
    // live root.
    manager()->setRootNode(m_pRoot);
    root->stopAllActions();  // its last holder
}

// Ids 4 and 2 share a name; the one added first (id 4) is run, and its single keyframe sets x to 4
// at once.
TEST_F(CCBAnimationPlay, RunByNameTakesTheFirstOfThatName) {
    clock().addSequence(4, "same", 0.5f);
    clock().addSequence(2, "same", 0.5f);
    positionTrack(4, {at(0, xy(4, 0))});
    positionTrack(2, {at(0, xy(2, 0))});
    manager()->runAnimations("same");
    EXPECT_FLOAT_EQ(4, m_pChild->getPosition().x);
}

// ===== what bad timelines do instead =====

TEST_F(CCBAnimationPlay, UnknownTimelineIsLoggedAndChangesNothing) {
    clock().addSequence(0, "main", 1.0f);
    positionTrack(0, {at(0, xy(0, 0)), at(1, xy(100, 0))});
    start(0);
    advanceTo(0.5f);
    struct Case {
        const char* name;  // null: by id
        int id;
        const char* logged;
    } cases[] = {{"nope", 0, "no timeline named \"nope\""},
                 {nullptr, 42, "no timeline with id 42"},
                 {nullptr, -1, "no timeline with id -1"}};
    // Each unknown name or id is logged. The tween given with it does nothing, and the running
    // timeline goes on.
    for (const Case& c : cases) {
        rztest::StdoutCapture out;
        if (c.name) manager()->runAnimations(c.name, 0.5f);
        else manager()->runAnimations(c.id, 0.5f);
        EXPECT_NE(std::string::npos, out.Take().find(c.logged)) << c.logged;
    }
    EXPECT_STREQ("main", manager()->getRunningSequenceName());
    advanceTo(1.0f);
    EXPECT_NEAR(100, m_pChild->getPosition().x, 0.01f) << "the running timeline went on";
    ASSERT_EQ(1u, clock().heard().size());
    EXPECT_EQ("main", clock().heard()[0].name);
}

// Without a root, the start is logged and no timeline becomes current.
TEST_F(CCBAnimationPlay, ManagerWithoutRootIsLoggedAndRunsNothing) {
    clock().addSequence(0, "main", 1.0f);
    manager()->setRootNode(nullptr);
    rztest::StdoutCapture out;
    manager()->runAnimations(0, 0);
    EXPECT_NE(std::string::npos, out.Take().find("no root node")) << "logged";
    EXPECT_EQ(nullptr, manager()->getRunningSequenceName());
}

// Each property gets its own timeline, whose id goes up by one and whose name is the property's.
// The node's own position (7,8) and scale 3 must survive, and the heard count equals the ids used
// so far.
TEST_F(CCBAnimationPlay, PositionOrScaleWithoutBaseValueIsLoggedAndLeftAlone) {
    int id = 0;
    for (const char* prop : {"position", "scale"}) {
        SCOPED_TRACE(prop);
        CCNode* node = CCNode::create();
        m_pRoot->addChild(node);
        node->setPosition(CCPoint(7, 8));
        node->setScale(3);
        clock().addSequence(id, prop, 1.0f);
        clock().addProperty(node, id, prop, {at(0, xy(0, 0)), at(1, xy(100, 100))});
        rztest::StdoutCapture out;
        start(id++, 0.25f);
        advanceTo(1.25f);
        const std::string log = out.Take();
        EXPECT_NE(std::string::npos, log.find(std::string(prop) + " of a node without its base value")) << log;
        EXPECT_TRUE(placedAt(node, 7, 8));
        EXPECT_FLOAT_EQ(3, node->getScaleX());
        ASSERT_EQ(size_t(id), clock().heard().size()) << "the timeline itself runs to its end";
        EXPECT_EQ(prop, clock().heard().back().name);
    }
}

// The child is an RGBA node, not a sprite. Keyframes at 0 and 0.5 each log once: one line from the
// first frame and one from the segment.
TEST_F(CCBAnimationPlay, DisplayFrameOnANodeThatIsNoSpriteIsLoggedAndLeftAlone) {
    clock().addSequence(0, "main", 1.0f);
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->autorelease();
    clock().addProperty(m_pChild, 0, "displayFrame", {at(0, frame), at(0.5f, frame)});
    rztest::StdoutCapture out;
    start(0);
    advanceTo(1.0f);
    const std::vector<std::string> lines = out.TakeLines();
    int count = 0;
    for (const std::string& line : lines)
        count += line.find("displayFrame on a node that is no sprite") != std::string::npos;
    EXPECT_EQ(2, count) << "the first frame and the segment";
    EXPECT_EQ(1u, clock().heard().size());
}

// Each property gets values of the wrong kind: a number for position, a pair and a null for
// rotation, a number and a string for visible, a flag for opacity, a number for colour. Each is
// logged by name, and the child keeps its own values.
TEST_F(CCBAnimationPlay, KeyframeValuesOfTheWrongKindAreLoggedAndLeftAlone) {
    clock().addSequence(0, "main", 1.0f);
    manager()->setBaseValue(TimelineClock::based(0, 0), m_pChild, "position");
    clock().addProperty(m_pChild, 0, "position", {at(0, TimelineClock::number(5)), at(1, TimelineClock::number(9))});
    clock().addProperty(m_pChild, 0, "rotation", {at(0, xy(1, 2)), at(1, nullptr)});
    clock().addProperty(m_pChild, 0, "visible", {at(0, TimelineClock::number(1)), at(1, CCString::create("x"))});
    clock().addProperty(m_pChild, 0, "opacity", {at(0, TimelineClock::flag(true))});
    clock().addProperty(m_pChild, 0, "color", {at(0, TimelineClock::number(1))});
    m_pChild->setPosition(CCPoint(3, 4));
    rztest::StdoutCapture out;
    start(0);
    advanceTo(1.0f);
    const std::string log = out.Take();
    for (const char* prop : {"position", "rotation", "visible", "opacity", "color"})
        EXPECT_NE(std::string::npos, log.find(std::string("value of property ") + prop)) << prop;
    EXPECT_TRUE(placedAt(m_pChild, 3, 4));
    EXPECT_FLOAT_EQ(0, m_pChild->getRotation());
    EXPECT_TRUE(m_pChild->isVisible());
    EXPECT_EQ(255, m_pChild->getOpacity());
}

TEST_F(CCBAnimationPlay, UnsupportedPropertyIsReported) {
    // The hook capture is created first, so it sees the line the start sends to the log hook.
    rztest::LogHookCapture hook;
    clock().addSequence(0, "main", 1.0f);
    clock().addProperty(m_pChild, 0, "tint", {at(0, TimelineClock::number(1)), at(1, TimelineClock::number(2))});
    rztest::StdoutCapture out;
    start(0);
    EXPECT_NE(std::string::npos, out.Take().find("CCBReader: Failed to create animation for property: tint"));
    EXPECT_EQ((std::vector<std::string>{"unsupported property name is tint"}), hook.lines());
    // The property that cannot be animated makes no action.
    EXPECT_EQ(0u, m_pChild->numberOfRunningActions());
}

// ===== the reader's auto-play =====

TEST_F(CCBAnimationPlay, ReadDocumentStartsItsAutoPlayTimelineUnlessScriptControlled) {
    // Writes two timelines: "auto", id 3, chained to "idle", id 0, with an owner callback at 0.25.
    // Auto-play is id 3.
    for (bool scriptControlled : {false, true}) {
        SCOPED_TRACE(scriptControlled);
        rztest::CCBFileWriter w(scriptControlled);
        w.writeUInt(2);
        w.writeTimeline(5.0f, "idle", 0, -1);
        w.writeTimeline(0.5f, "auto", 3, 0, {{0.25f, "a", kCCBTargetTypeOwner}});
        w.writeSInt(3);  // auto-play
        w.writeNodeHead("Node");
        for (int i = 0; i < 4; ++i) w.writeUInt(0);  // timelines, properties, extra properties, children
        CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
        lib->registerCCNodeLoader("Node", rztest::ProbeLoader::create());
        CallbackOwner* owner = new CallbackOwner();
        owner->autorelease();
        owner->pNow = &m_fNowShadow;
        CCNode* root = rztest::readBytes(rztest::readerWith(lib), w.finish(), owner);
        ASSERT_NE(nullptr, root);
        // The reader's manager is reached through the root's user object.
        CCBAnimationManager* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
        ASSERT_NE(nullptr, manager);
        auto running = [manager] {
            const char* name = manager->getRunningSequenceName();
            return std::string(name ? name : "(none)");
        };
        EXPECT_EQ(scriptControlled ? "(none)" : "auto", running());
        root->onEnter();
        // 64 steps of 1/32 s make 2 s, long enough for "auto" (0.5 s) to finish and chain to
        // "idle" (5 s).
        for (int i = 0; i < 64; ++i) m_pDirector->getScheduler()->update(TimelineClock::kStep);
        root->onExit();
        EXPECT_EQ(scriptControlled ? 0u : 1u, owner->calls.size()) << "the auto-play timeline's callback";
        EXPECT_EQ(scriptControlled ? "(none)" : "idle", running()) << "chained on";
    }
}

// A node whose track and base value were added, then removed from the tree and destroyed, is
// skipped. It is logged once over two starts, while the child's track still plays.
TEST_F(CCBAnimationPlay, NodeRemovedFromTheDocumentIsLeftAlone) {
    CCNode* gone = new CCNode();
    gone->init();
    m_pRoot->addChild(gone);
    clock().addSequence(0, "main", 1.0f);
    manager()->setBaseValue(TimelineClock::based(0, 0), gone, "position");
    clock().addProperty(gone, 0, "position", {at(0, xy(5, 5)), at(1, xy(9, 9))});
    positionTrack(0, {at(0, xy(0, 0)), at(1, xy(100, 0))});
    gone->removeFromParent();
    gone->release();  // destroyed: the manager never owned it

    rztest::StdoutCapture out;
    start(0);
    advanceTo(0.5f);
    start(0);
    const std::vector<std::string> lines = out.TakeLines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.find("a node left the root's tree") != std::string::npos;
                               }))
        << "logged once";
    advanceTo(0.5f);
    EXPECT_NEAR(50, m_pChild->getPosition().x, 0.01f) << "the others play on";
}

namespace {

// A "Node" record of timeline 0 that moves from (0, 0) to (100, 50) by the time given
// and turns from 350 to 10 degrees in a second; its own values are (10, 20) of that
// position type and 45 degrees; no children.
void writeMovingTurningNode(rztest::CCBFileWriter& w, float fMoveEnd, int nPositionType) {
    // The record is written in this order: head, timeline count, then for each timeline its id,
    // property count and the properties with their type and keyframes. Next come the regular and
    // extra property counts, the regular properties and the child count.
    w.writeNodeHead("Node");
    w.writeUInt(1);  // timelines of the node
    w.writeUInt(0);  // timeline id
    w.writeUInt(2);  // animated properties
    w.writeCachedString("position");
    w.writeUInt(kCCBPropTypePosition);
    w.writeUInt(2);
    w.writeKeyframeHead(0, kCCBKeyframeEasingLinear);
    w.writeFloats({0, 0});
    w.writeKeyframeHead(fMoveEnd, kCCBKeyframeEasingLinear);
    w.writeFloats({100, 50});
    w.writeCachedString("rotation");
    w.writeUInt(kCCBPropTypeDegrees);
    w.writeUInt(2);
    w.writeKeyframeHead(0, kCCBKeyframeEasingLinear);
    w.writeFloat(350);
    w.writeKeyframeHead(1, kCCBKeyframeEasingLinear);
    w.writeFloat(10);
    w.writeUInt(2);  // regular properties
    w.writeUInt(0);  // extra properties
    w.writePropertyHead(kCCBPropTypePosition, "position");
    w.writePosition(10, 20, nPositionType);
    w.writePropertyHead(kCCBPropTypeDegrees, "rotation");
    w.writeFloat(45);
    w.writeUInt(0);  // children
}

}  // namespace

// A whole document: the loader records the base values, the auto-play timeline walks,
// calls the owner, chains to a timeline that animates nothing, and everything returns
// to the record's values.
TEST_F(CCBAnimationPlay, DocumentPlaysItsTimelinesThroughTheReaderAndLoader) {
    // "walk", id 0, lasts 2 s, chains to "rest", id 1, and calls the owner at 0.5 s. Auto-play is
    // id 0, so reading starts it.
    rztest::CCBFileWriter w;
    w.writeUInt(2);
    w.writeTimeline(2.0f, "walk", 0, 1, {{0.5f, "a", kCCBTargetTypeOwner}});
    w.writeTimeline(1.0f, "rest", 1, -1);
    w.writeSInt(0);  // auto-play
    writeMovingTurningNode(w, 2, kCCBPositionTypeRelativeBottomLeft);

    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    lib->registerCCNodeLoader("Node", rztest::ProbeLoader::create());
    CallbackOwner* owner = new CallbackOwner();
    owner->autorelease();
    owner->pNow = &m_fNowShadow;
    CCNode* root = rztest::readBytes(rztest::readerWith(lib), w.finish(), owner);
    ASSERT_NE(nullptr, root);
    CCBAnimationManager* am = static_cast<CCBAnimationManager*>(root->getUserObject());
    // A local delegate replaces any other for this test and is detached at the end, before it goes
    // out of scope.
    rztest::RecordingDelegate heard(am, &m_fNowShadow);
    am->setDelegate(&heard);
    // Reading already set the first frame: position (0,0) and rotation 350.
    EXPECT_TRUE(placedAt(root, 0, 0)) << "the first frame at once";
    EXPECT_FLOAT_EQ(350, root->getRotation());

    root->onEnter();
    // Steps like the fixture's advanceTo but uses the scheduler directly, with a fixed 0.001 s
    // slack.
    auto step = [&](float until) {
        while (m_fNowShadow + TimelineClock::kStep <= until + 0.001f) {
            m_fNowShadow += TimelineClock::kStep;
            m_pDirector->getScheduler()->update(TimelineClock::kStep);
        }
    };
    m_pDirector->getScheduler()->update(0);  // the first frame takes no time
    step(1.0f);
    // At 1 s the two-second move is halfway, at (50,25), and the one-second turn has ended at 10.
    EXPECT_TRUE(placedAt(root, 50, 25));
    EXPECT_FLOAT_EQ(10, root->getRotation());
    EXPECT_EQ(1u, owner->calls.size());
    step(2.5f);
    ASSERT_EQ(1u, heard.heard.size());
    EXPECT_EQ("walk", heard.heard[0].name);
    EXPECT_EQ("rest", heard.heard[0].running);
    // "rest" animates nothing, so its start sends position and rotation back to the base values
    // the loader recorded from the record.
    EXPECT_TRUE(placedAt(root, 10, 20)) << "back to the record's values";
    EXPECT_FLOAT_EQ(45, root->getRotation());
    root->onExit();
    am->setDelegate(nullptr);
}

// A loader that hands the reader another manager as a record's properties are read:
// the record's base values go to that manager under their own names, the first
// manager (and the names its timelines kept) being gone by the time they are asked for.
TEST_F(CCBAnimationPlay, RecordKeepsItsBaseValuesWhenTheReaderGetsAnotherManager) {
    // No auto-play, so only the base values recorded while reading are checked.
    rztest::CCBFileWriter w;
    w.writeUInt(1);
    w.writeTimeline(1.0f, "walk", 0, -1);
    w.writeSInt(-1);  // no auto-play
    writeMovingTurningNode(w, 1, kCCBPositionTypeRelativeTopLeft);

    CCBAnimationManager* given = new CCBAnimationManager();
    given->autorelease();
    rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
    // Switches the reader to given before the base parser reads the properties, so the record's
    // base values go to given.
    loader->parse = [&](CCNode* node, CCNode* parent, CCBReader* reader) {
        reader->setAnimationManager(given);
        loader->CCNodeLoader::parseProperties(node, parent, reader);
    };
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    lib->registerCCNodeLoader("Node", loader);
    CCBReader* reader = rztest::readerWith(lib);
    CCNode* root = rztest::readBytes(reader, w.finish());
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(given, reader->getAnimationManager());
    float x = 0, y = 0, type = 0, degrees = 0;
    const CCBAnimatedValue* position = given->findBaseValue(root, "position");
    ASSERT_NE(nullptr, position);
    // A position base value keeps three numbers: x, y, and the position type as the third.
    EXPECT_TRUE(position->pair(&x, &y) && position->numberAt(2, &type));
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(kCCBPositionTypeRelativeTopLeft, int(type));
    const CCBAnimatedValue* rotation = given->findBaseValue(root, "rotation");
    ASSERT_NE(nullptr, rotation);
    EXPECT_TRUE(rotation->number(&degrees));
    EXPECT_EQ(45, degrees);
}

namespace {
// Serves one nested document from memory.
struct OneFile : CCFileUtilsDelegate {
    // Installs itself as the shared file delegate for its lifetime, and the destructor removes it
    // again.
    OneFile(std::string n, std::vector<uint8_t> b) : name(std::move(n)), bytes(std::move(b)) {
        CCFileUtils::sharedFileUtils()->setDelegate(this);
    }
    ~OneFile() { CCFileUtils::sharedFileUtils()->setDelegate(nullptr); }
    const char* fullPathForFilename(const char* pszName) override { return pszName; }
    bool isFileExist(const char* pszName) override { return name == pszName; }
    // The caller gets a new[] copy of the bytes, or null with size 0 for any other name.
    unsigned char* getFileData(const char* pszName, const char*, unsigned long* pSize) override {
        *pSize = 0;
        if (name != pszName) return nullptr;
        unsigned char* data = new unsigned char[bytes.size()];
        std::memcpy(data, bytes.data(), bytes.size());
        *pSize = bytes.size();
        return data;
    }
    std::string name;
    std::vector<uint8_t> bytes;
};
}  // namespace

// A nested document's auto-play timeline starts as soon as it is read, even inside a
// script-controlled document whose own auto-play timeline waits for the scripts.
TEST_F(CCBAnimationPlay, NestedDocumentStartsItsAutoPlayEvenInAScriptControlledOne) {
    // The inner document is script controlled, with "spin", id 4, as auto-play. Its node turns
    // from 30 to 90 over 1 s in timeline 4.
    rztest::CCBFileWriter inner(true);
    inner.writeUInt(1);
    inner.writeTimeline(1.0f, "spin", 4, -1);
    inner.writeSInt(4);
    inner.writeNodeHead("Node");
    inner.writeUInt(1);
    inner.writeUInt(4);
    inner.writeUInt(1);
    inner.writeCachedString("rotation");
    inner.writeUInt(kCCBPropTypeDegrees);
    inner.writeUInt(2);
    inner.writeKeyframeHead(0, kCCBKeyframeEasingLinear);
    inner.writeFloat(30);
    inner.writeKeyframeHead(1, kCCBKeyframeEasingLinear);
    inner.writeFloat(90);
    for (int i = 0; i < 3; ++i) inner.writeUInt(0);  // properties, extra properties, children
    OneFile files("sub.ccbi", inner.finish());

    rztest::CCBFileWriter outer(true);
    outer.writeUInt(1);
    outer.writeTimeline(1.0f, "outer", 0, -1);
    outer.writeSInt(0);
    outer.writePlainNodeHead("Node", 0);
    outer.writeUInt(1);
    rztest::writeCCBFileNode(outer, "sub.ccb");

    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    lib->registerCCNodeLoader("Node", rztest::ProbeLoader::create());
    lib->registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    CCNode* root = rztest::readBytes(rztest::readerWith(lib), outer.finish());
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(1u, root->getChildrenCount());
    CCNode* embedded = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    CCBAnimationManager* nested = dynamic_cast<CCBAnimationManager*>(embedded->getUserObject());
    ASSERT_NE(nullptr, nested);
    // The nested document's auto-play started while it was read, even though both documents are
    // script controlled.
    EXPECT_STREQ("spin", nested->getRunningSequenceName());
    root->onEnter();
    m_pDirector->getScheduler()->update(0);
    // A zero frame and 16 steps make 0.5 s, halfway along the one-second segment.
    for (int i = 0; i < 16; ++i) m_pDirector->getScheduler()->update(TimelineClock::kStep);
    root->onExit();
    // The embedded root took the placeholder's rotation (0) after its first frame was
    // set; the segment turns from there.
    EXPECT_FLOAT_EQ(45, embedded->getRotation()) << "half way from 0 to 90";
    CCBAnimationManager* top = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
    ASSERT_NE(nullptr, top);
    // The outer document's auto-play waits for scripts, so nothing runs on it.
    EXPECT_EQ(nullptr, top->getRunningSequenceName());
}

namespace {
// A delegate that only collects the names of completed timelines.
struct NamesHeard : CCBAnimationManagerDelegate {
    std::vector<std::string> names;
    void completedAnimationSequenceNamed(const char* name) override { names.push_back(name); }
};
}  // namespace

// The manager does not retain its delegate: a delegate destroyed first leaves every
// manager holding it without delegate, and a manager destroyed first, or given
// another delegate, is forgotten by the delegate (ASan watches both orders).
TEST(CCBAnimationManagerDelegateLink, EitherSideMayGoFirst) {
    CCBAnimationManager* a = new CCBAnimationManager();
    CCBAnimationManager* b = new CCBAnimationManager();
    auto* pGone = new NamesHeard();
    a->setDelegate(pGone);
    b->setDelegate(pGone);
    // Destroying the shared delegate clears it from both managers.
    delete pGone;
    EXPECT_EQ(nullptr, a->getDelegate());
    EXPECT_EQ(nullptr, b->getDelegate());

    NamesHeard kept, other;
    a->setDelegate(&kept);
    b->setDelegate(&kept);
    // When b moves to another delegate, kept forgets b, so b no longer depends on kept.
    b->setDelegate(&other);
    EXPECT_EQ(&other, b->getDelegate());
    // Manager a is destroyed while kept is still alive.
    a->release();
    {
        // Destroying the copy must not touch b, which now uses other.
        NamesHeard copy(kept);  // a copy is held by nobody
        (void)copy;
    }
    EXPECT_EQ(&other, b->getDelegate());
    b->release();
}

// The manager does not hold its root: a root destroyed first is forgotten, so a later
// start logs and touches nothing; a manager destroyed first is no longer told.
TEST(CCBAnimationManagerRoot, EitherMayBeDestroyedFirst) {
    CCBAnimationManager* pManager = new CCBAnimationManager();
    CCNode* pRoot = new CCNode();
    pManager->setRootNode(pRoot);
    EXPECT_EQ(pRoot, pManager->getRootNode());
    // The manager holds no reference to the root, so this destroys it, and the manager forgets it.
    pRoot->release();
    EXPECT_EQ(nullptr, pManager->getRootNode());
    {
        rztest::StdoutCapture capture;
        // The later start finds no root and only logs.
        pManager->runAnimations(0, 0);
        EXPECT_FALSE(capture.TakeLines().empty());
    }
    pManager->release();

    CCBAnimationManager* pShortLived = new CCBAnimationManager();
    CCNode* pLongLived = new CCNode();
    pShortLived->setRootNode(pLongLived);
    pShortLived->release();
    // The manager is already gone, and destroying the root must not call into it.
    pLongLived->release();  // tells nobody: ASan would see a call into the freed manager
}

// Base values set for several nodes in turns, replaced, and moved to another node:
// each node answers its own last values.
TEST(CCBAnimationManagerBaseValues, SetInTurnsReplacedAndMoved) {
    CCBAnimationManager* pManager = new CCBAnimationManager();
    CCNode* nodes[4];
    for (CCNode*& node : nodes) node = new CCNode();
    auto set = [&](int node, const char* name, float x) {
        // The value goes out of scope after each call, so later reads see what the manager stored.
        CCBAnimatedValue value;
        value.setNumber(x);
        pManager->setBaseValue(value, nodes[node], name);
    };
    auto number = [&](int node, const char* name) {
        const CCBAnimatedValue* value = pManager->findBaseValue(nodes[node], name);
        float x = -1;
        return value && value->number(&x) ? x : -1;
    };
    set(0, "rotation", 1);
    set(1, "rotation", 2);
    set(0, "opacity", 3);
    set(2, "rotation", 4);
    set(0, "rotation", 5);
    set(1, "opacity", 6);
    set(0, "scale", 7);
    EXPECT_EQ(number(0, "rotation"), 5);
    EXPECT_EQ(number(0, "opacity"), 3);
    EXPECT_EQ(number(0, "scale"), 7);
    EXPECT_EQ(number(1, "rotation"), 2);
    EXPECT_EQ(number(1, "opacity"), 6);
    EXPECT_EQ(number(2, "rotation"), 4);
    EXPECT_EQ(number(2, "opacity"), -1);
    // Moves every base value of node 0 to node 3, so node 0 answers none.
    pManager->moveAnimationsFromNode(nodes[0], nodes[3]);
    EXPECT_EQ(number(0, "rotation"), -1);
    EXPECT_EQ(number(3, "rotation"), 5);
    EXPECT_EQ(number(3, "scale"), 7);
    set(3, "opacity", 8);
    EXPECT_EQ(number(3, "opacity"), 8);
    EXPECT_EQ(number(1, "opacity"), 6);
    // A value the manager holds, given back to it: its node's values move and turn
    // while it is set.
    pManager->setBaseValue(*pManager->findBaseValue(nodes[1], "rotation"), nodes[1], "rotation");
    EXPECT_EQ(number(1, "rotation"), 2);
    pManager->setBaseValue(*pManager->findBaseValue(nodes[1], "rotation"), nodes[1], "opacity");
    EXPECT_EQ(number(1, "opacity"), 2);
    EXPECT_EQ(number(1, "rotation"), 2);
    pManager->release();
    for (CCNode* node : nodes) node->release();
}

// Base values of many nodes (the table of nodes grows many times over): each node,
// asked for in any order, after others were set and one was moved, answers its own.
TEST(CCBAnimationManagerBaseValues, ManyNodesEachAnswerTheirOwn) {
    CCBAnimationManager* pManager = new CCBAnimationManager();
    // 600 nodes, each with its own rotation i, read back in a stride-7 order.
    std::vector<CCNode*> nodes(600);
    for (CCNode*& node : nodes) node = new CCNode();
    for (size_t i = 0; i < nodes.size(); ++i) {
        CCBAnimatedValue value;
        value.setNumber(float(i));
        pManager->setBaseValue(value, nodes[i], "rotation");
    }
    auto number = [&](CCNode* node) {
        const CCBAnimatedValue* value = pManager->findBaseValue(node, "rotation");
        float x = -1;
        return value && value->number(&x) ? x : -1;
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        const size_t k = i * 7 % nodes.size();  // 7 and 600 are coprime: every node once
        EXPECT_EQ(number(nodes[k]), float(k)) << k;
    }
    CCNode* pOther = new CCNode();
    EXPECT_EQ(number(pOther), -1);
    // Only node 5's value moves; the other 599 keep theirs.
    pManager->moveAnimationsFromNode(nodes[5], pOther);
    EXPECT_EQ(number(nodes[5]), -1);
    EXPECT_EQ(number(pOther), 5);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i == 5) continue;
        EXPECT_EQ(number(nodes[i]), float(i)) << i;
    }
    pManager->release();
    for (CCNode* node : nodes) node->release();
    pOther->release();
}

// Names are the manager's own: many of them, of one buffer written over between the
// calls, of one letter or prefixes of others, each keeps its value and is found by
// any copy of its text.
TEST(CCBAnimationManagerBaseValues, ManyNamesEachFoundByItsText) {
    CCBAnimationManager* pManager = new CCBAnimationManager();
    CCNode* pNode = new CCNode();
    std::vector<std::string> names = {"", "a", "ab", "abc", "position", "positio"};
    for (int i = 0; i < 40; ++i) names.push_back("extra" + std::to_string(i));
    char buffer[32];
    // Every name is passed from one buffer that is written over on each call. Names include the
    // empty one, a single letter, and prefixes of one another.
    for (size_t i = 0; i < names.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s", names[i].c_str());
        CCBAnimatedValue value;
        value.setNumber(float(i));
        pManager->setBaseValue(value, pNode, buffer);
    }
    // Overwriting the buffer once more shows the manager kept its own copies of the names.
    std::snprintf(buffer, sizeof buffer, "%s", "unset");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string copy = names[i];
        const CCBAnimatedValue* value = pManager->findBaseValue(pNode, copy.c_str());
        float x = -1;
        ASSERT_TRUE(value && value->number(&x)) << "'" << copy << "'";
        EXPECT_EQ(x, float(i)) << "'" << copy << "'";
    }
    // Only extra0 to extra39 were set; "positions" is longer than a stored name and is not found
    // either.
    EXPECT_EQ(pManager->findBaseValue(pNode, "extra40"), nullptr);
    EXPECT_EQ(pManager->findBaseValue(pNode, "positions"), nullptr);
    pManager->release();
    pNode->release();
}

// Destruction listeners in general: told once, in order; removed ones are not told.
struct NotedDeath : CCNodeDestructionListener {
    // Records its name into the shared list when the node it listens to is destroyed.
    NotedDeath(std::vector<std::string>* notes, const char* name) : pNotes(notes), pszName(name) {}
    std::vector<std::string>* pNotes;
    const char* pszName;
    void nodeDestroyed(CCNode*) override { pNotes->push_back(pszName); }
};

TEST(CCBAnimationManagerRoot, NodeDestructionListeners) {
    std::vector<std::string> notes;
    NotedDeath a(&notes, "a"), b(&notes, "b"), c(&notes, "c");
    CCNode* pNode = new CCNode();
    pNode->addDestructionListener(&a);
    pNode->addDestructionListener(&b);
    pNode->addDestructionListener(&c);
    pNode->removeDestructionListener(&b);
    // Removing b means it is never told, and removing null changes nothing. The others are told in
    // the order they were added.
    pNode->removeDestructionListener(nullptr);
    pNode->release();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), notes);
}
