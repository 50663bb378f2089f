// The presets: their parameters, the shared built-in image, blending, and the
// explosion's burst.
#include <gtest/gtest.h>

#include <functional>

#include "ParticleFixtures.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"
#include "particles/CCParticleExamples.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace e2d;

namespace {

class ParticlePresetTest : public rztest::ParticleGLTest {};

// One row per preset, with a duration of -1 for an endless emitter and the expected emission rate
// and start red channel.
struct PresetCase {
    const char* name;
    std::function<CCParticleSystemQuad*()> create;
    unsigned count;
    float duration, gravityY, speed, angle, life, startSize, rate, startRed;
    bool additive;
};

TEST_F(ParticlePresetTest, EachPresetHasItsParameters) {
    // Apart from Snow and Rain, the rate column is the total over the life, as Fire's 250 / 3; the
    // one-shot Explosion divides by its duration instead, 700 / 0.1 = 7000.
    const PresetCase cases[] = {
        {"Fire", [] { return CCParticleFire::create(); }, 250, -1, 0, 60, 90, 3, 54, 250 / 3.0f, 0.76f, true},
        {"Fireworks", [] { return CCParticleFireworks::create(); }, 1500, -1, -90, 180, 90, 3.5f, 8, 1500 / 3.5f, 0.5f,
         false},
        {"Sun", [] { return CCParticleSun::create(); }, 350, -1, 0, 20, 90, 1, 30, 350, 0.76f, true},
        {"Galaxy", [] { return CCParticleGalaxy::create(); }, 200, -1, 0, 60, 90, 4, 37, 50, 0.12f, true},
        {"Flower", [] { return CCParticleFlower::create(); }, 250, -1, 0, 80, 90, 4, 30, 62.5f, 0.5f, true},
        {"Meteor", [] { return CCParticleMeteor::create(); }, 150, -1, 200, 15, 90, 2, 60, 75, 0.2f, true},
        {"Spiral", [] { return CCParticleSpiral::create(); }, 500, -1, 0, 150, 90, 12, 20, 500 / 12.0f, 0.5f, false},
        {"Explosion", [] { return CCParticleExplosion::create(); }, 700, 0.1f, 0, 70, 90, 5, 15, 7000, 0.7f, false},
        {"Smoke", [] { return CCParticleSmoke::create(); }, 200, -1, 0, 25, 90, 4, 60, 50, 0.8f, false},
        {"Snow", [] { return CCParticleSnow::create(); }, 700, -1, -1, 5, -90, 45, 10, 10, 1, false},
        {"Rain", [] { return CCParticleRain::create(); }, 1000, -1, -10, 130, -90, 4.5f, 4, 20, 0.7f, false},
    };
    CCTexture2D* shared = nullptr;
    for (const PresetCase& c : cases) {
        CCParticleSystemQuad* ps = c.create();
        ASSERT_NE(nullptr, ps) << c.name;
        EXPECT_EQ(c.count, ps->getTotalParticles()) << c.name;
        EXPECT_FLOAT_EQ(c.duration, ps->getDuration()) << c.name;
        EXPECT_FLOAT_EQ(c.gravityY, ps->getGravity().y) << c.name;
        EXPECT_FLOAT_EQ(c.speed, ps->getSpeed()) << c.name;
        EXPECT_FLOAT_EQ(c.angle, ps->getAngle()) << c.name;
        EXPECT_FLOAT_EQ(c.life, ps->getLife()) << c.name;
        EXPECT_FLOAT_EQ(c.startSize, ps->getStartSize()) << c.name;
        EXPECT_FLOAT_EQ(-1, ps->getEndSize()) << c.name;
        // The tolerance scales with the rate because values such as 7000 and 500 / 12 are not
        // exact in float.
        EXPECT_NEAR(c.rate, ps->getEmissionRate(), c.rate * 1e-5) << c.name;
        EXPECT_FLOAT_EQ(c.startRed, ps->getStartColor().r) << c.name;
        EXPECT_EQ(c.additive, ps->isBlendAdditive()) << c.name;
        EXPECT_FLOAT_EQ(0, ps->getSourcePosition().x) << c.name;
        ASSERT_NE(nullptr, ps->getTexture()) << c.name;
        // The first preset's texture is remembered, and every later preset must return the very
        // same pointer.
        if (shared == nullptr) shared = ps->getTexture();
        EXPECT_EQ(shared, ps->getTexture()) << c.name << ": the image is decoded once";
    }
    // That shared texture must be the one stored in the texture cache under this key, 32 pixels
    // wide.
    EXPECT_EQ(shared, CCTextureCache::sharedTextureCache()->textureForKey("__firePngData"));
    EXPECT_EQ(32u, shared->getPixelsWide());
}

// Positions are read from the window size: fire at half its width and 60 up with a spread of 40;
// snow 10 above the top edge with a spread of half the width.
TEST_F(ParticlePresetTest, PositionsFollowTheWindow) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    CCParticleSystemQuad* fire = CCParticleFire::create();
    EXPECT_FLOAT_EQ(win.width / 2, fire->getPosition().x);
    EXPECT_FLOAT_EQ(60, fire->getPosition().y);
    EXPECT_FLOAT_EQ(40, fire->getPosVar().x);
    CCParticleSystemQuad* snow = CCParticleSnow::create();
    EXPECT_FLOAT_EQ(win.height + 10, snow->getPosition().y);
    EXPECT_FLOAT_EQ(win.width / 2, snow->getPosVar().x);
}

// Both presets are additive, yet the sun must report false while the fire's flag must match
// whether its texture has premultiplied alpha.
TEST_F(ParticlePresetTest, AdditiveOrderDecidesOpacityModify) {
    CCParticleSystemQuad* sun = CCParticleSun::create();
    CCParticleSystemQuad* fire = CCParticleFire::create();
    EXPECT_FALSE(sun->isOpacityModifyRGB());
    EXPECT_EQ(fire->getTexture()->hasPremultipliedAlpha(), fire->isOpacityModifyRGB());
}

// Four steps of 1/30 s pass the 0.1 s duration, so emission has stopped; at 7000 a second the
// burst would pass 900 but the total of 700 caps it.
TEST_F(ParticlePresetTest, ExplosionBurstsThenRemovesItself) {
    CCNode* parent = CCNode::create();
    CCParticleSystemQuad* boom = CCParticleExplosion::create();
    boom->setAutoRemoveOnFinish(true);
    parent->addChild(boom);
    Step(boom, 4, 1.0f / 30);  // 0.133 s
    EXPECT_FALSE(boom->isActive());
    EXPECT_LE(boom->getParticleCount(), 700u);
    EXPECT_GT(boom->getParticleCount(), 600u);
    // The bound of 1000 frames keeps the loop finite if auto removal never happens; the test
    // expects the parent to lose its child before that.
    int frames = 0;
    while (parent->getChildrenCount() != 0 && frames < 1000) {
        boom->update(1.0f / 30);
        ++frames;
    }
    EXPECT_EQ(0u, parent->getChildrenCount());
}

// Re-initialising with 30 particles keeps the preset's speed of 60 and derives the rate as 30 over
// the life of 3, which gives 10.
TEST_F(ParticlePresetTest, OtherCountKeepsSettingsAndDerivesTheRate) {
    CCParticleSystemQuad* fire = CCParticleFire::create();
    ASSERT_TRUE(fire->initWithTotalParticles(30));
    EXPECT_EQ(30u, fire->getTotalParticles());
    EXPECT_FLOAT_EQ(10, fire->getEmissionRate());
    EXPECT_FLOAT_EQ(60, fire->getSpeed());
}

}  // namespace
