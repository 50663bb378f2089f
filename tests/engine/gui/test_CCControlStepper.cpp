// The stepper: label colours at the ends, wrapping, and held sides repeating on
// the stepped clock, with slides off and back and cancelled touches.
#include <cmath>

#include "GuiFixtures.h"
#include "gui/CCControlStepper.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// Two 20 x 20 sides; the stepper's centre is at (32, 32): minus at x 12..32,
// plus at x 32..52, y 22..42.
const float kMinusX = 20;
const float kPlusX = 44;
const float kY = 32;
const float kOutsideY = 60;

// Records the clock's time of each value-changed event.
class StepTimes : public CCObject {
public:
    explicit StepTimes(CCSteppedFrameClock* clock) : m_pClock(clock) {}
    void changed(CCObject*, CCControlEvent) { times.push_back(m_pClock->now() - start); }
    std::vector<double> times;
    double start = 0;

private:
    CCSteppedFrameClock* m_pClock;
};

class StepperTest : public rztest::GuiTest {
protected:
    CCControlStepper* Stepper() {
        CCControlStepper* stepper = CCControlStepper::create(CCSprite::createWithTexture(Solid(20, 20, 0, 0, 255)),
                                                             CCSprite::createWithTexture(Solid(20, 20, 0, 255, 0)));
        stepper->setPosition(CCPoint(32, 32));
        return stepper;
    }
    // Ticks the clock every 5 ms until `seconds` after the recorder's start: a
    // repeating timer restarts its count at each firing, so frames much shorter
    // than its interval keep the firings near their nominal times.
    void RunUntil(const StepTimes& times, double seconds) {
        while (m_pClock->now() - times.start < seconds - 1e-9) m_pClock->advance(0.005);
    }
    // Each firing of the repeat comes on the first tick at or after its time and
    // the next interval counts from there: up to one tick late per firing so far.
    static double Slack(double nominal) {
        const double firings = nominal < 0.45 ? 0 : 1 + (nominal - 0.45) / 0.15;
        return 0.011 + 0.005 * firings;
    }
    static bool LabelColours(CCControlStepper* s, GLubyte minus, GLubyte plus) {
        return ccc3BEqual(ccc3(minus, minus, minus), s->getMinusLabel()->getColor()) &&
               ccc3BEqual(ccc3(plus, plus, plus), s->getPlusLabel()->getColor());
    }
};

TEST_F(StepperTest, NewStepper) {
    CCControlStepper* stepper = Stepper();
    ASSERT_NE(nullptr, stepper);
    EXPECT_EQ(0, stepper->getValue());
    EXPECT_EQ(0, stepper->getMinimumValue());
    EXPECT_EQ(100, stepper->getMaximumValue());
    EXPECT_EQ(1, stepper->getStepValue());
    EXPECT_TRUE(stepper->isContinuous());
    EXPECT_TRUE(LabelColours(stepper, 147, 55));
    EXPECT_TRUE(stepper->getContentSize().equals(CCSize(40, 20)));
    EXPECT_EQ(stepper->getMinusSprite(), stepper->getMinusLabel()->getParent());
    EXPECT_EQ(nullptr, CCControlStepper::create(nullptr, CCSprite::create()));
}

TEST_F(StepperTest, HeldSidesRepeat) {
    struct Case {
        const char* what;
        float x;
        double start;
        double hold;                 // seconds before the lift
        std::vector<double> steps;   // event times; the last is the lift's
        double value;
    };
    const Case cases[] = {
        {"a tap on plus", kPlusX, 0, 0.2, {0.2}, 1},
        {"plus held 1 s", kPlusX, 0, 1.0, {0.45, 0.9, 1.0}, 3},
        {"minus held 1 s", kMinusX, 10, 1.0, {0.45, 0.9, 1.0}, 7},
        {"plus held 2.5 s: every 0.15 s from the twelfth tick", kPlusX, 0, 2.5,
         {0.45, 0.9, 1.35, 1.8, 2.25, 2.4, 2.5}, 7},
        {"minus at the minimum: the lift still sends", kMinusX, 0, 1.0, {1.0}, 0},
        {"plus held into the maximum keeps sending it", kPlusX, 99, 1.0, {0.45, 0.9, 1.0}, 100},
    };
    for (const Case& c : cases) {
        CCControlStepper* stepper = Stepper();
        Show(stepper);
        stepper->setValue(c.start);
        StepTimes times(m_pClock);
        stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                     CCControlEventValueChanged);
        times.start = m_pClock->now();
        int id = Begin(c.x, kY);
        RunUntil(times, c.hold);
        End(id, c.x, kY);
        ASSERT_EQ(c.steps.size(), times.times.size()) << c.what;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_NEAR(c.steps[i], times.times[i], Slack(c.steps[i])) << c.what << " step " << i;
        }
        EXPECT_EQ(c.value, stepper->getValue()) << c.what;
        EXPECT_TRUE(ccc3BEqual(ccWHITE, stepper->getPlusSprite()->getColor())) << c.what;
        stepper->removeTargetWithActionForControlEvents(nullptr, nullptr, CCControlEventValueChanged);
    }
}

TEST_F(StepperTest, EndsAndWrapping) {
    struct Case {
        const char* what;
        bool wraps;
        double start;
        float x;
        double value;
        GLubyte minusColour, plusColour;
    };
    const Case cases[] = {
        {"below the minimum wraps to the maximum", true, 0, kMinusX, 100, 55, 55},
        {"above the maximum wraps to the minimum", true, 100, kPlusX, 0, 55, 55},
        {"held at the minimum", false, 0, kMinusX, 0, 147, 55},
        {"held at the maximum", false, 100, kPlusX, 100, 55, 147},
        {"one below the maximum", false, 98, kPlusX, 99, 55, 55},
    };
    for (const Case& c : cases) {
        CCControlStepper* stepper = Stepper();
        Show(stepper);
        stepper->setValue(c.start);
        stepper->setWraps(c.wraps);
        // Every tap is heard once, also one that cannot change the value.
        StepTimes times(m_pClock);
        stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                     CCControlEventValueChanged);
        Tap(c.x, kY);
        EXPECT_EQ(c.value, stepper->getValue()) << c.what;
        EXPECT_EQ(1u, times.times.size()) << c.what;
        EXPECT_TRUE(LabelColours(stepper, c.minusColour, c.plusColour)) << c.what;
        stepper->removeTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                        CCControlEventValueChanged);
    }
}

TEST_F(StepperTest, SlidingOffStopsAndBackRestartsTheRepeat) {
    CCControlStepper* stepper = Stepper();
    Show(stepper);
    StepTimes times(m_pClock);
    stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                 CCControlEventValueChanged);
    times.start = m_pClock->now();
    int id = Begin(kPlusX, kY);
    RunUntil(times, 0.3);
    Move(id, kPlusX, kOutsideY);
    EXPECT_EQ(kCCControlStepperPartNone, stepper->getTouchedPart());
    RunUntil(times, 1.0);
    EXPECT_TRUE(times.times.empty());
    Move(id, kPlusX, kY);
    RunUntil(times, 1.5);
    ASSERT_EQ(1u, times.times.size());
    EXPECT_NEAR(1.45, times.times[0], Slack(0.45));

    // A cancelled touch ends the press as a lift does: the repetition stops and
    // the lift's step is made.
    m_view->touchCancel(id, kPlusX, float(kHeight) - kY);
    EXPECT_EQ(kCCControlStepperPartNone, stepper->getTouchedPart());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, stepper->getPlusSprite()->getColor()));
    ASSERT_EQ(2u, times.times.size());
    EXPECT_EQ(2, stepper->getValue());
    RunUntil(times, 3.0);
    EXPECT_EQ(2u, times.times.size());
    EXPECT_EQ(2, stepper->getValue());
}

TEST_F(StepperTest, ACancelledTouchEndsAsALift) {
    // Where the cancel lands: inside steps that side, outside only stops.
    struct Case {
        const char* what;
        float x, y;
        double value;
    } cases[] = {
        {"on plus", kPlusX, kY, 6},
        {"on minus", kMinusX, kY, 4},
        {"outside", kPlusX, kOutsideY, 5},
    };
    for (const Case& c : cases) {
        CCControlStepper* stepper = Stepper();
        Show(stepper);
        stepper->setValue(5);
        StepTimes times(m_pClock);
        stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                     CCControlEventValueChanged);
        times.start = m_pClock->now();
        int id = Begin(kPlusX, kY);
        RunUntil(times, 0.2);
        m_view->touchCancel(id, c.x, float(kHeight) - c.y);
        EXPECT_EQ(c.value, stepper->getValue()) << c.what;
        EXPECT_TRUE(ccc3BEqual(ccWHITE, stepper->getPlusSprite()->getColor())) << c.what;
        // Nothing repeats afterwards.
        RunUntil(times, 1.5);
        EXPECT_EQ(c.value, stepper->getValue()) << c.what;
        EXPECT_EQ(c.value == 5 ? 0u : 1u, times.times.size()) << c.what;
        stepper->removeTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                        CCControlEventValueChanged);
    }
}

TEST_F(StepperTest, DisablingOrLeavingTheStageEndsThePress) {
    // Plus held for 1 s (two repeats), then the press is ended from code; the finger
    // stays down two more seconds, moves on the stepper and lifts on it.
    struct Case {
        const char* what;
        bool leaveStage;  // else disabled
    } cases[] = {{"disabled", false}, {"taken off the stage", true}};
    for (const Case& c : cases) {
        CCControlStepper* stepper = Stepper();
        stepper->retain();
        Show(stepper);
        StepTimes times(m_pClock);
        stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                     CCControlEventValueChanged);
        times.start = m_pClock->now();
        int id = Begin(kPlusX, kY);
        RunUntil(times, 1.0);
        ASSERT_EQ(2, stepper->getValue()) << c.what;
        if (c.leaveStage) {
            stepper->removeFromParent();
        } else {
            stepper->setEnabled(false);
        }
        EXPECT_TRUE(ccc3BEqual(ccWHITE, stepper->getPlusSprite()->getColor())) << c.what;
        RunUntil(times, 2.0);
        m_view->touchMove(id, kPlusX - 2, float(kHeight) - kY);
        m_pClock->step();
        RunUntil(times, 3.0);
        End(id, kPlusX - 2, kY);
        EXPECT_EQ(2, stepper->getValue()) << c.what;
        EXPECT_EQ(2u, times.times.size()) << c.what;
        stepper->removeTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                        CCControlEventValueChanged);
        stepper->release();
    }
}

TEST_F(StepperTest, AFingerMovingToTheOtherSideStepsThatSide) {
    CCControlStepper* stepper = Stepper();
    Show(stepper);
    stepper->setValue(5);
    StepTimes times(m_pClock);
    stepper->addTargetWithActionForControlEvents(&times, cccontrol_selector(StepTimes::changed),
                                                 CCControlEventValueChanged);
    times.start = m_pClock->now();
    int id = Begin(kMinusX, kY);
    EXPECT_EQ(kCCControlStepperPartMinus, stepper->getTouchedPart());
    RunUntil(times, 0.2);
    Move(id, kPlusX, kY);
    EXPECT_EQ(kCCControlStepperPartPlus, stepper->getTouchedPart());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, stepper->getMinusSprite()->getColor()));
    RunUntil(times, 1.0);
    End(id, kPlusX, kY);
    // The repeat keeps its first delay: the move changed the side, not the timing.
    ASSERT_EQ(3u, times.times.size());
    EXPECT_NEAR(0.45, times.times[0], Slack(0.45));
    EXPECT_EQ(8, stepper->getValue());
}

TEST_F(StepperTest, SpritesAndLabelsTakenAwayAreNotReadThrough) {
    CCControlStepper* stepper = Stepper();
    Show(stepper);
    stepper->setValue(50);
    int id = Begin(kPlusX, kY);
    stepper->setMinusSprite(nullptr);
    stepper->setPlusSprite(nullptr);
    stepper->setMinusLabel(nullptr);
    stepper->setPlusLabel(nullptr);
    Move(id, kMinusX, kY);
    m_pClock->step();
    m_pClock->advance(0.5);  // one repeated step
    End(id, kMinusX, kY);
    // Without a minus sprite every point of the stepper counts as the plus side.
    EXPECT_EQ(52, stepper->getValue());
    stepper->setValue(0);
    stepper->setWraps(true);
    EXPECT_EQ(0, stepper->getValue());
}

}  // namespace
