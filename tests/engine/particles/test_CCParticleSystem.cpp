// The particle system: emission timing, fullness, deaths, auto removal, the
// emitter modes and blending.
#include <gtest/gtest.h>

#include <cmath>

#include "ParticleFixtures.h"
#include "base/CCAutoreleasePool.h"
#include "nodes/CCNode.h"
#include "particles/CCParticleSystem.h"
#include "textures/CCTexture2D.h"

using e2d::CCParticleSystem;
using e2d::CCPoint;
using e2d::tCCParticle;

namespace {

// A gravity emitter standing still: white particles of size 4 living `life` seconds.
CCParticleSystem* Emitter(unsigned total, float rate, float life) {
    // Everything but the total is set after creation, so the tests can change any of it per case.
    CCParticleSystem* ps = CCParticleSystem::createWithTotalParticles(total);
    ps->setEmissionRate(rate);
    ps->setLife(life);
    ps->setDuration(e2d::kCCParticleDurationInfinity);
    ps->setStartSize(4);
    ps->setEndSize(e2d::kCCParticleStartSizeEqualToEndSize);
    ps->setStartColor(e2d::ccc4f(1, 1, 1, 1));
    ps->setEndColor(e2d::ccc4f(1, 1, 1, 1));
    return ps;
}

class ParticleSystemTest : public rztest::ParticleGLTest {};

// Each row gives the count after each update in turn.
TEST_F(ParticleSystemTest, EmissionCountsPerUpdate) {
    struct Case {
        unsigned total;
        float rate, life, dt;
        std::vector<unsigned> counts;  // after each update
    };
    // At rate 4 with dt 0.25 the counter equals the 0.25 s period after the first update, which is
    // not enough, so counts lag by one. At rate 16 the same rule yields 3, 7, 11 rather than 4, 8,
    // 12.
    const Case cases[] = {
        {10, 4, 100, 0.25f, {0, 1, 2, 3, 4}},  // the counter must exceed the period strictly
        {3, 100, 100, 0.1f, {3, 3, 3}},        // stops growing while full
        {100, 16, 100, 0.25f, {3, 7, 11}},
    };
    for (const Case& c : cases) {
        CCParticleSystem* ps = Emitter(c.total, c.rate, c.life);
        for (size_t i = 0; i < c.counts.size(); ++i) {
            ps->update(c.dt);
            EXPECT_EQ(c.counts[i], ps->getParticleCount()) << "rate " << c.rate << " update " << i;
            // In every row the count never exceeds the total.
            EXPECT_LE(ps->getParticleCount(), c.total);
        }
    }
}

TEST_F(ParticleSystemTest, FullSystemDoesNotStoreEmitTime) {
    // Total 4 at rate 4 with one lag reaches full on the fifth update of 0.25 s.
    CCParticleSystem* ps = Emitter(4, 4, 1.6f);
    Step(ps, 5, 0.25f);
    ASSERT_TRUE(ps->isFull());
    // The counter is saved once full and must not change while the system stays full.
    const float counter = ps->getEmitCounter();
    Step(ps, 2, 0.25f);  // full all along
    EXPECT_FLOAT_EQ(counter, ps->getEmitCounter());
    EXPECT_FALSE(ps->addParticle());
    // The oldest particle dies, and then one comes per period, as before.
    ps->update(0.25f);
    EXPECT_EQ(3u, ps->getParticleCount());
    ps->update(0.25f);
    EXPECT_EQ(3u, ps->getParticleCount());
    EXPECT_FLOAT_EQ(counter, ps->getEmitCounter());
}

TEST_F(ParticleSystemTest, SeededRunsAreRepeatable) {
    // The test relies on the system's random values coming from std::rand, so reseeding with 1
    // before each run must give the same positions in both.
    auto run = [] {
        std::srand(1);
        CCParticleSystem* ps = Emitter(50, 30, 1);
        ps->setLifeVar(0.8f);
        ps->setSpeed(20);
        ps->setSpeedVar(10);
        ps->setAngleVar(180);
        Step(ps, 60, 1.0f / 30);
        std::vector<float> xs;
        for (unsigned i = 0; i < ps->getParticleCount(); ++i) xs.push_back(ps->getParticles()[i].pos.x);
        return xs;
    };
    const std::vector<float> first = run();
    // Between 10 and 50 particles means both deaths (life 1 with a 0.8 variance) and emission
    // occurred.
    EXPECT_GT(first.size(), 10u);
    EXPECT_LT(first.size(), 50u);
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, DeadParticleTakesTheLastRecord) {
    // Rate 0 keeps update from emitting, so only the three addParticle calls fill the system.
    CCParticleSystem* ps = Emitter(3, 0, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ps->addParticle());
    tCCParticle* p = ps->getParticles();
    p[0].timeToLive = 0.05f;
    p[1].timeToLive = 5;
    p[2].timeToLive = 7;
    p[2].size = 33;
    ps->update(0.1f);
    ASSERT_EQ(2u, ps->getParticleCount());
    // Particle 0 dies inside the 0.1 s step, and the last record (size 33, 7 s left) moves into
    // its slot. Its 6.9 s shows it was stepped too: 7 - 0.1.
    EXPECT_FLOAT_EQ(33, p[0].size);
    EXPECT_NEAR(6.9f, p[0].timeToLive, 1e-4);
    EXPECT_EQ(2u, ps->getParticleIndex());  // both were stepped in the same pass
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishLeavesTheParentInTheLastDeath) {
    e2d::CCNode* parent = e2d::CCNode::create();
    // With a duration of 0.05 s, emission stops after the first update, and the last particle then
    // dies within its 0.3 s life.
    CCParticleSystem* ps = Emitter(5, 100, 0.3f);
    ps->setDuration(0.05f);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps);
    int updates = 0;
    // Updates continue until the parent loses its child, bounded by 100; the test expects at most
    // 10.
    while (parent->getChildrenCount() == 1 && updates < 100) {
        ps->update(0.05f);
        ++updates;
    }
    EXPECT_EQ(0u, parent->getChildrenCount());
    EXPECT_FALSE(ps->isActive());
    EXPECT_LE(updates, 10);
}

// After stopSystem the count holds steady over 0.3 s, because emission has stopped and the 5 s
// life outlasts it.
TEST_F(ParticleSystemTest, StopAndResetRestartEmission) {
    CCParticleSystem* ps = Emitter(10, 20, 5);
    Step(ps, 3, 0.1f);
    ps->stopSystem();
    const unsigned count = ps->getParticleCount();
    ASSERT_GT(count, 0u);
    Step(ps, 3, 0.1f);
    EXPECT_EQ(count, ps->getParticleCount());
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_FLOAT_EQ(0, ps->getElapsed());
    // After the reset, 0.01 s is shorter than the 0.05 s period at rate 20, so the count of 0
    // shows that the old particles were cleared.
    ps->update(0.01f);
    EXPECT_EQ(0u, ps->getParticleCount());
}

TEST_F(ParticleSystemTest, ModesKeepSizeRadiusAndRotation) {
    // Speed 10 at 90 degrees with rotationIsDir is expected to give a rotation of -90, and an end
    // size equal to the start keeps the size at 4.
    CCParticleSystem* gravity = Emitter(1, 0, 5);
    gravity->setSpeed(10);
    gravity->setAngle(90);
    gravity->setRotationIsDir(true);
    gravity->setEndSize(e2d::kCCParticleStartSizeEqualToEndSize);
    ASSERT_TRUE(gravity->addParticle());
    EXPECT_NEAR(-90, gravity->getParticles()[0].rotation, 1e-3);
    Step(gravity, 5, 0.1f);
    EXPECT_FLOAT_EQ(4, gravity->getParticles()[0].size);

    // In radius mode with equal start and end radii, the particle must stay at distance 10 from
    // the origin while rotating 90 degrees a second.
    CCParticleSystem* radius = Emitter(1, 0, 5);
    radius->setEmitterMode(e2d::kCCParticleModeRadius);
    radius->setStartRadius(10);
    radius->setEndRadius(e2d::kCCParticleStartRadiusEqualToEndRadius);
    radius->setRotatePerSecond(90);
    ASSERT_TRUE(radius->addParticle());
    Step(radius, 5, 0.1f);
    const tCCParticle& p = radius->getParticles()[0];
    EXPECT_FLOAT_EQ(10, p.modeB.radius);
    EXPECT_NEAR(10, std::hypot(p.pos.x, p.pos.y), 1e-3);
}

TEST_F(ParticleSystemTest, InitParticleClampsColoursAndSkipsNull) {
    // initParticle must accept null without effect. Each channel of the next particle is clamped
    // into 0 to 1: 2 becomes 1, -1 becomes 0, 3 becomes 1.
    CCParticleSystem* ps = Emitter(1, 0, 1);
    ps->setStartColor(e2d::ccc4f(2, -1, 0.5f, 3));
    ps->initParticle(nullptr);
    ASSERT_TRUE(ps->addParticle());
    const e2d::ccColor4F& c = ps->getParticles()[0].color;
    EXPECT_FLOAT_EQ(1, c.r);
    EXPECT_FLOAT_EQ(0, c.g);
    EXPECT_FLOAT_EQ(0.5f, c.b);
    EXPECT_FLOAT_EQ(1, c.a);
}

// With a half-transparent texture, the blend and opacityModifyRGB must follow whether it was
// loaded premultiplied.
TEST_F(ParticleSystemTest, BlendFollowsTheTexture) {
    e2d::CCTexture2D* texture = Solid(4, 4, 255, 255, 255, 128);
    const bool premultiplied = texture->hasPremultipliedAlpha();
    CCParticleSystem* plain = Emitter(1, 0, 1);
    plain->setTexture(texture);
    const e2d::ccBlendFunc expected = premultiplied ? e2d::kCCBlendFuncPremultiplied : e2d::kCCBlendFuncStraight;
    EXPECT_EQ(expected.src, plain->getBlendFunc().src);
    EXPECT_EQ(expected.dst, plain->getBlendFunc().dst);
    EXPECT_EQ(premultiplied, plain->isOpacityModifyRGB());
    EXPECT_FALSE(plain->isBlendAdditive());

    // Additive set before the texture must survive setTexture and keep opacityModifyRGB off;
    // turning additive off restores the texture's blend.
    CCParticleSystem* additive = Emitter(1, 0, 1);
    additive->setBlendAdditive(true);
    additive->setTexture(texture);
    EXPECT_TRUE(additive->isBlendAdditive());
    EXPECT_FALSE(additive->isOpacityModifyRGB());
    additive->setBlendAdditive(false);
    EXPECT_EQ(expected.src, additive->getBlendFunc().src);
}

}  // namespace

namespace {

TEST_F(ParticleSystemTest, UpdateIsScheduledOnlyWhileRunning) {
    // The scheduler holds what it updates: a system never shown must not be kept.
    CCParticleSystem* ps = Emitter(5, 10, 1);
    // A freshly created system has a count of 1, the parent adds one, and entering is expected to
    // add at least one more for the scheduler.
    EXPECT_EQ(1u, ps->retainCount());
    e2d::CCNode* parent = e2d::CCNode::create();
    parent->addChild(ps);
    parent->onEnter();
    EXPECT_GT(ps->retainCount(), 2u);  // parent and scheduler
    parent->onExit();
    // After onExit the count must be back to 2, so the scheduler's hold is released on exit.
    EXPECT_EQ(2u, ps->retainCount());
}

}  // namespace
