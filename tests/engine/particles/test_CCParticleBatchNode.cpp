// The particle batch node: atlas ranges through adding, reordering and removal,
// blending, refusals, and one draw for several systems.
#include <gtest/gtest.h>

#include <vector>

#include "ParticleFixtures.h"
#include "base/CCArray.h"
#include "particles/CCParticleBatchNode.h"
#include "particles/CCParticleSystemQuad.h"
#include "textures/CCTextureAtlas.h"

using e2d::CCParticleBatchNode;
using e2d::CCParticleSystemQuad;

namespace {

class ParticleBatchTest : public rztest::ParticleGLTest {
protected:
    void SetUp() override {
        rztest::ParticleGLTest::SetUp();
        if (IsSkipped()) return;
        m_texture = Solid(4, 4, 255, 255, 255);
    }
    CCParticleSystemQuad* System(unsigned total, float x = 32) {
        CCParticleSystemQuad* ps = rztest::SteadyWhiteSystem(total, 50, e2d::CCPoint(x, 32), e2d::CCPoint(4, 4));
        ps->setTexture(m_texture);
        return ps;
    }
    // (z order, atlas index) of the children in order.
    static std::vector<std::pair<int, unsigned>> Ranges(CCParticleBatchNode* batch) {
        std::vector<std::pair<int, unsigned>> out;
        for (unsigned i = 0; i < batch->getChildrenCount(); ++i) {
            auto* ps = static_cast<CCParticleSystemQuad*>(batch->getChildren()->objectAtIndex(i));
            out.emplace_back(ps->getZOrder(), ps->getAtlasIndex());
        }
        return out;
    }
    e2d::CCTexture2D* m_texture = nullptr;
};

using Ranges_t = std::vector<std::pair<int, unsigned>>;

// Totals 100, 50 and 20 are added out of z order (5, 1, 3), yet ranges sit in z order as running
// sums: z1 at 0, z3 at 0 + 50 = 50, z5 at 50 + 20 = 70, giving 170 quads in all.
TEST_F(ParticleBatchTest, RangesFollowZOrderThroughReorderAndRemoval) {
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 10);
    CCParticleSystemQuad* z5 = System(100);
    CCParticleSystemQuad* z1 = System(50);
    CCParticleSystemQuad* z3 = System(20);
    batch->addChild(z5, 5);
    batch->addChild(z1, 1);
    batch->addChild(z3, 3);
    EXPECT_EQ((Ranges_t{{1, 0}, {3, 50}, {5, 70}}), Ranges(batch));
    EXPECT_EQ(170u, batch->getTextureAtlas()->getTotalQuads());
    // The batch was created for 10 quads, so the atlas must have grown to hold all 170.
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 170u);

    // Moving z1 (50 quads) to the end puts z3 at 0, z5 at 20 and z1 at 20 + 100 = 120.
    batch->reorderChild(z1, 10);
    EXPECT_EQ((Ranges_t{{3, 0}, {5, 20}, {10, 120}}), Ranges(batch));

    // Dropping z5's 100 quads pulls z1 down from 120 to 20 and leaves 3 + 20... that is, 20 + 50 =
    // 70 quads in use.
    batch->removeChild(z5, true);
    EXPECT_EQ((Ranges_t{{3, 0}, {10, 20}}), Ranges(batch));
    EXPECT_EQ(70u, batch->getTextureAtlas()->getTotalQuads());
    // Quad 100 lies past the 70 in use, and the test expects it cleared to zero alpha and a zero
    // position.
    const e2d::ccV3F_C4B_T2F_Quad& freed = batch->getTextureAtlas()->getQuads()[100];
    EXPECT_EQ(0, freed.tr.colors.a);
    EXPECT_FLOAT_EQ(0, freed.tr.vertices.x);
    // The removed system draws itself again, with the batch node's texture.
    EXPECT_EQ(nullptr, z5->getBatchNode());
    EXPECT_EQ(m_texture, z5->getTexture());
    ASSERT_NE(nullptr, z5->getQuads());
}

// Only the first child's additive blend (source GL_SRC_ALPHA, destination GL_ONE) is expected on
// the batch; adding a second, non-additive child must not change it.
TEST_F(ParticleBatchTest, FirstChildSetsTheBlendFunction) {
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 10);
    CCParticleSystemQuad* additive = System(5);
    additive->setBlendAdditive(true);
    batch->addChild(additive);
    batch->addChild(System(5));
    EXPECT_EQ(static_cast<GLenum>(GL_ONE), batch->getBlendFunc().dst);
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), batch->getBlendFunc().src);
}

// With totals of 10 each, small owns atlas quads 0 to 9 and neighbour owns 10 to 19.
TEST_F(ParticleBatchTest, RefusesWhatWouldOverrunTheAtlas) {
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 10);
    CCParticleSystemQuad* small = System(10);
    CCParticleSystemQuad* neighbour = System(10);
    batch->addChild(small, 0);
    batch->addChild(neighbour, 1);
    // Growing a batched system would write into its neighbour's range.
    small->setTotalParticles(15);
    // Growing to 15 would reach quads 10 to 14, so the request is refused and the total stays 10.
    EXPECT_EQ(10u, small->getTotalParticles());
    small->setTotalParticles(5);  // shrinking stays within the range
    EXPECT_EQ(5u, small->getTotalParticles());
    // The atlas cannot hold more quads than 16-bit indices reach.
    CCParticleSystemQuad* huge = System(e2d::CCTextureAtlas::kMaxCapacity);
    batch->addChild(huge, 2);
    EXPECT_EQ(nullptr, huge->getParent());
    EXPECT_EQ(2u, batch->getChildrenCount());
    // Two seconds of updates would emit far more than 5, so the count shows that the shrunk total
    // limits emission.
    Step(small, 20, 0.1f);
    Step(neighbour, 20, 0.1f);
    EXPECT_EQ(5u, small->getParticleCount());
}

// Shrinking small from 10 to 5 must pull neighbour down from 10 to 5 so no hole stays between the
// ranges, leaving 15 quads in use.
TEST_F(ParticleBatchTest, ShrinkingABatchedSystemKeepsTheRangesPacked) {
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 10);
    CCParticleSystemQuad* small = System(10);
    CCParticleSystemQuad* neighbour = System(10);
    batch->addChild(small, 0);
    batch->addChild(neighbour, 1);
    Step(small, 5, 0.1f);
    Step(neighbour, 5, 0.1f);
    small->setTotalParticles(5);
    EXPECT_EQ((Ranges_t{{0, 0}, {1, 5}}), Ranges(batch));
    EXPECT_EQ(15u, batch->getTextureAtlas()->getTotalQuads());
    EXPECT_EQ(batch, small->getBatchNode());
    // Initialising again with fewer particles does the same.
    ASSERT_TRUE(small->initWithTotalParticles(3));
    // With 3 particles the neighbour moves to 3 and the atlas holds 3 + 10 = 13 quads.
    EXPECT_EQ((Ranges_t{{0, 0}, {1, 3}}), Ranges(batch));
    EXPECT_EQ(13u, batch->getTextureAtlas()->getTotalQuads());
    EXPECT_EQ(batch, small->getBatchNode());
    // Removing the shrunk system leaves only the neighbour's quads in use.
    batch->removeChild(small, true);
    EXPECT_EQ((Ranges_t{{1, 0}}), Ranges(batch));
    EXPECT_EQ(10u, batch->getTextureAtlas()->getTotalQuads());
}

TEST_F(ParticleBatchTest, TwoSystemsDrawInOneCall) {
    // A capacity of 4 is far below the 40 particles, so drawing both systems also depends on the
    // atlas growing.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 4);
    CCParticleSystemQuad* left = System(20, 16);
    CCParticleSystemQuad* right = System(20, 48);
    batch->addChild(left);
    batch->addChild(right);
    Step(left, 5, 0.1f);
    Step(right, 5, 0.1f);
    batch->visit();
    // Both systems reach the screen through one draw, and pixels are lit near each emitter's x
    // position, 16 and 48.
    EXPECT_EQ(1u, e2d::g_uNumberOfDraws);
    EXPECT_NE(0u, PixelAt(16, 32) >> 8);
    EXPECT_NE(0u, PixelAt(48, 32) >> 8);

    batch->removeAllChildrenWithCleanup(true);
    // The counter is cleared so that the second visit is measured on its own; with no children
    // left it must issue no draw.
    e2d::g_uNumberOfDraws = 0;
    batch->visit();
    EXPECT_EQ(0u, e2d::g_uNumberOfDraws);
    EXPECT_EQ(nullptr, left->getBatchNode());
}

// Given only an image name and no capacity, the batch's atlas is expected to be sized for 500
// quads.
TEST_F(ParticleBatchTest, FileCreatorDefaultsTo500) {
    StripesPNG("dot.png", 2, 2, {0xFFFFFFFF});
    CCParticleBatchNode* batch = CCParticleBatchNode::create("dot.png");
    ASSERT_NE(nullptr, batch);
    EXPECT_EQ(500u, batch->getTextureAtlas()->getCapacity());
}

TEST_F(ParticleBatchTest, TotalsBackUpToTheRecordsAcrossBatching) {
    // In a batch: shrunk, then grown back within the records it has.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(m_texture, 500);
    CCParticleSystemQuad* sun = System(350);
    batch->addChild(sun);
    sun->setTotalParticles(100);
    sun->setTotalParticles(300);
    EXPECT_EQ(300u, sun->getTotalParticles());
    EXPECT_EQ(batch, sun->getBatchNode());
    EXPECT_EQ(300u, batch->getTextureAtlas()->getTotalQuads());
    Step(sun, 30, 0.1f);
    // More than 100 alive after 3 seconds shows the regrown total is really used.
    EXPECT_GT(sun->getParticleCount(), 100u);

    // Shrunk alone, through a batch and out again, then given its records back.
    CCParticleSystemQuad* ps = System(100);
    // The extra retain keeps ps alive once removeChild with cleanup drops the batch's hold;
    // release at the end balances it.
    ps->retain();
    ps->setTotalParticles(10);
    batch->addChild(ps);
    batch->removeChild(ps, true);
    // Shrunk to 10 before batching and back on its own after removal, the system must again accept
    // 100, emit past 10 and draw by itself.
    ps->setTotalParticles(100);
    EXPECT_EQ(100u, ps->getTotalParticles());
    Step(ps, 30, 0.1f);
    EXPECT_GT(ps->getParticleCount(), 10u);
    ps->visit();
    EXPECT_NE(0, LitPixels());
    ps->release();
}

}  // namespace
