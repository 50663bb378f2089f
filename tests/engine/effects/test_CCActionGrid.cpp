// Grid actions: installing and reusing grids, stopping them, the amplitude
// wrappers, and copies that keep what the action does.
#include <climits>
#include <functional>

#include "EffectsFixtures.h"
#include "actions/CCActionComposite.h"
#include "effects/CCActionGrid3D.h"
#include "effects/CCActionTiledGrid.h"

using namespace e2d;

namespace {

// Every test here runs on the GL fixture, whose Node() takes the 64 × 64 window size.
typedef rztest::EffectsGLTest GridActionTest;

TEST_F(GridActionTest, StartInstallsOrReusesAGrid) {
    CCNode* node = Node();
    Apply(CCWaves3D::create(1, CCSize(4, 4), 1, 10), node, 0.3f);
    CCGrid3D* first = Grid3D(node);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->isActive());
    // Kept to check later that a reused grid starts from this bent shape rather than a flat one.
    const ccVertex3F bent = first->vertex(CCPoint(2, 2));

    // Without a reuse the next effect starts from the flat mesh of a new grid.
    CCGrid3DAction* still = CCGrid3DAction::create(1, CCSize(4, 4));
    Apply(still, node, 1);
    ASSERT_NE(first, node->getGrid());
    // A 4 × 4 grid on a 64 × 64 node has 16-unit cells, so grid point (2, 2) of a flat mesh sits
    // at (32, 32, 0).
    rztest::ExpectVertex(vertex3(32, 32, 0), Grid3D(node)->originalVertex(CCPoint(2, 2)), "new grid");

    // With one reuse, the same size continues from the current shape.
    Apply(CCWaves3D::create(1, CCSize(4, 4), 1, 10), node, 0.3f);
    CCGrid3D* shaped = Grid3D(node);
    // A reuse count of 1 lets the next start of a same-sized 3D action keep this grid, taking its
    // current vertices as the original ones, and that start spends the count down to 0.
    Apply(CCReuseGrid::create(1), node, 1);
    EXPECT_EQ(1, shaped->getReuseGrid());
    Apply(CCGrid3DAction::create(1, CCSize(4, 4)), node, 1);
    EXPECT_EQ(shaped, node->getGrid());
    EXPECT_EQ(0, shaped->getReuseGrid());
    rztest::ExpectVertex(bent, shaped->originalVertex(CCPoint(2, 2)), "reused shape");

    // A reuse left on a grid of another size or kind: a new grid, the old one off.
    for (std::function<CCFiniteTimeAction*()> make :
         {std::function<CCFiniteTimeAction*()>([] { return CCWaves3D::create(1, CCSize(8, 2), 1, 10); }),
          std::function<CCFiniteTimeAction*()>([] { return CCWavesTiles3D::create(1, CCSize(4, 4), 1, 10); })}) {
        // Each round begins with a fresh flat 4 × 4 grid at progress 0, leaves a reuse of 3 on it,
        // then starts an effect whose size (8 × 2) or kind (tiled) does not match; the old grid is
        // retained so it can still be read after the node drops it.
        Apply(CCGrid3DAction::create(1, CCSize(4, 4)), node, 0);
        CCGridBase* old = node->getGrid();
        old->retain();
        Apply(CCReuseGrid::create(3), node, 1);
        Apply(make(), node, 0.5f);
        EXPECT_NE(old, node->getGrid());
        EXPECT_FALSE(old->isActive());
        EXPECT_TRUE(node->getGrid()->isActive());
        old->release();
    }
}

TEST_F(GridActionTest, StopAndReuseActOnlyOnAnActiveGrid) {
    CCNode* bare = Node();
    // On a node with no grid, stop and reuse have nothing to act on and create none.
    Apply(CCStopGrid::create(), bare, 1);
    Apply(CCReuseGrid::create(2), bare, 1);
    EXPECT_EQ(nullptr, bare->getGrid());

    CCNode* node = Node();
    Apply(CCGridAction::create(1, CCSize(2, 2)), node, 1);
    ASSERT_NE(nullptr, node->getGrid()) << "a bare grid action has a grid";
    Apply(CCStopGrid::create(), node, 1);
    EXPECT_FALSE(node->getGrid()->isActive());
    // The grid was switched off just above, so the reuse is ignored and the count stays 0.
    Apply(CCReuseGrid::create(2), node, 1);
    EXPECT_EQ(0, node->getGrid()->getReuseGrid());
}

TEST_F(GridActionTest, ReuseCountsSaturate) {
    CCNode* node = Node();
    Apply(CCGridAction::create(1, CCSize(2, 2)), node, 1);
    CCGridBase* grid = node->getGrid();
    const struct {
        int times;
        int expected;
    } steps[] = {{INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {-5, INT_MAX - 5}, {INT_MIN, -6}, {INT_MIN, INT_MIN}};
    for (const auto& step : steps) {
        Apply(CCReuseGrid::create(step.times), node, 1);
        EXPECT_EQ(step.expected, grid->getReuseGrid()) << step.times;
    }
}

TEST_F(GridActionTest, AmplitudeWrappersDriveTheRate) {
    struct Case {
        const char* name;
        std::function<CCAmplitudeWrapper*(CCAction*)> make;
        float rate;
        float times[5];
        // Expected amplitude rates at the five times: accel-deccel at rate 1 rises to 1 at the
        // middle and falls back, accel at rate 2 is t squared (0.5 gives 0.25), deccel at rate 2
        // is (1 − t) squared.
        float expected[5];
    } cases[] = {
        {"accel-deccel",
         [](CCAction* a) { return CCAccelDeccelAmplitude::create(a, 1); },
         1,
         {0, 0.25f, 0.5f, 0.75f, 1},
         {0, 0.5f, 1, 0.5f, 0}},
        {"accel", [](CCAction* a) { return CCAccelAmplitude::create(a, 1); }, 2, {0, 0.5f, 1, 1, 1}, {0, 0.25f, 1, 1, 1}},
        {"deccel", [](CCAction* a) { return CCDeccelAmplitude::create(a, 1); }, 2, {0, 0.5f, 1, 1, 1}, {1, 0.25f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CCNode* node = Node();
        CCWaves3D* waves = CCWaves3D::create(1, CCSize(2, 2), 1, 10);
        CCAmplitudeWrapper* wrapper = c.make(waves);
        ASSERT_NE(nullptr, wrapper) << c.name;
        wrapper->setRate(c.rate);
        wrapper->startWithTarget(node);
        for (int k = 0; k < 5; ++k) {
            // Each wrapper update writes the wrapped effect's amplitude rate, read back through
            // the inner waves object.
            wrapper->update(c.times[k]);
            EXPECT_NEAR(c.expected[k], waves->getAmplitudeRate(), 1e-6) << c.name << " at " << c.times[k];
        }
        // The wrapped effect moves with the time: z at the middle point follows the rate.
        wrapper->update(c.times[1]);
        const float z = Grid3D(node)->vertex(CCPoint(1, 1)).z;
        // Point (1, 1) of the 2 × 2 grid sits at (32, 32), so z is sin(0.64 + 2π·t) for one wave,
        // times amplitude 10, times the rate.
        EXPECT_NEAR(sinf((32 + 32) * 0.01f + c.times[1] * 3.1415927f * 2) * 10 * c.expected[1], z, 1e-3) << c.name;
        wrapper->stop();

        // A copy wraps a copy of the effect, with the rate.
        CCAmplitudeWrapper* copy = dynamic_cast<CCAmplitudeWrapper*>(wrapper->copy());
        ASSERT_NE(nullptr, copy) << c.name;
        EXPECT_EQ(typeid(*wrapper), typeid(*copy)) << c.name;
        EXPECT_EQ(c.rate, copy->getRate()) << c.name;
        ASSERT_NE(nullptr, dynamic_cast<CCWaves3D*>(copy->getInnerAction())) << c.name;
        // The copy's inner effect is a new object, not the waves wrapped by the original.
        EXPECT_NE(static_cast<CCActionInterval*>(waves), copy->getInnerAction()) << c.name;
        copy->release();
    }
    // Creating a wrapper around no action fails and returns null.
    EXPECT_EQ(nullptr, CCAccelAmplitude::create(nullptr, 1));
}

TEST_F(GridActionTest, CopiesAndReversesKeepTheGridBehaviour) {
    CCNode* node = Node();
    CCReuseGrid* reuse = static_cast<CCReuseGrid*>(CCReuseGrid::create(2)->copy());
    CCStopGrid* stop = static_cast<CCStopGrid*>(CCStopGrid::create()->copy());
    Apply(CCGrid3DAction::create(1, CCSize(2, 2)), node, 1);
    Apply(reuse, node, 1);
    EXPECT_EQ(2, node->getGrid()->getReuseGrid());
    Apply(stop, node, 1);
    EXPECT_FALSE(node->getGrid()->isActive());
    reuse->release();
    stop->release();

    // A reversed sequence of an effect and a stop still ends with the grid off.
    CCNode* other = Node();
    CCFiniteTimeAction* seq = CCSequence::createWithTwoActions(CCStopGrid::create(), CCWaves3D::create(1, CCSize(2, 2), 1, 5));
    // The reversed sequence ends with the stop, so at progress 1 a grid exists but is off.
    CCFiniteTimeAction* reversed = seq->reverse();
    reversed->startWithTarget(other);
    reversed->update(1);
    ASSERT_NE(nullptr, other->getGrid());
    EXPECT_FALSE(other->getGrid()->isActive());
}

}  // namespace
