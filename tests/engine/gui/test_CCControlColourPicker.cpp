// The colour pickers over the bundle's sheet: the layout the sheet's frames give,
// the hue ring's touch band, the disc's clamping, and the colour the panel shows
// as its pickers move.
#include <cmath>

#include "GuiFixtures.h"
#include "gui/CCControlButton.h"
#include "gui/CCControlColourPicker.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

typedef std::vector<std::string> Events;
using rztest::ActionRecorder;

class ColourPickerTest : public rztest::GuiTest {
protected:
    // Tests that the base fixture skipped get no search path; the sample bundle's path lets the
    // picker's sheet be found.
    void SetUp() override {
        rztest::GuiTest::SetUp();
        if (IsSkipped()) return;
        CCFileUtils::sharedFileUtils()->addSearchPath(RZ_SAMPLE_BUNDLE);
        // Touch points map to whole GL points exactly.
        m_pDirector->setProjection(kCCDirectorProjection2D);
    }
    // A touch at a point of the panel's space; the panel stands at (32, 32).
    CCTouch* Touch(float x, float y) {
        // The touch is handed to the autorelease pool. Its coordinates are in the view: x is
        // shifted by the panel's 32 and y is flipped against kHeight, so the panel point (0, 0)
        // becomes (32, kHeight - 32).
        CCTouch* touch = new CCTouch();
        touch->autorelease();
        touch->setTouchInfo(0, x + 32, float(kHeight) - (y + 32));
        return touch;
    }
    // Returns null when the sheet cannot be loaded, which is why every test asserts before use.
    CCControlColourPicker* Picker() {
        CCControlColourPicker* picker = CCControlColourPicker::create();
        if (picker) picker->setPosition(CCPoint(32, 32));
        return picker;
    }
    // The centre of the sprite's bounding box, in its parent's space.
    static CCPoint Centre(CCSprite* sprite) {
        CCRect box = sprite->boundingBox();
        return CCPoint(box.getMidX(), box.getMidY());
    }
};

TEST_F(ColourPickerTest, SheetFramesLayTheRingAndDiscRoundOneCentre) {
    CCControlColourPicker* picker = Picker();
    ASSERT_NE(nullptr, picker);
    // The panel takes its 206 x 186 size from the sheet's frames.
    EXPECT_TRUE(picker->getContentSize().equals(CCSize(206, 186)));
    // The ring measures its band from (-10, 0); the ring and the disc are centred there.
    for (CCSprite* sprite : {picker->getHuePicker()->getBackground(), picker->getcolourPicker()->getBackground(),
                             picker->getcolourPicker()->getOverlay(), picker->getcolourPicker()->getShadow()}) {
        EXPECT_FLOAT_EQ(-10, Centre(sprite).x);
        EXPECT_FLOAT_EQ(0, Centre(sprite).y);
    }
    // The knob runs round the middle of the band.
    CCPoint knob = picker->getHuePicker()->getSlider()->getPosition();
    // The knob sits 70 from the ring's centre, midway along the band of 60 to 80 that the next
    // test probes.
    EXPECT_NEAR(70, std::hypot(knob.x + 10, knob.y), 1e-3);
}

TEST_F(ColourPickerTest, HueRingTakesOnlyItsBand) {
    CCControlColourPicker* picker = Picker();
    ASSERT_NE(nullptr, picker);
    CCControlHuePicker* ring = picker->getHuePicker();
    // Each point is given in polar form round the ring's centre (-10, 0), in degrees
    // counter-clockwise from the positive x axis. The band takes distances 60 to 79 and refuses 59
    // and 80. A taken touch sets the hue to the angle plus 180: 0 degrees gives 180, 90 gives 270,
    // -90 gives 90, and 180 gives 360 rather than 0.
    struct Case {
        float distance, degrees;
        bool taken;
        float hue;
    } cases[] = {
        {59, 0, false, 0},  {80, 90, false, 0},  {60, 0, true, 180},   {79, 90, true, 270},
        {70, 180, true, 360}, {70, -90, true, 90}, {30, 0, false, 0}, {100, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The hue is reset in each case, so a refused touch shows as a hue of 0.
        ring->setHue(0);
        const double a = c.degrees * M_PI / 180;
        const float x = -10 + c.distance * static_cast<float>(std::cos(a));
        const float y = c.distance * static_cast<float>(std::sin(a));
        EXPECT_EQ(c.taken, ring->ccTouchBegan(Touch(x, y), nullptr)) << c.distance << " at " << c.degrees;
        EXPECT_NEAR(c.hue, ring->getHue(), 1e-3) << c.distance << " at " << c.degrees;
    }
    // When disabled, the ring refuses a touch in its band and draws its slider at opacity 128.
    ring->setEnabled(false);
    EXPECT_FALSE(ring->ccTouchBegan(Touch(60, 0), nullptr));
    EXPECT_EQ(128, ring->getSlider()->getOpacity());
    EXPECT_FALSE(picker->ccTouchBegan(Touch(-10, 0), nullptr)) << "the panel itself takes nothing";
}

TEST_F(ColourPickerTest, DiscClampsValuesAndKeepsTheKnobOnTheDisc) {
    CCControlColourPicker* picker = Picker();
    ASSERT_NE(nullptr, picker);
    CCControlSaturationBrightnessPicker* disc = picker->getcolourPicker();
    // The box runs from 35 to 100 of the disc: (-40, -30) to (25, 35) in the panel.
    struct Case {
        CCPoint at;
        bool taken;
        float saturation, brightness;
    } cases[] = {
        {CCPoint(-40, -30), true, 1, 0},
        {CCPoint(24, 35), true, 1.0f / 65, 1},
        {CCPoint(50, 0), true, 1.0f / 65, 30.0f / 65},
        {CCPoint(-10, 0), true, 1 - 30.0f / 65, 30.0f / 65},
        {CCPoint(-10, 66), false, 1 - 30.0f / 65, 30.0f / 65},
    };
    // Within the box, saturation falls by 1/65 per point from 1 at the left edge and brightness
    // rises by 1/65 per point from 0 at the bottom. (-10, 0) lies 30 from the left and 30 up, so
    // it gives 1 - 30/65 and 30/65. A point right of the box is still taken and gives the
    // saturation of x 24. The refused (-10, 66) leaves the previous case's values.
    for (const Case& c : cases) {
        EXPECT_EQ(c.taken, disc->ccTouchBegan(Touch(c.at.x, c.at.y), nullptr)) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(c.saturation, disc->getSaturation(), 1e-5) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(c.brightness, disc->getBrightness(), 1e-5) << c.at.x << "," << c.at.y;
    }
    // Dragged beyond the edge: the knob stays on the disc's rim.
    disc->ccTouchMoved(Touch(-10 + 64, 0), nullptr);
    // The second move reaches 65 from the centre, and the knob is checked to be that far out.
    disc->ccTouchMoved(Touch(-10 + 65, 0), nullptr);
    CCPoint knob = disc->getSlider()->getPosition();
    EXPECT_NEAR(65, std::hypot(knob.x + 10, knob.y), 1e-3);
}

TEST_F(ColourPickerTest, PanelColourFollowsItsPickers) {
    CCControlColourPicker* picker = Picker();
    ASSERT_NE(nullptr, picker);
    ActionRecorder recorder(&m_pEngine->events);
    picker->addTargetWithActionForControlEvents(&recorder, cccontrol_selector(ActionRecorder::first),
                                                CCControlEventValueChanged);
    // Setting the colour from code moves both pickers, so pure red gives saturation and brightness
    // of 1, but it sends no value-changed event.
    picker->setColor(ccc3(255, 0, 0));
    EXPECT_NEAR(1, picker->getcolourPicker()->getSaturation(), 1e-6);
    EXPECT_NEAR(1, picker->getcolourPicker()->getBrightness(), 1e-6);
    EXPECT_TRUE(m_pEngine->events.empty());

    struct Case {
        const char* what;
        CCPoint at;
        bool ring;
        ccColor3B shown;
    } cases[] = {
        {"ring to hue 120", CCPoint(-10 + 70 * std::cos(-60 * M_PI / 180), 70 * std::sin(-60 * M_PI / 180)), true,
         ccc3(0, 255, 0)},
        {"disc to the bottom: black", CCPoint(-10, -30), false, ccc3(0, 0, 0)},
        {"disc to the left top", CCPoint(-40, 35), false, ccc3(0, 255, 0)},
    };
    // The ring point at -60 degrees gives hue -60 + 180 = 120, which at full saturation and
    // brightness is pure green. The disc's bottom-left corner then gives brightness 0, which is
    // black. Its top-left corner gives saturation and brightness 1, pure green again, since the
    // hue stays 120.
    for (const Case& c : cases) {
        m_pEngine->events.clear();
        // The two pickers have different types, so the cast gives the conditional a single pointer
        // type.
        CCControl* target = c.ring ? static_cast<CCControl*>(picker->getHuePicker()) : picker->getcolourPicker();
        ASSERT_TRUE(target->ccTouchBegan(Touch(c.at.x, c.at.y), nullptr)) << c.what;
        const ccColor3B got = picker->getColor();
        EXPECT_TRUE(ccc3BEqual(c.shown, got)) << c.what << ": " << int(got.r) << "," << int(got.g) << ","
                                              << int(got.b);
        // Each taken touch on either picker makes the panel send exactly one event.
        EXPECT_EQ(Events{"a 256"}, m_pEngine->events) << c.what;
    }
    // The disc is tinted with the pure hue.
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 255, 0), picker->getcolourPicker()->getBackground()->getColor()));

    // A grey stays grey when the hue moves.
    picker->setColor(ccc3(128, 128, 128));
    // (60, 0) lies 70 from the ring's centre, inside its band.
    ASSERT_TRUE(picker->getHuePicker()->ccTouchBegan(Touch(60, 0), nullptr));
    EXPECT_TRUE(ccc3BEqual(ccc3(128, 128, 128), picker->getColor()));

    // Senders of the wrong kind are refused.
    m_pEngine->events.clear();
    CCControlButton* stranger = CCControlButton::create();
    // None of the three calls below sends an event: a button as the hue sender, the ring as the
    // disc sender, and null.
    picker->hueSliderValueChanged(stranger, CCControlEventValueChanged);
    picker->colourSliderValueChanged(picker->getHuePicker(), CCControlEventValueChanged);
    picker->colourSliderValueChanged(nullptr, CCControlEventValueChanged);
    EXPECT_TRUE(m_pEngine->events.empty());
    // Targets are cleared before the local recorder goes out of scope.
    picker->removeTargetWithActionForControlEvents(nullptr, nullptr, CCControlEventValueChanged);
}

TEST_F(ColourPickerTest, MissingSheetOrTargetFailsInit) {
    // Purging both the file utilities and the frame cache leaves the sheet's frames out of reach,
    // so every initialiser below fails.
    CCFileUtils::purgeFileUtils();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    EXPECT_EQ(nullptr, CCControlColourPicker::create());
    // The hue picker fails without its frames even when it is given a real target.
    EXPECT_EQ(nullptr, CCControlHuePicker::create(CCNode::create(), CCPointZero));
    EXPECT_EQ(nullptr, CCControlHuePicker::create(nullptr, CCPointZero));
    EXPECT_EQ(nullptr, CCControlSaturationBrightnessPicker::create(nullptr, CCPointZero));
}

}  // namespace
