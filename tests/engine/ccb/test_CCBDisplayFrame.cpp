// Sprite-frame keyframes on a real sprite: the frame switches at the end of its
// segment whatever the segment's easing.
#include <gtest/gtest.h>

#include "../sprites/SpriteFixtures.h"
#include "TimelineFixture.h"
#include "ccb/CCBTimelineActions.h"
#include "director/CCDirector.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::TimelineClock;

namespace {

class CCBDisplayFrameTimeline : public rztest::SpriteGLTest {
protected:
    // Purges the shared director when one exists, before the sprite fixture's own teardown, so no
    // director outlives this test into the next.
    void TearDown() override {
        if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->purgeDirector();
        rztest::SpriteGLTest::TearDown();
    }
};

}  // namespace

TEST_F(CCBDisplayFrameTimeline, FrameSwitchesAtTheSegmentsEndWhateverItsEasing) {
    CCTexture2D* texture = Solid(8, 8, 255, 255, 255);
    CCSpriteFrame* frames[] = {CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 2, 2)),
                               CCSpriteFrame::createWithTexture(texture, CCRect(2, 0, 4, 4)),
                               CCSpriteFrame::createWithTexture(texture, CCRect(0, 4, 8, 4))};
    TimelineClock clock;
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frames[2]);
    // Entered by hand so the actions the timeline puts on the sprite are not left paused; the
    // onExit at the end balances this call.
    sprite->onEnter();
    clock.manager()->setRootNode(sprite);
    // Each easing value serves as both the sequence id and the keyframes' easing, so every pass
    // adds and starts its own sequence on the same sprite and clock.
    for (int easing : {kCCBKeyframeEasingInstant, kCCBKeyframeEasingLinear, kCCBKeyframeEasingBackOut}) {
        SCOPED_TRACE(easing);
        clock.addSequence(easing, "frames", 2.0f);
        clock.addProperty(
            sprite, easing, "displayFrame",
            {TimelineClock::keyframe(0, frames[0], easing), TimelineClock::keyframe(1, frames[1], easing)});
        // Starting applies the keyframe at time 0 at once, before any clock step, and the next
        // check relies on that.
        clock.start(easing);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[0])) << "the first frame at once";
        // One clock step before time 1 the sprite must still show frame 0, even under linear or
        // back-out easing: a frame is not blended but changes only when the next keyframe's time
        // is reached.
        clock.advanceTo(1 - TimelineClock::kStep);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
        clock.advanceTo(1);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    }
    sprite->onExit();
}
