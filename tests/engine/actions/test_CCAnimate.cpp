// Frame animation on a sprite: which frames each update shows, loops, the final
// update, restoring the first frame, reverse; and the flip actions on sprites.
#include "../sprites/SpriteFixtures.h"
#include "actions/CCActionInstant.h"
#include "actions/CCAnimate.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;

namespace {

// Records the x of each frame it is given: the frames below sit at x = 0, 1, 2, ...
class FrameLogSprite : public CCSprite {
public:
    // init runs before m_pLog is set, and setDisplayFrame skips logging while m_pLog is null, so
    // any frame shown during init stays out of the log. The returned sprite is autoreleased, so
    // the caller does not release it.
    static FrameLogSprite* create(std::string* pLog) {
        FrameLogSprite* p = new FrameLogSprite();
        p->init();
        p->m_pLog = pLog;
        p->autorelease();
        return p;
    }
    // Appends the frame's x as a digit. Each test frame is a 1x1 rect at its own x, so the digit
    // is the frame's index. A null frame or unset log records nothing but still reaches the base
    // class.
    void setDisplayFrame(CCSpriteFrame* pFrame) override {
        if (m_pLog && pFrame) *m_pLog += std::to_string(static_cast<int>(pFrame->getRect().origin.x));
        CCSprite::setDisplayFrame(pFrame);
    }

private:
    std::string* m_pLog = nullptr;
};

class AnimateTest : public rztest::SpriteGLTest {
protected:
    // Frames at x = 0, 1, ... with the given delay units, 0.1 s per unit.
    CCAnimation* animation(std::initializer_list<float> units, unsigned int loops, bool restore = false) {
        // One texture backs all frames. Frame i takes the 1x1 rect at x = i, so each frame is told
        // apart by its rect origin alone.
        CCTexture2D* t = Solid(8, 1, 9, 9, 9);
        CCArray* frames = CCArray::create();
        int x = 0;
        for (float u : units) {
            CCAnimationFrame* f = new CCAnimationFrame();
            f->initWithSpriteFrame(CCSpriteFrame::createWithTexture(t, CCRect(x++, 0, 1, 1)), u, nullptr);
            frames->addObject(f);
            // addObject keeps the frame in the array, so this drops only the reference from new.
            f->release();
        }
        // Loop length is the sum of units times 0.1 s. For example, units {1, 1, 2} give 0.4 s per
        // loop.
        CCAnimation* a = CCAnimation::create(frames, 0.1f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // The frames shown by each update, separated by "|".
    std::string play(CCAnimate* animate, std::initializer_list<float> ts) {
        std::string log;
        FrameLogSprite* sprite = FrameLogSprite::create(&log);
        animate->startWithTarget(sprite);
        // Each update appends the digits it showed and then "|". An empty segment between bars
        // means that update showed no new frame.
        for (float t : ts) {
            animate->update(t);
            log += "|";
        }
        return log;
    }
};

TEST_F(AnimateTest, FramesByProgress) {
    struct Case {
        const char* name;
        std::initializer_list<float> units;
        unsigned int loops;
        std::initializer_list<float> ts;
        const char* expected;
    };
    const Case cases[] = {
        // Units 1, 1, 2: frames start at 0, 0.25 and 0.5 of the loop.
        {"split times", {1, 1, 2}, 1, {0, 0.24f, 0.25f, 0.49f, 0.5f, 0.9f}, "0||1||2||"},
        {"a long frame shows every passed frame in order", {1, 1, 2}, 1, {0, 0.9f}, "0|12|"},
        {"the final update shows the rest", {1, 1, 2}, 1, {0, 1}, "0|12|"},
        {"the second loop starts again", {1, 1, 2}, 2, {0, 0.3f, 0.5f, 0.9f, 1}, "0|12|0|12||"},
        // Without delay units every frame starts at once.
        {"no delay units", {0, 0}, 1, {0, 0.5f}, "01||"},
    };
    for (const Case& c : cases) {
        CCAnimation* a = animation(c.units, c.loops);
        CCAnimate* animate = CCAnimate::create(a);
        // The expected action duration is the loop length times loops. Units {1, 1, 2} with 2
        // loops give 0.8 s. Units {0, 0} give 0, and the action is expected to report FLT_EPSILON
        // instead.
        EXPECT_FLOAT_EQ(a->getDuration() * c.loops > 0 ? a->getDuration() * c.loops : FLT_EPSILON,
                        animate->getDuration())
            << c.name;
        EXPECT_EQ(c.expected, play(animate, c.ts)) << c.name;
    }
}

// The action fixes its frame list when created, so the frame at x = 5 added afterwards never
// appears and the log stays "01|".
TEST_F(AnimateTest, FramesAddedLaterAreNotShown) {
    CCAnimation* a = animation({1, 1}, 1);
    CCAnimate* animate = CCAnimate::create(a);
    a->addSpriteFrame(CCSpriteFrame::createWithTexture(Solid(8, 1, 1, 1, 1), CCRect(5, 0, 1, 1)));
    EXPECT_EQ("01|", play(animate, {1}));
}

TEST_F(AnimateTest, RestoreOnlyWithTheFlag) {
    for (bool restore : {true, false}) {
        std::string log;
        FrameLogSprite* sprite = FrameLogSprite::create(&log);
        CCSpriteFrame* before = CCSpriteFrame::createWithTexture(Solid(8, 1, 1, 1, 1), CCRect(7, 0, 1, 1));
        sprite->setDisplayFrame(before);
        CCAnimate* animate = CCAnimate::create(animation({1, 1}, 1, restore));
        animate->startWithTarget(sprite);
        animate->startWithTarget(sprite);  // a second start keeps the frame shown now
        animate->update(0.6f);
        animate->stop();  // early
        // "7" comes from the setDisplayFrame before the starts. "01" comes from update(0.6), since
        // frames start at 0 and 0.5. The trailing "7" is the early stop putting the first frame
        // back, which happens only with the flag.
        EXPECT_EQ(restore ? "7017" : "701", log) << restore;
        EXPECT_EQ(restore, sprite->isFrameDisplayed(before)) << restore;
    }
}

TEST_F(AnimateTest, ReverseAndCopy) {
    CCAnimation* a = animation({1, 2, 1}, 1, true);
    CCAnimate* animate = CCAnimate::create(a);
    // The reverse keeps the restore flag and the delay per unit. Only the frame order changes:
    // frame 2 is now shown first, for 1 unit.
    CCAnimate* reversed = static_cast<CCAnimate*>(animate->reverse());
    ASSERT_NE(nullptr, reversed);
    EXPECT_TRUE(reversed->getAnimation()->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(0.1f, reversed->getAnimation()->getDelayPerUnit());
    // Reversed units 1, 2, 1: frames start at 0, 0.25, 0.75.
    EXPECT_EQ("2||1||0|", play(reversed, {0, 0.24f, 0.25f, 0.74f, 0.75f}));

    animate->setTag(6);
    // The copy keeps the tag but gets its own animation object. It still shows frames 0, 1, 2 on
    // one full update, and the caller must release it.
    CCAnimate* copy = static_cast<CCAnimate*>(animate->copy());
    EXPECT_EQ(6, copy->getTag());
    EXPECT_NE(a, copy->getAnimation());
    EXPECT_EQ("012|", play(copy, {1}));
    copy->release();
    EXPECT_EQ(nullptr, CCAnimate::create(nullptr));

    // Without an animation the action shows nothing and has no reverse.
    animate->setAnimation(nullptr);
    EXPECT_EQ("|", play(animate, {1}));
    animate->stop();
    EXPECT_EQ(nullptr, animate->reverse());
}

// The manager path uses 0.1 s ticks against a 0.4 s action whose frames start at 0, 0.1 and 0.2.
// Five ticks cover the whole duration, after which the action is removed from the sprite.
TEST_F(AnimateTest, AnimationThroughTheManager) {
    std::string log;
    FrameLogSprite* sprite = FrameLogSprite::create(&log);
    sprite->onEnter();
    sprite->runAction(CCAnimate::create(animation({1, 1, 2}, 1)));
    CCScheduler* scheduler = e2d::CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < 5; ++i) scheduler->update(0.1f);
    EXPECT_EQ("012", log);
    EXPECT_EQ(0u, sprite->numberOfRunningActions());
    sprite->onExit();
}

TEST_F(AnimateTest, FlipsOnSprites) {
    CCSprite* sprite = CCSprite::create();
    struct Case {
        CCFiniteTimeAction* action;
        bool flipX, flipY;
    };
    // All cases share one sprite, so flags carry over. FlipX sets X, then FlipY adds Y. The
    // reverse of FlipX(true) clears X only, and the reverse of FlipY(true) then clears Y.
    const Case cases[] = {
        {CCFlipX::create(true), true, false},
        {CCFlipY::create(true), true, true},
        {CCFlipX::create(true)->reverse(), false, true},
        {CCFlipY::create(true)->reverse(), false, false},
    };
    for (const Case& c : cases) {
        c.action->startWithTarget(sprite);
        // step(0) is enough to run an instant action on its target.
        c.action->step(0);
        EXPECT_EQ(c.flipX, sprite->isFlipX());
        EXPECT_EQ(c.flipY, sprite->isFlipY());
    }
}

}  // namespace
