// Mesh effects: vertices at chosen times against their formulas, the ranges each
// effect leaves alone, the lens's dirty flag and a bent frame read back.
#include <functional>
#include <limits>

#include "EffectsFixtures.h"
#include "effects/CCActionGrid3D.h"

using namespace e2d;

namespace {

typedef rztest::EffectsGLTest Grid3DEffectTest;

// Float pi for the expected phases.
const float kPi = 3.1415927f;

// Each case starts a fresh effect on a new node at one progress and compares a single vertex with
// the value worked out by hand from the effect's formula.
TEST_F(Grid3DEffectTest, VerticesFollowTheFormulas) {
    // A 4 × 4 grid on the 64 × 64 window: one cell is 16 × 16.
    struct Case {
        const char* name;
        std::function<CCGrid3DAction*()> make;
        // Progress from 0 to 1, handed to update right after the action starts.
        float t;
        // Grid coordinates, column then row; times 16 they give the vertex's x and y before the
        // effect moves it.
        CCPoint point;
        ccVertex3F expected;
    } cases[] = {
        {"waves3d at 0 keeps the spatial phase", [] { return CCWaves3D::create(1, CCSize(4, 4), 2, 10); }, 0,
         CCPoint(1, 2), vertex3(16, 32, sinf(48 * 0.01f) * 10)},
        {"waves3d at 0.25", [] { return CCWaves3D::create(1, CCSize(4, 4), 2, 10); }, 0.25f, CCPoint(4, 4),
         vertex3(64, 64, sinf(128 * 0.01f + kPi) * 10)},
        {"flip-x at 0.5, left edge", [] { return CCFlipX3D::create(1); }, 0.5f, CCPoint(0, 1),
         vertex3(64 * (1 - cosf(kPi / 4)), 64, fabsf(floorf(64 * 0.25f)))},
        {"flip-x at 0.5, right edge", [] { return CCFlipX3D::create(1); }, 0.5f, CCPoint(1, 0),
         vertex3(64 * cosf(kPi / 4), 0, -16)},
        // sin of the float pi is just below 0: the floor gives a z of one unit.
        {"flip-x at 1", [] { return CCFlipX3D::create(1); }, 1, CCPoint(1, 1), vertex3(0, 64, -1)},
        {"flip-y at 0.5, bottom edge", [] { return CCFlipY3D::create(1); }, 0.5f, CCPoint(1, 0),
         vertex3(64, 64 * (1 - cosf(kPi / 4)), 16)},
        {"page turn at 0", [] { return CCPageTurn3D::create(1, CCSize(4, 4)); }, 0, CCPoint(3, 1),
         vertex3(48, 16, 0.5f)},
        // At the end the page lies turned: the curl's limit, not the NaN of sin 0.
        {"page turn at 1", [] { return CCPageTurn3D::create(1, CCSize(4, 4)); }, 1, CCPoint(3, 1),
         vertex3(0, sqrtf(48 * 48 + 397.25f * 397.25f) - 381.25f, 0.5f)},
        {"lens inside",
         [] { return CCLens3D::create(1, CCSize(4, 4), CCPoint(32, 32), 40); }, 0.5f, CCPoint(3, 2),
         vertex3(48, 32, expf(logf((40 - 16) / 40.0f) * 0.7f) * 40 * 0.7f)},
        {"lens leaves its centre", [] { return CCLens3D::create(1, CCSize(4, 4), CCPoint(32, 32), 40); }, 0.5f,
         CCPoint(2, 2), vertex3(32, 32, 0)},
        {"lens leaves the radius", [] { return CCLens3D::create(1, CCSize(4, 4), CCPoint(32, 32), 16); }, 0.5f,
         CCPoint(3, 2), vertex3(48, 32, 0)},
        {"ripple inside", [] { return CCRipple3D::create(1, CCSize(4, 4), CCPoint(32, 32), 40, 1, 8); }, 0.25f,
         CCPoint(3, 2), vertex3(48, 32, sinf(24 * 0.1f + kPi / 2) * 8 * 0.36f)},
        {"ripple leaves the radius", [] { return CCRipple3D::create(1, CCSize(4, 4), CCPoint(0, 0), 20, 1, 8); },
         0.25f, CCPoint(1, 1), vertex3(16, 16, 0)},
        {"liquid leaves the border", [] { return CCLiquid::create(1, CCSize(4, 4), 1, 5); }, 0.3f, CCPoint(0, 2),
         vertex3(0, 32, 0)},
        {"liquid inside", [] { return CCLiquid::create(1, CCSize(4, 4), 1, 5); }, 0.25f, CCPoint(1, 3),
         vertex3(16 + sinf(0.16f + kPi / 2) * 5, 48 + sinf(0.48f + kPi / 2) * 5, 0)},
        {"waves vertical then horizontal", [] { return CCWaves::create(1, CCSize(4, 4), 1, 5, true, true); }, 0,
         CCPoint(1, 1), vertex3(16 + sinf(0.16f) * 5, 16 + sinf((16 + sinf(0.16f) * 5) * 0.01f) * 5, 0)},
        {"twirl at 0 about the middle", [] { return CCTwirl::create(1, CCSize(4, 4), CCPoint(32, 32), 1, 10); }, 0,
         CCPoint(4, 2), vertex3(64, 32, 0)},
        {"twirl at 0.25", [] { return CCTwirl::create(1, CCSize(4, 4), CCPoint(32, 32), 1, 10); }, 0.25f,
         CCPoint(4, 2),
         vertex3(32 + cosf(2 * cosf(kPi / 2 + kPi / 2)) * 32, 32 - sinf(2 * cosf(kPi / 2 + kPi / 2)) * 32, 0)},
    };
    // Worked example, waves3d at 0.25 with 2 waves: the time phase is 0.25 × 2 × 2π = π, and point
    // (4, 4) at (64, 64) adds 128 × 0.01, giving sin(1.28 + π) × 10. For the lens, point (3, 2) at
    // (48, 32) is 16 from the centre, so (40 − 16) / 40 = 0.6 is raised to 0.7 and scaled by 40 ×
    // 0.7; with a radius of 16 the same point is on the edge and stays flat.
    for (const Case& c : cases) {
        CCNode* node = Node();
        CCGrid3DAction* action = c.make();
        ASSERT_NE(nullptr, action) << c.name;
        Apply(action, node, c.t);
        ASSERT_NE(nullptr, Grid3D(node)) << c.name;
        rztest::ExpectVertex(c.expected, Grid3D(node)->vertex(c.point), c.name);
    }
}

TEST_F(Grid3DEffectTest, ConcaveLensSinksAndRecomputesOnlyWhenMoved) {
    CCNode* node = Node();
    CCLens3D* lens = CCLens3D::create(1, CCSize(4, 4), CCPoint(32, 32), 40);
    lens->setConcave(true);
    Apply(lens, node, 0);
    // Point (3, 2) lies 16 from the centre, so (40 − 16) / 40 = 0.6; concave turns the lens's
    // raise into the same depth below 0.
    const float z = Grid3D(node)->vertex(CCPoint(3, 2)).z;
    EXPECT_NEAR(-expf(logf(0.6f) * 0.7f) * 40 * 0.7f, z, 1e-3);
    // The same position does not recompute; another one does.
    Grid3D(node)->setVertex(CCPoint(3, 2), vertex3(0, 0, 99));
    lens->setPosition(CCPoint(32, 32));
    lens->update(0.5f);
    // Setting the position it already has leaves the lens clean, so the update keeps the marker.
    EXPECT_FLOAT_EQ(99, Grid3D(node)->vertex(CCPoint(3, 2)).z);
    lens->setPosition(CCPoint(16, 32));
    lens->update(0.5f);
    // Moving the centre to (16, 32) puts the point 32 away: (40 − 32) / 40 = 0.2.
    EXPECT_NEAR(-expf(logf(0.2f) * 0.7f) * 40 * 0.7f, Grid3D(node)->vertex(CCPoint(3, 2)).z, 1e-3)
        << "moved: recomputed";
}

TEST_F(Grid3DEffectTest, FlipNeedsAOneByOneGridAndShakeNeedsARange) {
    CCFlipX3D flip;
    EXPECT_FALSE(flip.initWithSize(CCSize(2, 1), 1));
    EXPECT_TRUE(flip.initWithSize(CCSize(1, 1), 1));

    CCNode* node = Node();
    Apply(CCShaky3D::create(1, CCSize(2, 2), 0, true), node, 0.5f);
    // With range 0 the shake has no room, so the middle point (1, 1) stays at (32, 32, 0).
    rztest::ExpectVertex(vertex3(32, 32, 0), Grid3D(node)->vertex(CCPoint(1, 1)), "range 0 does nothing");
    Apply(CCShaky3D::create(1, CCSize(2, 2), 3, true), node, 0.5f);
    const ccVertex3F v = Grid3D(node)->vertex(CCPoint(1, 1));
    // Each shaken coordinate may move at most the range from its flat value; x and z are the ones
    // checked.
    EXPECT_LE(fabsf(v.x - 32), 3);
    EXPECT_LE(fabsf(v.z), 3);
}

TEST_F(Grid3DEffectTest, ShakeOfTheLargestRangeStaysWithinIt) {
    // Twice the range does not fit an int: the offset must still come out within ±range.
    const int kRange = std::numeric_limits<int>::max();
    CCNode* node = Node();
    Apply(CCShaky3D::create(1, CCSize(2, 2), kRange, true), node, 0.5f);
    const ccVertex3F v = Grid3D(node)->vertex(CCPoint(1, 1));
    EXPECT_LE(fabsf(v.x - 32), float(kRange));
    EXPECT_LE(fabsf(v.z), float(kRange));
}

TEST_F(Grid3DEffectTest, CopiesKeepClassAndArguments) {
    CCNode* node = Node();
    CCRipple3D* ripple = CCRipple3D::create(2, CCSize(4, 4), CCPoint(32, 32), 40, 1, 8);
    ripple->setAmplitudeRate(0.5f);
    CCRipple3D* copy = dynamic_cast<CCRipple3D*>(ripple->copy());
    ASSERT_NE(nullptr, copy);
    // The copy keeps duration and amplitude but starts its amplitude rate again at 1, not the 0.5
    // set on the original.
    EXPECT_FLOAT_EQ(2, copy->getDuration());
    EXPECT_FLOAT_EQ(1, copy->getAmplitudeRate());
    EXPECT_FLOAT_EQ(8, copy->getAmplitude());
    Apply(copy, node, 0.25f);
    // With rate 1 the copy gives the same z as the ripple case worked out in the formula test.
    EXPECT_NEAR(sinf(24 * 0.1f + kPi / 2) * 8 * 0.36f, Grid3D(node)->vertex(CCPoint(3, 2)).z, 1e-3);
    copy->release();
    CCFiniteTimeAction* flipY = static_cast<CCFiniteTimeAction*>(CCFlipY3D::create(1)->copy());
    EXPECT_NE(nullptr, dynamic_cast<CCFlipY3D*>(flipY));
    flipY->release();
}

TEST_F(Grid3DEffectTest, AnEffectOnANodeBendsTheFrame) {
    CCNode* picture = Quadrants();
    Run({picture});
    const std::vector<unsigned char> flat = Frame();
    // The top-left quadrant (blue) is where it belongs before the effect.
    EXPECT_EQ(0x0000FFFFu, PixelAt(8, 56));

    // A long duration keeps the waves running across the two clock steps before the frame is read.
    picture->runAction(CCWaves::create(10, CCSize(8, 8), 2, 12, true, true));
    m_pClock->step();
    m_pClock->step();
    ASSERT_NE(nullptr, picture->getGrid());
    const std::vector<unsigned char> bent = Frame();
    // 64 of the frame's 4096 pixels is the threshold for a visible bend.
    EXPECT_GT(Differing(flat, bent), 64) << "the waves move pixels";

    picture->stopAllActions();
    // The stop action switches the grid off; after two more steps every pixel matches the frame
    // read before the effect.
    picture->runAction(CCStopGrid::create());
    m_pClock->step();
    m_pClock->step();
    EXPECT_EQ(0, Differing(flat, Frame())) << "the grid switched off shows the flat picture";
}

}  // namespace
