// The slider: the value range against the allowed range, the hit area widened by
// half a thumb, and press, drag, release and cancel injected through the view.
#include "GuiFixtures.h"
#include "gui/CCControlSlider.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

using rztest::ActionRecorder;

// The track is 40 x 10 and the thumb 8 x 8; the slider's centre is at (32, 32),
// so the track runs from x 12 to 52 in the scene. Touches pass through the
// view's projection, so values from drags are near, not exact.
const float kLeft = 12;
const float kY = 32;

class SliderTest : public rztest::GuiTest {
protected:
    CCControlSlider* Slider() {
        CCControlSlider* slider =
            CCControlSlider::create(CCSprite::createWithTexture(Solid(40, 10, 0, 0, 255)),
                                    CCSprite::createWithTexture(Solid(40, 10, 0, 255, 0)),
                                    CCSprite::createWithTexture(Solid(8, 8, 255, 0, 0)));
        slider->setPosition(CCPoint(32, 32));
        return slider;
    }
    // A drag from one track x to another (0 to 40), released at the second.
    void Drag(float from, float to) {
        int id = Begin(kLeft + from, kY);
        Move(id, kLeft + to, kY);
        End(id, kLeft + to, kY);
    }
};

TEST_F(SliderTest, NewSliderAndLayout) {
    CCControlSlider* slider = Slider();
    ASSERT_NE(nullptr, slider);
    Run({slider});
    EXPECT_EQ(0, slider->getValue());
    EXPECT_EQ(0, slider->getMinimumValue());
    EXPECT_EQ(1, slider->getMaximumValue());
    EXPECT_EQ(0, slider->getMinimumAllowedValue());
    EXPECT_EQ(1, slider->getMaximumAllowedValue());
    EXPECT_TRUE(slider->getContentSize().equals(CCSize(40, 10)));
    Drag(5, 20);
    EXPECT_NEAR(0.5f, slider->getValue(), 0.01);
    // The thumb stands at the value and the bar shows its image up to the thumb.
    EXPECT_NEAR(20, slider->getThumbSprite()->getPositionX(), 1e-3);
    EXPECT_NEAR(20, slider->getProgressSprite()->getTextureRect().size.width, 1e-3);
    slider->setValue(0.25f);
    EXPECT_NEAR(10, slider->getProgressSprite()->getTextureRect().size.width, 1e-3);
    // Null sprites fail the initialiser.
    EXPECT_EQ(nullptr, CCControlSlider::create(nullptr, CCSprite::create(), CCSprite::create()));
}

TEST_F(SliderTest, AllowedRangeHoldsDragsButNotSetValue) {
    struct Case {
        const char* what;
        float minimum, maximum, minAllowed, maxAllowed;
        float dragTo;    // track x; < 0: setValue(value) instead
        float value;
        float expected;
    };
    const Case cases[] = {
        {"drag to the right end", 0, 10, 0, 5, 40, 0, 5},
        {"setValue above the allowed range", 0, 10, 0, 5, -1, 8, 8},
        {"drag to the left end", 0, 10, 2, 10, 0, 0, 2},
        {"setValue below the allowed range", 0, 10, 2, 10, -1, 1, 1},
        {"drag inside the allowed range", 0, 10, 2, 5, 12, 0, 3},
        {"setValue above the maximum", 0, 10, 0, 10, -1, 12, 10},
        {"setValue below the minimum", 0, 10, 0, 10, -1, -3, 0},
        {"drag beyond the track is held to it", -4, 4, -4, 4, 60, 0, 4},
    };
    for (const Case& c : cases) {
        CCControlSlider* slider = Slider();
        Show(slider);
        slider->setMinimumValue(c.minimum);
        slider->setMaximumValue(c.maximum);
        slider->setMinimumAllowedValue(c.minAllowed);
        slider->setMaximumAllowedValue(c.maxAllowed);
        if (c.dragTo >= 0) {
            Drag(20, c.dragTo);
        } else {
            slider->setValue(c.value);
        }
        EXPECT_NEAR(c.expected, slider->getValue(), 0.01) << c.what;
    }
}

TEST_F(SliderTest, RangeSettersKeepTheRangeOpen) {
    struct Case {
        const char* what;
        bool setMinimum;
        float v;
        float minimum, maximum, value;
    };
    // From a slider of 0..2 holding 1.
    const Case cases[] = {
        {"minimum past the maximum", true, 3, 3, 4, 3},
        {"minimum at the maximum", true, 2, 2, 3, 2},
        {"minimum below the value", true, 0.5f, 0.5f, 2, 1},
        {"maximum below the minimum", false, -1, -2, -1, -1},
        {"maximum below the value", false, 0.5f, 0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        CCControlSlider* slider = Slider();
        slider->setMaximumValue(2);
        slider->setValue(1);
        if (c.setMinimum) {
            slider->setMinimumValue(c.v);
            EXPECT_EQ(c.v, slider->getMinimumAllowedValue()) << c.what;
        } else {
            slider->setMaximumValue(c.v);
            EXPECT_EQ(c.v, slider->getMaximumAllowedValue()) << c.what;
        }
        EXPECT_EQ(c.minimum, slider->getMinimumValue()) << c.what;
        EXPECT_EQ(c.maximum, slider->getMaximumValue()) << c.what;
        EXPECT_EQ(c.value, slider->getValue()) << c.what;
    }
}

TEST_F(SliderTest, HitAreaReachesHalfAThumbBeyondTheTrack) {
    struct Case {
        float x, y;
        bool taken;
    };
    const Case cases[] = {
        {kLeft - 3, kY, true}, {kLeft - 5, kY, false}, {kLeft + 43, kY, true},
        {kLeft + 45, kY, false}, {kLeft + 20, kY + 6, false},
    };
    CCControlSlider* slider = Slider();
    Run({slider});
    slider->setValue(0.5f);
    for (const Case& c : cases) {
        int id = Begin(c.x, c.y);
        EXPECT_EQ(c.taken, slider->isSelected()) << c.x << " " << c.y;
        // A begun touch lands at the clamped end of the track.
        if (c.taken) {
            EXPECT_EQ(c.x < kLeft ? 0.0f : 1.0f, slider->getValue()) << c.x;
        }
        End(id, c.x, c.y);
        slider->setValue(0.5f);
    }
}

TEST_F(SliderTest, PressDragReleaseAndCancel) {
    CCControlSlider* slider = Slider();
    Run({slider});
    ActionRecorder recorder(&m_pEngine->events);
    slider->addTargetWithActionForControlEvents(&recorder, cccontrol_selector(ActionRecorder::first),
                                                CCControlEventValueChanged);
    const ccColor3B pressed = ccc3(166, 166, 166);
    int id = Begin(kLeft + 10, kY);
    EXPECT_TRUE(slider->isSelected());
    EXPECT_TRUE(ccc3BEqual(pressed, slider->getThumbSprite()->getColor()));
    Move(id, kLeft + 10, kY);  // the value does not change, the event still goes
    End(id, kLeft + 10, kY);
    EXPECT_EQ(std::vector<std::string>({"a 256", "a 256", "a 256"}), m_pEngine->events);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, slider->getThumbSprite()->getColor()));

    // A cancelled touch ends the drag as a lift does.
    id = Begin(kLeft + 30, kY);
    m_view->touchCancel(id, kLeft + 30, float(kHeight) - kY);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, slider->getThumbSprite()->getColor()));
    EXPECT_NEAR(0.75f, slider->getValue(), 0.01);

    // Disabled: the thumb half transparent and touches refused.
    slider->setEnabled(false);
    EXPECT_EQ(128, slider->getThumbSprite()->getOpacity());
    Begin(kLeft + 10, kY);
    EXPECT_FALSE(slider->isSelected());
    slider->setEnabled(true);
    EXPECT_EQ(255, slider->getThumbSprite()->getOpacity());
}

TEST_F(SliderTest, SpritesTakenAwayDuringADragAreNotReadThrough) {
    CCControlSlider* slider = Slider();
    Run({slider});
    int id = Begin(kLeft + 10, kY);
    ASSERT_TRUE(slider->isSelected());
    slider->setThumbSprite(nullptr);
    slider->setBackgroundSprite(nullptr);
    Move(id, kLeft + 30, kY);
    End(id, kLeft + 30, kY);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_EQ(0, slider->getValue()) << "without a track a drag gives the minimum";
    // Without a thumb no touch is taken.
    Begin(kLeft + 10, kY);
    EXPECT_FALSE(slider->isSelected());
}

}  // namespace
