// The progress timer actions: start values (a full timer counts as empty),
// percentages per progress, clamping, reverse, copy, and other targets.
#include <functional>
#include <vector>

#include "../sprites/SpriteFixtures.h"
#include "actions/CCActionProgressTimer.h"
#include "actions/ccActionCopy.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace {

// Timer wraps a progress timer around a solid 8x8 sprite and sets the timer's starting percentage.
class ProgressActionTest : public rztest::SpriteGLTest {
protected:
    static CCProgressTimer* Timer(float percentage) {
        CCProgressTimer* timer = CCProgressTimer::create(CCSprite::createWithTexture(Solid(8, 8, 255, 0, 0)));
        timer->setPercentage(percentage);
        return timer;
    }
};

TEST_F(ProgressActionTest, PercentagesForProgress) {
    struct Case {
        const char* what;
        float start;  // the timer's percentage before the action starts
        std::function<CCActionInterval*()> make;
        std::vector<float> times;
        std::vector<float> percentages;  // after each update
    };
    // Worked values, each from + (to - from) * t. "To 50 from 80" at 0.5 gives 80 - 30 * 0.5 = 65.
    // "Copy of to" from 10 at 0.5 gives 10 + 50 * 0.5 = 35. "Copy of from-to" with 40 to 20 at 0.5
    // gives 30. In the clamped case, -50 and 150 end up as 0 and 100. A timer at 100 counts as
    // empty, so "to 100" restarts from 0 and reads 25 at t = 0.25.
    const Case cases[] = {
        {"to from empty", 0, [] { return CCProgressTo::create(1, 100); }, {0, 0.5f, 1}, {0, 50, 100}},
        {"to 100 on a full timer fills from 0", 100, [] { return CCProgressTo::create(1, 100); }, {0, 0.25f}, {0, 25}},
        {"to 50 from 80 goes down", 80, [] { return CCProgressTo::create(1, 50); }, {0, 0.5f, 1}, {80, 65, 50}},
        {"to 0 from a full timer stays empty", 100, [] { return CCProgressTo::create(1, 0); }, {0.5f}, {0}},
        {"from-to ignores the timer's value",
         70,
         [] { return CCProgressFromTo::create(1, 20, 40); },
         {0, 0.5f},
         {20, 30}},
        {"from-to reversed runs back",
         0,
         [] { return CCProgressFromTo::create(1, 0, 100)->reverse(); },
         {0, 0.25f, 1},
         {100, 75, 0}},
        {"from-to clamped by the timer", 50, [] { return CCProgressFromTo::create(1, -50, 150); }, {0, 1}, {0, 100}},
        {"copy of to keeps its end", 10, [] { return ccAutoreleasedCopy(CCProgressTo::create(1, 60)); }, {0.5f}, {35}},
        {"copy of from-to keeps both",
         0,
         [] { return ccAutoreleasedCopy(CCProgressFromTo::create(1, 40, 20)); },
         {0.5f},
         {30}},
    };
    for (const Case& c : cases) {
        CCProgressTimer* timer = Timer(c.start);
        CCActionInterval* action = c.make();
        ASSERT_NE(nullptr, action) << c.what;
        // No scheduler is involved. Starting reads the timer's percentage as the start value, and
        // each update sets the percentage directly from t.
        action->startWithTarget(timer);
        for (size_t i = 0; i < c.times.size(); ++i) {
            action->update(c.times[i]);
            EXPECT_FLOAT_EQ(c.percentages[i], timer->getPercentage()) << c.what << " at t = " << c.times[i];
        }
    }
}

// One action is started twice on the same timer. After the first run the timer sits at 100, which
// counts as empty, so the re-read start is 0 both times.
TEST_F(ProgressActionTest, FillRunTwiceStartsEmptyBothTimes) {
    CCProgressTimer* timer = Timer(0);
    CCProgressTo* fill = CCProgressTo::create(1, 100);
    for (int run = 0; run < 2; ++run) {
        fill->startWithTarget(timer);
        EXPECT_FLOAT_EQ(0, fill->getFromPercentage()) << "run " << run;
        fill->update(0.5f);
        EXPECT_FLOAT_EQ(50, timer->getPercentage()) << "run " << run;
        fill->update(1);
        EXPECT_FLOAT_EQ(100, timer->getPercentage()) << "run " << run;
    }
}

TEST_F(ProgressActionTest, ReverseAndCopy) {
    CCProgressTo* to = CCProgressTo::create(2, 60);
    to->setTag(3);
    // A to-action has no reverse. Its copy must still carry the tag, the duration and the end
    // percentage.
    EXPECT_EQ(nullptr, to->reverse());
    CCProgressTo* toCopy = ccAutoreleasedCopy(to);
    EXPECT_EQ(3, toCopy->getTag());
    EXPECT_FLOAT_EQ(2, toCopy->getDuration());
    EXPECT_FLOAT_EQ(60, toCopy->getToPercentage());

    CCProgressFromTo* fromTo = CCProgressFromTo::create(2, 10, 90);
    fromTo->setTag(4);
    // The reverse swaps from and to but keeps the duration. The static_cast relies on reverse
    // returning a from-to.
    CCProgressFromTo* reversed = static_cast<CCProgressFromTo*>(fromTo->reverse());
    EXPECT_FLOAT_EQ(2, reversed->getDuration());
    EXPECT_FLOAT_EQ(90, reversed->getFromPercentage());
    EXPECT_FLOAT_EQ(10, reversed->getToPercentage());
    CCProgressFromTo* copy = ccAutoreleasedCopy(fromTo);
    EXPECT_EQ(4, copy->getTag());
    EXPECT_FLOAT_EQ(2, copy->getDuration());
    EXPECT_FLOAT_EQ(10, copy->getFromPercentage());
    EXPECT_FLOAT_EQ(90, copy->getToPercentage());
}

// Progress actions run on a plain node must leave it alone; the loop has no checks and only has to
// return.
TEST_F(ProgressActionTest, OtherTargetsAreLeftAlone) {
    CCNode* node = CCNode::create();
    const std::function<CCActionInterval*()> makers[] = {
        [] { return CCProgressTo::create(1, 50); },
        [] { return CCProgressFromTo::create(1, 0, 50); },
    };
    for (const auto& make : makers) {
        CCActionInterval* action = make();
        action->startWithTarget(node);
        action->update(0.5f);
        action->update(1);
    }
    // A timer without a sprite still tracks the percentage: 0 + 40 * 0.5 = 20.
    CCProgressTimer* bare = CCProgressTimer::create(nullptr);
    CCProgressTo* to = CCProgressTo::create(1, 40);
    to->startWithTarget(bare);
    to->update(0.5f);
    EXPECT_FLOAT_EQ(20, bare->getPercentage());
}

}  // namespace
