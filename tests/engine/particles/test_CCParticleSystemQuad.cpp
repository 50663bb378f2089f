// The quad renderer: corners and colours of a particle's quad, resizing, and
// drawing with and without a texture.
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "particles/CCParticleSystemQuad.h"

using e2d::CCParticleSystemQuad;
using e2d::CCPoint;
using e2d::tCCParticle;

namespace {

class ParticleQuadTest : public rztest::ParticleGLTest {
protected:
    // A 30-particle system with one white 4 x 4 texture, emitting 10 a second for ever.
    CCParticleSystemQuad* System(bool textured = true) {
        // Each call builds a fresh system, so one case's quads never carry into the next.
        CCParticleSystemQuad* ps = rztest::SteadyWhiteSystem(30, 10, CCPoint(32, 32), CCPoint(8, 8));
        if (textured) ps->setTexture(Solid(4, 4, 255, 255, 255));
        return ps;
    }
};

TEST_F(ParticleQuadTest, QuadCornersFollowSizeAndRotation) {
    struct Case {
        float rotation;
        float blX, blY, trX, trY;
    };
    // A particle of size 4 at (10, 20) spans 2 each way: at 0 degrees bl is (8, 18) and tr is (12,
    // 22). At 90 degrees bl moves to (8, 22) and tr to (12, 18); at 180 degrees they swap.
    const Case cases[] = {
        {0, 8, 18, 12, 22},
        {90, 8, 22, 12, 18},  // turned clockwise: bl goes to the top left
        {180, 12, 22, 8, 18},
    };
    for (const Case& c : cases) {
        CCParticleSystemQuad* ps = System();
        tCCParticle p{};
        p.size = 4;
        p.rotation = c.rotation;
        p.color = e2d::ccc4f(1, 1, 1, 1);
        ps->updateQuadWithParticle(&p, CCPoint(10, 20));
        const e2d::ccV3F_C4B_T2F_Quad& q = ps->getQuads()[0];
        EXPECT_NEAR(c.blX, q.bl.vertices.x, 1e-4) << c.rotation;
        EXPECT_NEAR(c.blY, q.bl.vertices.y, 1e-4) << c.rotation;
        EXPECT_NEAR(c.trX, q.tr.vertices.x, 1e-4) << c.rotation;
        EXPECT_NEAR(c.trY, q.tr.vertices.y, 1e-4) << c.rotation;
    }
}

TEST_F(ParticleQuadTest, ColourBytesAreClampedAndPremultipliedOnRequest) {
    struct Case {
        e2d::ccColor4F colour;
        bool opacityModifyRGB;
        e2d::ccColor4B expected;
    };
    // Channels are clamped to 0 to 1 and truncated after scaling by 255, so 0.5 gives 127. With
    // opacityModifyRGB, RGB is first multiplied by alpha: 0.5 × 0.5 = 0.25 gives 63. A negative
    // alpha clamps to 0 and zeroes every byte.
    const Case cases[] = {
        {{1.2f, -0.1f, 0.5f, 1.01f}, false, {255, 0, 127, 255}},
        {{1, 0.5f, 0, 0.5f}, true, {127, 63, 0, 127}},
        {{0.5f, 0.5f, 0.5f, -3}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CCParticleSystemQuad* ps = System();
        ps->setOpacityModifyRGB(c.opacityModifyRGB);
        tCCParticle p{};
        p.color = c.colour;
        ps->updateQuadWithParticle(&p, CCPoint());
        const e2d::ccColor4B& got = ps->getQuads()[0].tr.colors;
        EXPECT_EQ(c.expected.r, got.r);
        EXPECT_EQ(c.expected.g, got.g);
        EXPECT_EQ(c.expected.b, got.b);
        EXPECT_EQ(c.expected.a, got.a);
    }
}

TEST_F(ParticleQuadTest, TotalParticlesShrinksInPlaceAndGrowsEmpty) {
    CCParticleSystemQuad* ps = System();
    Step(ps, 10, 0.2f);
    ASSERT_GT(ps->getParticleCount(), 5u);
    // Shrinking keeps all 30 records allocated and only lowers the total; the next update starts
    // again from an empty system.
    ps->setTotalParticles(10);
    EXPECT_EQ(30u, ps->getAllocatedParticles());
    EXPECT_EQ(10u, ps->getTotalParticles());
    ps->update(0.01f);
    EXPECT_EQ(0u, ps->getParticleCount());  // reset

    // Growing past the 30 allocated reallocates to 50 and starts empty.
    ps->setTotalParticles(50);
    EXPECT_EQ(50u, ps->getAllocatedParticles());
    EXPECT_EQ(0u, ps->getParticleCount());
    // Each quad uses six indices over four vertices, and the last index of quad 49 is expected to
    // be 49 × 4 + 1.
    EXPECT_EQ(49u * 4 + 1, ps->getIndices()[49 * 6 + 5]);
    EXPECT_FLOAT_EQ(1, ps->getQuads()[49].tr.texCoords.u);  // new quads get texture coordinates
    Step(ps, 60, 0.1f);
    EXPECT_EQ(50u, ps->getParticleCount());
}

// Without a texture, visit must issue no draw and light no pixels, even though particles are
// alive.
TEST_F(ParticleQuadTest, DrawsOnlyWithATexture) {
    CCParticleSystemQuad* bare = System(false);
    Step(bare, 10, 0.1f);
    ASSERT_GT(bare->getParticleCount(), 0u);
    bare->visit();
    EXPECT_EQ(0u, e2d::g_uNumberOfDraws);
    EXPECT_EQ(0, LitPixels());

    CCParticleSystemQuad* ps = System();
    Step(ps, 10, 0.1f);
    ps->visit();
    EXPECT_EQ(1u, e2d::g_uNumberOfDraws);
    EXPECT_GT(LitPixels(), 0);
}

// Setting the same texture with a new rect must keep the custom GL_ONE blend and only recompute
// coordinates: 2 of 4 pixels gives u = 0.5.
TEST_F(ParticleQuadTest, SameTextureNameOnlyRecomputesCoordinates) {
    CCParticleSystemQuad* ps = System();
    e2d::CCTexture2D* texture = ps->getTexture();
    ps->setBlendFunc({GL_ONE, GL_ONE});
    ps->setTextureWithRect(texture, e2d::CCRect(0, 0, 2, 4));
    EXPECT_EQ(static_cast<GLenum>(GL_ONE), ps->getBlendFunc().dst);  // no updateBlendFunc
    EXPECT_FLOAT_EQ(0.5f, ps->getQuads()[0].tr.texCoords.u);
    // Passing null must leave the current texture in place.
    ps->setTexture(nullptr);
    EXPECT_EQ(texture, ps->getTexture());
}

}  // namespace
