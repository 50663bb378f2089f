// Interval actions on node properties: start and update values per family, the
// stacking of position actions, reverses and copies; instant actions on nodes.
#include <cmath>

#include "../nodes/SceneTestEnv.h"
#include "actions/CCActionAppearance.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCActionTransform.h"
#include "nodes/CCNodeRGBA.h"

using namespace e2d;

namespace {

// Every case goes through apply, which starts the action and then runs one update, with no
// scheduler. The values read back are those that single update set.
class PropertyActionTest : public e2dtest::SceneTest {
protected:
    // Starts the action on the node and applies progress t.
    static void apply(CCFiniteTimeAction* action, CCNode* node, float t) {
        action->startWithTarget(node);
        action->update(t);
    }
};

TEST_F(PropertyActionTest, RotationSkewAndScale) {
    struct Case {
        const char* name;
        CCPoint rotation, skew, scale;  // the node's before the start
        std::function<CCActionInterval*()> make;
        float t;
        CCPoint expectRotation, expectSkew, expectScale;
    };
    const CCPoint one(1, 1);
    // Rotate-to turns the short way. From 350 to 10 the way is +20, giving 370. From -90 to 180
    // the way is -90, giving -180. Each axis picks its own way, so 10 to 10 stays 10. A start of
    // 400 reads as 40 at t = 0, and 720 from 0 ends at 360. Rotate-by adds to each axis on its
    // own: 10 + 90 * 0.5 = 55, and 10 + 45 * 0.5 = 32.5.
    const Case cases[] = {
        {"rotate-to the short way up",
         {350, 350},
         {},
         one,
         [] { return CCRotateTo::create(1, 10); },
         1,
         {370, 370},
         {},
         one},
        {"rotate-to the short way down",
         {-90, -90},
         {},
         one,
         [] { return CCRotateTo::create(1, 180); },
         1,
         {-180, -180},
         {},
         one},
        {"rotate-to per axis, each the short way",
         {350, 10},
         {},
         one,
         [] { return CCRotateTo::create(1, 10); },
         1,
         {370, 10},
         {},
         one},
        {"rotate-to 720 turns once",
         {0, 0},
         {},
         one,
         [] { return CCRotateTo::create(1, 720); },
         1,
         {360, 360},
         {},
         one},
        {"rotate-to starts reduced",
         {400, 400},
         {},
         one,
         [] { return CCRotateTo::create(1, 90); },
         0,
         {40, 40},
         {},
         one},
        {"rotate-by both axes", {10, 10}, {}, one, [] { return CCRotateBy::create(1, 90); }, 0.5f, {55, 55}, {}, one},
        {"rotate-by keeps unequal axes apart",
         {10, 20},
         {},
         one,
         [] { return CCRotateBy::create(1, 90); },
         0.5f,
         {55, 65},
         {},
         one},
        {"rotate-by per axis",
         {10, 10},
         {},
         one,
         [] { return CCRotateBy::create(1, 90, 45); },
         0.5f,
         {55, 32.5f},
         {},
         one},
        {"skew-to starts x by 180, y by 360",
         {},
         {200, 200},
         one,
         [] { return CCSkewTo::create(1, 0, 0); },
         0,
         {},
         {20, 200},
         one},
        {"skew-to wraps the way",
         {},
         {200, 200},
         one,
         [] { return CCSkewTo::create(1, 30, 30); },
         1,
         {},
         {30, 30},
         one},
        {"skew-by", {}, {5, 5}, one, [] { return CCSkewBy::create(1, 10, -20); }, 1, {}, {15, -15}, one},
        {"scale-to", {}, {}, one, [] { return CCScaleTo::create(1, 2); }, 0.5f, {}, {}, {1.5f, 1.5f}},
        {"scale-to per axis", {}, {}, one, [] { return CCScaleTo::create(1, 2, 3); }, 1, {}, {}, {2, 3}},
        {"scale-by multiplies", {}, {}, {3, 3}, [] { return CCScaleBy::create(1, 2); }, 1, {}, {}, {6, 6}},
    };
    // Per the skew and scale rows: skew-to starting at 200 reads 20 on x and 200 on y at t = 0.
    // Skew-by ends at 5 + 10 and 5 - 20. Scale-to 2 from 1 gives 1.5 at 0.5. Scale-by multiplies,
    // so 3 * 2 gives 6.
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setRotationX(c.rotation.x);
        node->setRotationY(c.rotation.y);
        node->setSkewX(c.skew.x);
        node->setSkewY(c.skew.y);
        node->setScaleX(c.scale.x);
        node->setScaleY(c.scale.y);
        // make() builds a fresh action for each case, so no state carries over from an earlier
        // case.
        apply(c.make(), node, c.t);
        EXPECT_FLOAT_EQ(c.expectRotation.x, node->getRotationX()) << c.name;
        EXPECT_FLOAT_EQ(c.expectRotation.y, node->getRotationY()) << c.name;
        EXPECT_FLOAT_EQ(c.expectSkew.x, node->getSkewX()) << c.name;
        EXPECT_FLOAT_EQ(c.expectSkew.y, node->getSkewY()) << c.name;
        EXPECT_FLOAT_EQ(c.expectScale.x, node->getScaleX()) << c.name;
        EXPECT_FLOAT_EQ(c.expectScale.y, node->getScaleY()) << c.name;
    }
}

// A turn whose two angles differ only in the sign of a zero keeps each on its axis,
// as a script reading the angles back sees them.
TEST_F(PropertyActionTest, TurnKeepsTheSignOfAZeroAngle) {
    // Under IEEE float addition, 0 + (-0) is +0 while -0 + (-0) is -0. So x must come out positive
    // and y negative, each kept on its own axis.
    CCNode* node = CCNode::create();
    node->setRotationY(-0.0f);
    apply(CCRotateBy::create(1, -0.0f), node, 1);
    EXPECT_FALSE(std::signbit(node->getRotationX()));
    EXPECT_TRUE(std::signbit(node->getRotationY()));
}

TEST_F(PropertyActionTest, PositionPaths) {
    ccBezierConfig curve{ccp(100, 0), ccp(0, 100), ccp(100, 100)};
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        float t;
        CCPoint expected;  // from a node at (10, 20)
    };
    // Every row starts at (10, 20). Move-by at 0.5 gives 10 + 50 and 20 - 25. Move-to at 0.25
    // covers a quarter of (100, 100). For jump-by at 0.25, the jump height is 4 * 30 * 0.25 * 0.75
    // = 22.5? No: with two jumps, f is 0.5 there, so the height is 4 * 30 * 0.5 * 0.5 = 30. Adding
    // the delta 40 * 0.25 = 10 and the start 20 gives 60. At 0.5, f is 0, so y is 20 + 20 = 40.
    const Case cases[] = {
        {"move-by", [] { return CCMoveBy::create(1, ccp(100, -50)); }, 0.5f, {60, -5}},
        {"move-to", [] { return CCMoveTo::create(1, ccp(110, 120)); }, 0.25f, {35, 45}},
        // 4h f(1 - f) + delta y t: two jumps peak at 0.25 and 0.75, touch down at 0.5.
        {"jump-by peak", [] { return CCJumpBy::create(1, ccp(100, 40), 30, 2); }, 0.25f, {35, 60}},
        {"jump-by touch", [] { return CCJumpBy::create(1, ccp(100, 40), 30, 2); }, 0.5f, {60, 40}},
        {"jump-by second peak", [] { return CCJumpBy::create(1, ccp(100, 40), 30, 2); }, 0.75f, {85, 80}},
        {"jump-to lands", [] { return CCJumpTo::create(1, ccp(0, 0), 30, 3); }, 1, {0, 0}},
        // 3t(1-t)^2 c1 + 3t^2(1-t) c2 + t^3 end at t = 0.5: (0.375 * 0 + 0.375 * 100 + 0.125 * 100, 75)
        {"bezier-by", [=] { return CCBezierBy::create(1, curve); }, 0.5f, {60, 95}},
        {"bezier-to",
         [=] {
             // These absolute points are the bezier-by curve shifted by the start (10, 20), so the
             // node lands on the same (60, 95).
             return CCBezierTo::create(1, ccBezierConfig{ccp(110, 20), ccp(10, 120), ccp(110, 120)});
         },
         0.5f,
         {60, 95}},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setPosition(10, 20);
        apply(c.make(), node, c.t);
        EXPECT_FLOAT_EQ(c.expected.x, node->getPositionX()) << c.name;
        EXPECT_FLOAT_EQ(c.expected.y, node->getPositionY()) << c.name;
    }
}

// The node is entered so that runAction goes through the scheduler. Each stacked action adds only
// its own change since the last step, so the (5, 5) that code adds along the way is kept. The end
// is x = 10 + 100 + 5 = 115 and y = 20 + 50 + 5 = 75.
TEST_F(PropertyActionTest, PositionActionsStack) {
    CCNode* node = CCNode::create();
    node->onEnter();
    node->setPosition(10, 20);
    node->runAction(CCMoveBy::create(1, ccp(100, 0)));
    node->runAction(CCJumpBy::create(1, ccp(0, 50), 10, 1));
    for (int i = 0; i < 4; ++i) {
        stepScheduler(0.25f);
        if (i == 1) node->setPosition(node->getPosition() + ccp(5, 5));  // moved by code meanwhile
    }
    stepScheduler(0.25f);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_FLOAT_EQ(115, node->getPositionX());
    EXPECT_FLOAT_EQ(75, node->getPositionY());
    node->onExit();
}

// In a repeat, a jump-to takes its way from where each run starts and so lands on its
// end after every run; a jump-by adds its delta once per run.
TEST_F(PropertyActionTest, RepeatedJumpsLandEachRun) {
    // Three runs of 1 s each: a step of 0 starts the repeat, then six 0.5 s steps cover the 3 s.
    // Jump-to lands on 50 every time, while jump-by reaches 3 * 50 = 150. Each jump touches down,
    // so y returns to 0.
    struct Case {
        const char* name;
        std::function<CCFiniteTimeAction*()> make;
        float endX;
    };
    const Case cases[] = {
        {"jump-to", [] { return CCJumpTo::create(1, ccp(50, 0), 10, 1); }, 50},
        {"jump-by", [] { return CCJumpBy::create(1, ccp(50, 0), 10, 1); }, 150},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->onEnter();
        node->runAction(CCRepeat::create(c.make(), 3));
        stepScheduler(0);
        for (int i = 0; i < 6; ++i) stepScheduler(0.5f);
        EXPECT_EQ(0u, node->numberOfRunningActions()) << c.name;
        EXPECT_NEAR(c.endX, node->getPositionX(), 1e-3) << c.name;
        EXPECT_NEAR(0, node->getPositionY(), 1e-3) << c.name;
        node->onExit();
    }
}

TEST_F(PropertyActionTest, OpacityAndColour) {
    struct Case {
        const char* name;
        GLubyte opacity;
        ccColor3B color;
        std::function<CCActionInterval*()> make;
        float t;
        GLubyte expectOpacity;
        ccColor3B expectColor;
    };
    // Results are truncated. A fade-to from 255 to 0 at 0.5 gives 127.5, read as 127. A fade-out
    // at 0.25 gives 255 * 0.75 = 191.25, read as 191. A tint-to from 255 toward 0, 100 and 200
    // gives 127, 177 and 227. Before the start, t = -0.2 moves 200 away from 100 to 220. Tint-to
    // there gives 10 - 20 = -10, held at 0. Tint-by at 0.5 adds half its deltas: 50 + 50, 100 - 25
    // and 150 + 5.
    const Case cases[] = {
        {"fade-to truncates", 255, ccWHITE, [] { return CCFadeTo::create(1, 0); }, 0.5f, 127, ccWHITE},
        {"fade-in", 0, ccWHITE, [] { return CCFadeIn::create(1); }, 0.5f, 127, ccWHITE},
        {"fade-out", 255, ccWHITE, [] { return CCFadeOut::create(1); }, 0.25f, 191, ccWHITE},
        // Eases that overshoot drive the progress outside 0..1: every channel is held within 0..255.
        {"fade-in past the end", 0, ccWHITE, [] { return CCFadeIn::create(1); }, 1.2f, 255, ccWHITE},
        {"fade-out past the end", 255, ccWHITE, [] { return CCFadeOut::create(1); }, 1.2f, 0, ccWHITE},
        {"fade-to before the start", 200, ccWHITE, [] { return CCFadeTo::create(1, 100); }, -0.2f, 220, ccWHITE},
        {"fade-to past the end", 100, ccWHITE, [] { return CCFadeTo::create(1, 250); }, 1.2f, 255, ccWHITE},
        {"back-out fade-in at half time", 0, ccWHITE,
         [] { return CCEaseBackOut::create(CCFadeIn::create(1)); }, 0.5f, 255, ccWHITE},
        {"elastic-in fade-in at half time", 0, ccWHITE,
         [] { return CCEaseElasticIn::create(CCFadeIn::create(1)); }, 0.5f, 0, ccWHITE},
        {"tint-to", 255, ccWHITE, [] { return CCTintTo::create(1, 0, 100, 200); }, 0.5f, 255, ccc3(127, 177, 227)},
        {"tint-to before the start", 255, ccc3(10, 10, 10), [] { return CCTintTo::create(1, 110, 10, 10); }, -0.2f, 255,
         ccc3(0, 10, 10)},
        {"tint-to past the end", 255, ccc3(10, 10, 10), [] { return CCTintTo::create(1, 250, 10, 10); }, 1.2f, 255,
         ccc3(255, 10, 10)},
        {"tint-by", 255, ccc3(50, 100, 150), [] { return CCTintBy::create(1, 100, -50, 10); }, 0.5f, 255,
         ccc3(100, 75, 155)},
        // TintBy keeps each channel within 0..255.
        {"tint-by below 0", 255, ccc3(50, 0, 0), [] { return CCTintBy::create(1, -100, 0, 0); }, 1, 255, ccc3(0, 0, 0)},
        {"tint-by above 255", 255, ccc3(200, 0, 0), [] { return CCTintBy::create(1, 100, 0, 0); }, 1, 255,
         ccc3(255, 0, 0)},
    };
    for (const Case& c : cases) {
        CCNodeRGBA* node = CCNodeRGBA::create();
        node->setOpacity(c.opacity);
        node->setColor(c.color);
        apply(c.make(), node, c.t);
        EXPECT_EQ(c.expectOpacity, node->getOpacity()) << c.name;
        EXPECT_TRUE(ccc3BEqual(c.expectColor, node->getColor()))
            << c.name << ": " << int(node->getColor().r) << "," << int(node->getColor().g) << ","
            << int(node->getColor().b);
    }
    // Nodes without colour are left alone; the action still lasts its time.
    CCNode* plain = CCNode::create();
    // A plain node has no colour, yet the fade still runs out its 1 s. It is still running after
    // 0.5 s and gone after the second 0.5 s.
    plain->onEnter();
    plain->runAction(CCFadeIn::create(1));
    stepScheduler(0);
    stepScheduler(0.5f);
    EXPECT_EQ(1u, plain->numberOfRunningActions());
    stepScheduler(0.5f);
    EXPECT_EQ(0u, plain->numberOfRunningActions());
    plain->onExit();
}

TEST_F(PropertyActionTest, BlinkTogglesAndRestores) {
    CCNode* node = CCNode::create();
    // Five blinks in 1 s make 0.2 s slices. 0.05 falls in the first half of slice 0, so the node
    // is hidden. 0.15 and 0.39 fall in second halves, so the node is visible.
    CCBlink* blink = CCBlink::create(1, 5);
    blink->startWithTarget(node);
    // Visible in the second half of each 0.2 slice.
    const struct {
        float t;
        bool visible;
    } steps[] = {{0.05f, false}, {0.15f, true}, {0.25f, false}, {0.39f, true}, {0.5f, false}};
    for (const auto& s : steps) {
        blink->update(s.t);
        EXPECT_EQ(s.visible, node->isVisible()) << s.t;
    }
    // Hidden just before the stop, which must still bring back the visibility the node had when
    // the blink started.
    node->setVisible(false);
    blink->stop();
    EXPECT_TRUE(node->isVisible()) << "stop restores the visibility found at start";
}

TEST_F(PropertyActionTest, ReversesApplyTheOppositeChange) {
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        CCPoint position, rotation, scale;  // of a fresh node after the reverse's update(1)
    };
    const CCPoint start(10, 20), one(1, 1), none;
    // Each reverse keeps the duration of 2. Rotate-by turns back by -90 and -45. Move-by steps
    // back by (5, 6). A move-to reversed before any start leaves the node in place. A jump-to
    // reversed that way moves it by -(5, 6). Bezier-by lands at start minus its end (4, 0).
    // Scale-by ends at 1/2 and 1/4.
    const Case cases[] = {
        {"rotate-by", [] { return CCRotateBy::create(2, 90, 45)->reverse(); }, start, {-90, -45}, one},
        {"move-by", [] { return CCMoveBy::create(2, ccp(5, 6))->reverse(); }, start - ccp(5, 6), none, one},
        {"move-to before a start", [] { return CCMoveTo::create(2, ccp(5, 6))->reverse(); }, start, none, one},
        {"jump-to before a start", [] { return CCJumpTo::create(2, ccp(5, 6), 9, 2)->reverse(); }, start - ccp(5, 6),
         none, one},
        {"bezier-by",
         [] {
             return CCBezierBy::create(2, ccBezierConfig{ccp(4, 0), ccp(1, 1), ccp(2, 2)})->reverse();
         },
         start - ccp(4, 0), none, one},
        {"scale-by", [] { return CCScaleBy::create(2, 2, 4)->reverse(); }, start, none, {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        CCActionInterval* reversed = c.make();
        ASSERT_NE(nullptr, reversed) << c.name;
        EXPECT_FLOAT_EQ(2, reversed->getDuration()) << c.name;
        CCNode* node = CCNode::create();
        node->setPosition(start);
        apply(reversed, node, 1);
        EXPECT_TRUE(node->getPosition().equals(c.position)) << c.name;
        EXPECT_FLOAT_EQ(c.rotation.x, node->getRotationX()) << c.name;
        EXPECT_FLOAT_EQ(c.rotation.y, node->getRotationY()) << c.name;
        EXPECT_FLOAT_EQ(c.scale.x, node->getScaleX()) << c.name;
        EXPECT_FLOAT_EQ(c.scale.y, node->getScaleY()) << c.name;
    }
    // The reversed bezier runs the curve backwards: at t = 0.5 it is where the
    // forward curve was at 0.5, seen from the end.
    ccBezierConfig c{ccp(100, 0), ccp(0, 100), ccp(100, 100)};
    CCNode* node = CCNode::create();
    apply(CCBezierBy::create(1, c)->reverse(), node, 0.25f);
    CCNode* forward = CCNode::create();
    apply(CCBezierBy::create(1, c), forward, 0.75f);
    EXPECT_NEAR(forward->getPositionX() - 100, node->getPositionX(), 1e-4);
    EXPECT_NEAR(forward->getPositionY(), node->getPositionY(), 1e-4);

    // To-actions have no reverse. Fade-in and fade-out reverse into each other, and blink and
    // skew-by reverse into their own class.
    EXPECT_EQ(nullptr, CCRotateTo::create(1, 5)->reverse());
    EXPECT_EQ(nullptr, CCSkewTo::create(1, 5, 5)->reverse());
    EXPECT_EQ(nullptr, CCScaleTo::create(1, 5)->reverse());
    EXPECT_EQ(nullptr, CCFadeTo::create(1, 5)->reverse());
    EXPECT_EQ(nullptr, CCTintTo::create(1, 5, 5, 5)->reverse());
    EXPECT_NE(nullptr, dynamic_cast<CCFadeOut*>(CCFadeIn::create(1)->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCFadeIn*>(CCFadeOut::create(1)->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCBlink*>(CCBlink::create(1, 3)->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCSkewBy*>(CCSkewBy::create(1, 3, 3)->reverse()));
    CCNodeRGBA* tinted = CCNodeRGBA::create();
    tinted->setColor(ccc3(100, 100, 100));
    // Reversed tint-by takes its deltas off: 100 - 20, 100 + 30 and 100 - 40.
    apply(CCTintBy::create(1, 20, -30, 40)->reverse(), tinted, 1);
    EXPECT_TRUE(ccc3BEqual(ccc3(80, 130, 60), tinted->getColor()));
}

TEST_F(PropertyActionTest, CopiesKeepClassAndValues) {
    CCNode* node = CCNode::create();
    node->setPosition(10, 20);
    struct Case {
        const char* name;
        CCActionInterval* action;
        CCPoint expected;  // position after the copy's update(1)
    };
    // The jump-to copy lands on its end (3, 4) and the bezier-to copy on its end (7, 8), both
    // absolute. The move-by copy adds (1, 1) to (10, 20).
    const Case cases[] = {
        {"jump-to carries its end", CCJumpTo::create(1, ccp(3, 4), 5, 2), {3, 4}},
        {"bezier-to carries its points",
         CCBezierTo::create(1, ccBezierConfig{ccp(7, 8), ccp(0, 0), ccp(0, 0)}),
         {7, 8}},
        {"move-by", CCMoveBy::create(1, ccp(1, 1)), {11, 21}},
    };
    for (const Case& c : cases) {
        c.action->setTag(12);
        // The copy comes back with a reference the test owns, released at the end of each
        // iteration. It has not been started, so its target is still null.
        CCActionInterval* copy = static_cast<CCActionInterval*>(c.action->copy());
        EXPECT_EQ(typeid(*c.action), typeid(*copy)) << c.name;
        EXPECT_EQ(12, copy->getTag()) << c.name;
        EXPECT_EQ(nullptr, copy->getTarget()) << c.name;
        node->setPosition(10, 20);
        apply(copy, node, 1);
        EXPECT_TRUE(node->getPosition().equals(c.expected)) << c.name;
        copy->release();
    }
    CCSkewBy* skew = CCSkewBy::create(1, 10, 20);
    CCObject* copy = skew->copy();
    EXPECT_NE(nullptr, dynamic_cast<CCSkewBy*>(copy));
    copy->release();
}

TEST_F(PropertyActionTest, InstantActions) {
    CCNode* node = CCNode::create();
    node->setVisible(false);
    // Each instant action acts on update(1).
    apply(CCShow::create(), node, 1);
    EXPECT_TRUE(node->isVisible());
    apply(CCHide::create(), node, 1);
    EXPECT_FALSE(node->isVisible());
    apply(CCToggleVisibility::create(), node, 1);
    EXPECT_TRUE(node->isVisible());
    apply(CCPlace::create(ccp(3, 4)), node, 1);
    EXPECT_TRUE(node->getPosition().equals(ccp(3, 4)));

    EXPECT_NE(nullptr, dynamic_cast<CCHide*>(CCShow::create()->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCShow*>(CCHide::create()->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCToggleVisibility*>(CCToggleVisibility::create()->reverse()));
    CCPlace* place = CCPlace::create(ccp(5, 6));
    place->setTag(3);
    // The reverse of a place keeps its tag and places the node at the same point.
    CCFiniteTimeAction* placeBack = place->reverse();
    EXPECT_EQ(3, placeBack->getTag());
    apply(placeBack, node, 1);
    EXPECT_TRUE(node->getPosition().equals(ccp(5, 6)));

    // Flips need a sprite: any other node is left alone.
    apply(CCFlipX::create(true), node, 1);
    apply(CCFlipY::create(true), node, 1);

    // Run alone, an instant action is done within its one frame.
    node->onEnter();
    node->runAction(CCHide::create());
    // Run through the scheduler, one 0.1 s step is enough for the hide to act and its action to be
    // gone.
    stepScheduler(0.1f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(0u, node->numberOfRunningActions());
    node->onExit();
}

}  // namespace
