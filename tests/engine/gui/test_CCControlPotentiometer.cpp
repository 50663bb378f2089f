// The potentiometer: turns round the centre injected through the view, the
// crossing straight below the centre, the ends, the round hit area and the range
// setters.
#include <cmath>

#include "GuiFixtures.h"
#include "gui/CCControlPotentiometer.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

const double kPi = 3.14159265358979323846;
// The finger's distance from the centre on turns.
const float kRadius = 15;

class PotentiometerTest : public rztest::GuiTest {
protected:
    // A 40 x 40 knob with its timer and thumb at the track's centre; the knob's
    // corner is at (12, 12), so its centre is (32, 32) in the scene.
    CCControlPotentiometer* Knob() {
        CCSprite* track = CCSprite::createWithTexture(Solid(40, 40, 0, 0, 255));
        track->setPosition(CCPoint(20, 20));
        CCProgressTimer* timer = CCProgressTimer::create(CCSprite::createWithTexture(Solid(40, 40, 0, 255, 0)));
        timer->setPosition(CCPoint(20, 20));
        CCControlPotentiometer* knob = ccCreateWith<CCControlPotentiometer>([&](CCControlPotentiometer* p) {
            return p->initWithTrackSprite_ProgressTimer_ThumbSprite(
                track, timer, CCSprite::createWithTexture(Solid(8, 8, 255, 0, 0)));
        });
        knob->setPosition(CCPoint(12, 12));
        return knob;
    }
    // A point kRadius from the centre at degrees clockwise from straight up.
    static CCPoint At(double degrees) {
        const double a = degrees * kPi / 180.0;
        return CCPoint(32 + kRadius * static_cast<float>(std::sin(a)), 32 + kRadius * static_cast<float>(std::cos(a)));
    }
    // A finger turning from one angle to another in moves of at most `by` degrees.
    void Turn(double from, double to, double by) {
        CCPoint p = At(from);
        int id = Begin(p.x, p.y);
        const int moves = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / by)));
        for (int i = 1; i <= moves; ++i) {
            p = At(from + (to - from) * i / moves);
            Move(id, p.x, p.y);
        }
        End(id, p.x, p.y);
    }
};

TEST_F(PotentiometerTest, NewKnobAndValue) {
    CCControlPotentiometer* knob = Knob();
    EXPECT_EQ(0, knob->getValue());
    EXPECT_EQ(0, knob->getMinimumValue());
    EXPECT_EQ(1, knob->getMaximumValue());
    EXPECT_EQ(0, knob->getProgressTimer()->getPercentage());
    EXPECT_EQ(0, knob->getThumbSprite()->getRotation());
    EXPECT_TRUE(knob->getContentSize().equals(CCSize(40, 40)));
    knob->setValue(0.25f);
    EXPECT_FLOAT_EQ(25, knob->getProgressTimer()->getPercentage());
    EXPECT_FLOAT_EQ(90, knob->getThumbSprite()->getRotation());
    knob->setMinimumValue(0.2f);
    EXPECT_FLOAT_EQ(1, knob->getValue());
    knob->setMaximumValue(0.5f);
    EXPECT_FLOAT_EQ(0.2f, knob->getValue());
    knob->setMinimumValue(3);
    EXPECT_FLOAT_EQ(4, knob->getMaximumValue());
    knob->setMaximumValue(-1);
    EXPECT_FLOAT_EQ(-2, knob->getMinimumValue());
    EXPECT_FALSE(CCControlPotentiometer().initWithTrackSprite_ProgressTimer_ThumbSprite(
        CCSprite::create(), nullptr, CCSprite::create()));
    // From image files: the track's size, the timer over the progress image.
    const std::string track = StripesPNG("track.png", 30, 30, {0x0000FFFF});
    const std::string progress = StripesPNG("progress.png", 30, 30, {0x00FF00FF});
    CCControlPotentiometer* fromFiles = CCControlPotentiometer::create(track.c_str(), progress.c_str(), track.c_str());
    ASSERT_NE(nullptr, fromFiles);
    EXPECT_TRUE(fromFiles->getContentSize().equals(CCSize(30, 30)));
    EXPECT_TRUE(fromFiles->getProgressTimer()->getSprite()->getContentSize().equals(CCSize(30, 30)));
}

TEST_F(PotentiometerTest, TurnsRoundTheCentre) {
    struct Case {
        const char* what;
        float start;
        double from, to, by;  // degrees clockwise from straight up
        float expected;
    };
    const Case cases[] = {
        {"a quarter turn clockwise", 0.5f, 0, 90, 10, 0.75f},
        {"a quarter turn counter-clockwise", 0.5f, 90, 0, 10, 0.25f},
        {"clockwise across the line below the centre", 0.5f, 150, 210, 10, 0.5f + 60.0f / 360},
        {"counter-clockwise across it", 0.5f, 210, 150, 10, 0.5f - 60.0f / 360},
        {"one move across it", 0.5f, 170, 190, 20, 0.5f + 20.0f / 360},
        {"held at the maximum", 0.9f, 0, 90, 10, 1},
        {"held at the minimum", 0.1f, 90, 0, 10, 0},
    };
    for (const Case& c : cases) {
        CCControlPotentiometer* knob = Knob();
        Show(knob);
        knob->setValue(c.start);
        Turn(c.from, c.to, c.by);
        // Touches pass through the view's projection: near, not exact.
        EXPECT_NEAR(c.expected, knob->getValue(), 0.005) << c.what;
        EXPECT_FALSE(knob->isSelected()) << c.what;
    }
}

TEST_F(PotentiometerTest, RoundHitAreaPressAndCancel) {
    struct Case {
        float x, y;
        bool taken;
    };
    const Case cases[] = {
        {32 + 19, 32, true}, {32, 32 - 19, true}, {32 + 18, 32 + 18, false}, {32 + 21, 32, false},
    };
    CCControlPotentiometer* knob = Knob();
    Show(knob);
    for (const Case& c : cases) {
        int id = Begin(c.x, c.y);
        EXPECT_EQ(c.taken, knob->isSelected()) << c.x << " " << c.y;
        End(id, c.x, c.y);
    }

    int id = Begin(32, 40);
    EXPECT_TRUE(ccc3BEqual(ccc3(166, 166, 166), knob->getThumbSprite()->getColor()));
    // A cancelled touch ends the turn as a lift does.
    m_view->touchCancel(id, 32, float(kHeight) - 40);
    EXPECT_FALSE(knob->isSelected());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, knob->getThumbSprite()->getColor()));

    knob->setEnabled(false);
    EXPECT_EQ(128, knob->getThumbSprite()->getOpacity());
    Begin(32, 40);
    EXPECT_FALSE(knob->isSelected());
}

TEST_F(PotentiometerTest, PartsTakenAwayDuringATurnAreNotReadThrough) {
    CCControlPotentiometer* knob = Knob();
    Show(knob);
    knob->setValue(0.5f);
    const CCPoint p = At(0);
    int id = Begin(p.x, p.y);
    ASSERT_TRUE(knob->isSelected());
    knob->setProgressTimer(nullptr);
    knob->setThumbSprite(nullptr);
    const CCPoint q = At(90);
    Move(id, q.x, q.y);
    End(id, q.x, q.y);
    EXPECT_EQ(0.5f, knob->getValue()) << "no centre to turn round";
    EXPECT_FALSE(knob->isSelected());
    knob->setValue(0.25f);
    knob->setEnabled(false);
    // Without the timer no touch is taken.
    Begin(p.x, p.y);
    EXPECT_FALSE(knob->isSelected());
}

}  // namespace
