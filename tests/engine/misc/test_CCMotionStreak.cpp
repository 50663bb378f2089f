// The motion streak: capacity and minimum segment from the creation arguments,
// point ageing, dropping and adding, texture coordinates, refused fade times,
// and the strip read back from the frame.
#include "../effects/EffectsFixtures.h"
#include "misc/CCMotionStreak.h"
#include "nodes/CCScene.h"

using namespace e2d;

namespace {

typedef rztest::EffectsGLTest MotionStreakTest;

CCMotionStreak* Streak(float fade, float minSeg, float stroke = 10) {
    return CCMotionStreak::create(fade, minSeg, stroke, ccc3(255, 255, 255), static_cast<CCTexture2D*>(nullptr));
}

// Moves the head by step along x each update; returns the point count after n updates.
unsigned int Walk(CCMotionStreak* streak, float step, int n, float dt = 0.001f) {
    for (int i = 0; i < n; ++i) {
        streak->setPosition(CCPoint(step * float(i), 0));
        streak->update(dt);
    }
    return streak->getPointCount();
}

TEST_F(MotionStreakTest, CapacityAndMinimumSegment) {
    struct Case {
        float fade, minSeg, step;
        unsigned int capacity, pointsAfter10;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 32, 10},     // a head that does not move still adds a point per update
        {0.05f, 0, 0, 5, 5},      // until the capacity is reached
        {0.5f, -1, 1.9f, 32, 5},  // -1 with stroke 10: 2 apart, so every other step
        {0.5f, -1, 2, 32, 10},
        {0.5f, 5, 1, 32, 2},      // 5 apart: the second point at x = 5 (twice the squared distance back is met)
    };
    for (const Case& c : cases) {
        CCMotionStreak* streak = Streak(c.fade, c.minSeg);
        ASSERT_NE(nullptr, streak);
        EXPECT_EQ(c.capacity, streak->getPointCapacity()) << c.fade;
        EXPECT_EQ(c.pointsAfter10, Walk(streak, c.step, 10)) << c.fade << " " << c.minSeg << " " << c.step;
    }
}

TEST_F(MotionStreakTest, RefusedFadeTimes) {
    EXPECT_EQ(nullptr, Streak(-0.5f, 0));
    EXPECT_EQ(nullptr, Streak(std::nanf(""), 0));
    EXPECT_EQ(nullptr, Streak(1e30f, 0));
    ASSERT_NE(nullptr, Streak(0, 0));
    EXPECT_EQ(2u, Streak(0, 0)->getPointCapacity());
}

TEST_F(MotionStreakTest, PointsAgeAndDrop) {
    CCMotionStreak* streak = Streak(1, 0);
    streak->update(0.5f);
    EXPECT_EQ(0u, streak->getPointCount());  // nothing before the first position
    streak->setPosition(CCPoint(10, 0));
    EXPECT_TRUE(streak->getPosition().equals(CCPoint(0, 0)));  // the node stays
    streak->update(0.5f);
    ASSERT_EQ(1u, streak->getPointCount());
    EXPECT_EQ(255, streak->getColors()[3]);
    streak->setPosition(CCPoint(20, 0));
    streak->update(0.5f);
    ASSERT_EQ(2u, streak->getPointCount());
    // Alpha per point: half its life left gives 127; both vertices of a point alike.
    const unsigned char* colours = streak->getColors();
    EXPECT_EQ(127, colours[3]);
    EXPECT_EQ(127, colours[7]);
    EXPECT_EQ(255, colours[11]);
    // The first point dies; the second moves down to slot 0 with its vertices.
    const ccVertex2F edge = streak->getVertices()[2];
    streak->setPosition(CCPoint(30, 0));
    streak->update(0.5f);
    ASSERT_EQ(2u, streak->getPointCount());
    EXPECT_TRUE(streak->getPoints()[0].equals(CCPoint(20, 0)));
    EXPECT_EQ(edge.x, streak->getVertices()[0].x);
    EXPECT_EQ(edge.y, streak->getVertices()[0].y);
    EXPECT_EQ(127, streak->getColors()[3]);
    // Texture coordinates run 0, 1/n, ... along the ribbon.
    EXPECT_FLOAT_EQ(0.5f, streak->getTexCoords()[2].v);
    EXPECT_FLOAT_EQ(1, streak->getTexCoords()[3].u);

    streak->tintWithColor(ccc3(1, 2, 3));
    EXPECT_EQ(2, streak->getColors()[5]);
    EXPECT_EQ(127, streak->getColors()[3]);
    EXPECT_EQ(0, streak->getOpacity());
    streak->setOpacity(200);
    EXPECT_EQ(0, streak->getOpacity());

    streak->reset();
    streak->setPosition(CCPoint(40, 0));
    streak->update(0.01f);
    ASSERT_EQ(1u, streak->getPointCount());
    EXPECT_TRUE(streak->getPoints()[0].equals(CCPoint(40, 0)));
    EXPECT_FLOAT_EQ(0, streak->getTexCoords()[0].v);
}

TEST_F(MotionStreakTest, UpdatedOnlyWhileRunning) {
    CCMotionStreak* streak = Streak(1, 0);
    // Only the autorelease pool holds a streak never shown, so the pool frees it.
    EXPECT_EQ(1u, streak->retainCount());
    streak->retain();
    CCScene* scene = Run({streak});
    streak->setPosition(CCPoint(10, 0));
    m_pClock->step();
    EXPECT_EQ(1u, streak->getPointCount()) << "the director's frame updates a running streak";
    scene->removeChild(streak, false);
    EXPECT_EQ(1u, streak->retainCount()) << "nothing holds a streak that left the scene";
    scene->addChild(streak);
    streak->setPosition(CCPoint(30, 0));
    m_pClock->step();
    EXPECT_EQ(2u, streak->getPointCount()) << "updated again once back";
    streak->release();
}

TEST_F(MotionStreakTest, DrawsTheStrip) {
    CCTexture2D* white = Solid(2, 2, 255, 255, 255);
    CCMotionStreak* streak = CCMotionStreak::create(1, 0, 10, ccc3(255, 255, 255), white);
    Run({streak});
    for (float x : {8.f, 56.f}) {
        streak->setPosition(CCPoint(x, 32));
        streak->update(1 / 60.f);
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    streak->visit();
    const std::vector<unsigned char> px = Frame();
    auto lit = [&](int x, int y) { return px[size_t(y * kWidth + x) * 4] > 100; };
    EXPECT_TRUE(lit(32, 32));
    EXPECT_TRUE(lit(32, 35));
    EXPECT_FALSE(lit(32, 45));
    EXPECT_FALSE(lit(32, 20));
}

}  // namespace
