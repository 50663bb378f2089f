// Spline and camera actions: positions at chosen progress, reverses that come
// back to the start, copies, refused point arrays, and orbit eye positions.
#include <cfloat>
#include <cmath>
#include <functional>

#include "../nodes/SceneTestEnv.h"
#include "actions/CCActionCamera.h"
#include "actions/CCActionCatmullRom.h"
#include "nodes/CCCamera.h"

using namespace e2d;

namespace {

// Fixture for the spline and camera tests; its helpers drive actions by hand rather than through
// the scheduler.
class SplineActionTest : public e2dtest::SceneTest {
protected:
    // Control points keep the order given, and an empty list gives an empty array, which the
    // refusal tests rely on.
    static CCPointArray* Points(std::initializer_list<CCPoint> points) {
        CCPointArray* array = CCPointArray::create(0);
        for (const CCPoint& p : points) array->addControlPoint(p);
        return array;
    }
    // Starts the action on the node and jumps straight to progress t, so a single update leaves
    // the node where the action places it for that progress.
    static void Apply(CCFiniteTimeAction* action, CCNode* node, float t) {
        action->startWithTarget(node);
        action->update(t);
    }
};

// Both coordinates must match to within 1e-3; the label names the failing case.
void ExpectPoint(const CCPoint& expected, const CCPoint& actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << what;
}

TEST_F(SplineActionTest, PositionsAtChosenProgress) {
    CCPoint a(0, 0), b(10, 0), c(10, 10), d(0, 10);
    // Progress is spread evenly over the n-1 segments, and a segment's missing neighbours repeat
    // the end point. For example, with four points, t = 1/6 gives 1/6 × 3 = 0.5 into segment 0,
    // whose first neighbour is a again. The By case ends at its last point plus the start: (10,
    // 10) + (5, 5) = (15, 15).
    struct Case {
        const char* name;
        // A factory, so each case runs a fresh action.
        std::function<CCActionInterval*()> make;
        // Only the By case depends on where the node starts.
        CCPoint start;
        float t;
        CCPoint expected;
    } cases[] = {
        // Four points, three segments: 0.5 is the middle of segment 1 (b to c).
        {"to, middle segment", [&] { return CCCardinalSplineTo::create(1, Points({a, b, c, d}), 0.2f); }, {}, 0.5f,
         ccCardinalSplinePoint(a, b, c, d, 0.2f, 0.5f)},
        {"to, first segment repeats the first point",
         [&] { return CCCardinalSplineTo::create(1, Points({a, b, c, d}), 0); }, {}, 1 / 6.0f,
         ccCardinalSplinePoint(a, a, b, c, 0, 0.5f)},
        {"to, at 1 on the last point", [&] { return CCCardinalSplineTo::create(1, Points({a, b, c, d}), 0); }, {}, 1,
         d},
        {"catmull-rom is tension 0.5", [&] { return CCCatmullRomTo::create(1, Points({a, b, c, d})); }, {}, 0.5f,
         ccCardinalSplinePoint(a, b, c, d, 0.5f, 0.5f)},
        {"by, relative to the start", [&] { return CCCatmullRomBy::create(1, Points({a, b, c})); }, {5, 5}, 1,
         CCPoint(15, 15)},
        {"two points run from the first to the second",
         [&] { return CCCardinalSplineTo::create(1, Points({a, c}), 0); }, {}, 0.5f,
         ccCardinalSplinePoint(a, a, c, c, 0, 0.5f)},
    };
    for (const Case& k : cases) {
        CCNode* node = CCNode::create();
        node->setPosition(k.start);
        Apply(k.make(), node, k.t);
        ExpectPoint(k.expected, node->getPosition(), k.name);
    }
}

// The relative reverse takes the points backwards, each minus the last point. For (0,0), (10,0),
// (10,10) that gives (0,0), (0,-10), (-10,-10). So from (3,4) the path ends at (13,14) and the
// reverse returns 13-10, 14-10 = (3,4).
TEST_F(SplineActionTest, RelativeReverseComesBack) {
    CCCardinalSplineBy* path = CCCardinalSplineBy::create(1, Points({{0, 0}, {10, 0}, {10, 10}}), 0.3f);
    CCCardinalSplineBy* back = dynamic_cast<CCCardinalSplineBy*>(path->reverse());
    ASSERT_NE(nullptr, back);
    const CCPoint expected[] = {{0, 0}, {0, -10}, {-10, -10}};
    for (unsigned int i = 0; i < 3; ++i) {
        ExpectPoint(expected[i], back->getPoints()->getControlPointAtIndex(i), "reversed point " + std::to_string(i));
    }
    CCNode* node = CCNode::create();
    node->setPosition(CCPoint(3, 4));
    Apply(path, node, 1);
    ExpectPoint(CCPoint(13, 14), node->getPosition(), "there");
    Apply(back, node, 1);
    ExpectPoint(CCPoint(3, 4), node->getPosition(), "back");

    // The absolute reverse runs through the points backwards; a copy keeps the class.
    CCCardinalSplineTo* to = CCCardinalSplineTo::create(1, Points({{0, 0}, {10, 0}, {10, 10}}), 0.3f);
    // The absolute reverse ends on the first control point, (0,0), wherever the node stood.
    Apply(to->reverse(), node, 1);
    ExpectPoint(CCPoint(0, 0), node->getPosition(), "absolute reverse");
    CCObject* copy = path->copy();
    EXPECT_NE(nullptr, dynamic_cast<CCCardinalSplineBy*>(copy));
    copy->release();
}

// A null array makes create fail, but an empty or one-point array still yields an action. Starting
// and updating it leaves the node at (1,2) and marks the action done.
TEST_F(SplineActionTest, FewerThanTwoPointsAreRefusedAtStart) {
    EXPECT_EQ(nullptr, CCCardinalSplineTo::create(1, nullptr, 0));
    for (int n = 0; n < 2; ++n) {
        CCPointArray* points = CCPointArray::create(0);
        if (n == 1) points->addControlPoint(CCPoint(50, 50));
        CCNode* node = CCNode::create();
        node->setPosition(CCPoint(1, 2));
        CCCardinalSplineTo* action = CCCardinalSplineTo::create(1, points, 0);
        Apply(action, node, 0.5f);
        // Even a full-progress update after the half-way one moves nothing.
        action->update(1);
        ExpectPoint(CCPoint(1, 2), node->getPosition(), "refused with " + std::to_string(n));
        EXPECT_TRUE(action->isDone()) << n;
    }
}

// The same refusal seen through the scheduler: a 5-second action is gone after a zero step and one
// 1/60 frame.
TEST_F(SplineActionTest, FewerThanTwoPointsEndOnTheFirstFrame) {
    CCNode* node = CCNode::create();
    node->setPosition(CCPoint(1, 2));
    // onEnter makes the node running so the scheduler steps its actions; onExit at the end pairs
    // with it.
    node->onEnter();
    node->runAction(CCCardinalSplineBy::create(5, Points({CCPoint(50, 50)}), 0));
    stepScheduler(0);
    stepScheduler(1.0f / 60);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    ExpectPoint(CCPoint(1, 2), node->getPosition(), "one point");
    node->onExit();
}

// A refused spline reports a duration no longer than FLT_EPSILON, so a sequence passes straight on
// to the zero-time move to (9,9). The repeated empty spline restarts every frame, yet its message
// must appear only once.
TEST_F(SplineActionTest, FewerThanTwoPointsTakeNoTimeInAHolderAndLogOnceRepeated) {
    CCNode* node = CCNode::create();
    node->onEnter();
    testing::internal::CaptureStdout();
    CCCardinalSplineTo* spline = CCCardinalSplineTo::create(5, Points({CCPoint(50, 50)}), 0);
    EXPECT_LE(spline->getDuration(), FLT_EPSILON);
    node->runAction(CCSequence::createWithTwoActions(spline, CCMoveTo::create(0, CCPoint(9, 9))));
    node->runAction(CCRepeatForever::create(CCCardinalSplineBy::create(5, Points({}), 0)));
    stepScheduler(0);
    for (int i = 0; i < 10; ++i) stepScheduler(1.0f / 60);
    const std::string out = testing::internal::GetCapturedStdout();
    ExpectPoint(CCPoint(9, 9), node->getPosition(), "the sequence went on at once");
    // Only the repeat-forever remains; the sequence has finished.
    EXPECT_EQ(1u, node->numberOfRunningActions());
    size_t lines = 0;
    // Searching again from at + 1 counts each occurrence once.
    for (size_t at = out.find("at least 2 are needed"); at != std::string::npos;
         at = out.find("at least 2 are needed", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(2u, lines) << "one line per spline:\n" << out;
    // The repeat-forever never ends by itself, so it is stopped before the node leaves.
    node->stopAllActions();
    node->onExit();
}

// The arguments after the duration are radius, radius delta, z angle and its delta, x angle and
// its delta. At t = 1 a z angle of 0 plus 90 puts the eye on x, and half way gives (sin 45°, 0,
// cos 45°) ≈ 0.7071 each. A NaN radius gives the same eye as radius 1, the default eye distance.
TEST_F(SplineActionTest, OrbitCameraEyePositions) {
    struct Case {
        const char* name;
        float radius, angleZ, deltaZ, angleX, deltaX;
        float t;
        float eye[3];  // in units of the default eye distance
    } cases[] = {
        {"above at 0", 1, 0, 90, 0, 0, 0, {0, 0, 1}},
        {"in the x direction at 1", 1, 0, 90, 0, 0, 1, {1, 0, 0}},
        {"half way", 1, 0, 90, 0, 0, 0.5f, {0.70710677f, 0, 0.70710677f}},
        {"turned to y", 2, 90, 0, 0, 90, 1, {0, 2, 0}},
        {"radius from the default camera", NAN, 0, 90, 0, 0, 1, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        CCOrbitCamera* orbit = CCOrbitCamera::create(1, c.radius, 0, c.angleZ, c.deltaZ, c.angleX, c.deltaX);
        Apply(orbit, node, c.t);
        float x, y, z;
        node->getCamera()->getEyeXYZ(&x, &y, &z);
        const float unit = CCCamera::getZEye();
        EXPECT_NEAR(c.eye[0], x / unit, 1e-5) << c.name;
        EXPECT_NEAR(c.eye[1], y / unit, 1e-5) << c.name;
        EXPECT_NEAR(c.eye[2], z / unit, 1e-5) << c.name;
    }
    // An eye on the centre: radius 1, zenith pi/2; an eye at negative x keeps its side.
    CCNode* node = CCNode::create();
    // With the eye set to the centre, sphericalRadius still reports radius 1 and zenith π/2
    // instead of dividing by zero.
    CCOrbitCamera* orbit = CCOrbitCamera::create(1, 1, 0, 0, 0, 0, 0);
    orbit->startWithTarget(node);
    node->getCamera()->setEyeXYZ(0, 0, 0);
    float r, zenith, azimuth;
    orbit->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(1, r);
    EXPECT_NEAR(1.5707964f, zenith, 1e-6);
    node->getCamera()->setEyeXYZ(-1, 1, 0);
    orbit->sphericalRadius(&r, &zenith, &azimuth);
    // For (-1,1,0) the azimuth is π - π/4 = 3π/4, in the eye's own quadrant; atan(y/x) alone would
    // give -π/4.
    EXPECT_NEAR(3.1415927f - asinf(1 / sqrtf(2)), azimuth, 1e-5);

    // The reverse plays the orbit backwards.
    CCNode* other = CCNode::create();
    // At progress 0 the reverse sits where the forward orbit ends, a z angle of 90°, so the eye is
    // at x = 1 unit.
    CCActionInterval* back = CCOrbitCamera::create(1, 1, 0, 0, 90, 0, 0)->reverse();
    Apply(back, other, 0);
    float x, y, z;
    other->getCamera()->getEyeXYZ(&x, &y, &z);
    EXPECT_NEAR(1, x / CCCamera::getZEye(), 1e-5);
}

}  // namespace
