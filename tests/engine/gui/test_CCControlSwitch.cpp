// The switch: taps and drags injected through the view with the scheduler stepped
// at a fixed frame time, the 0.2 s slide after value-changed, the strip held to its
// travel, cancelled touches, and the mask shader's output read back from a frame.
#include "GuiFixtures.h"
#include "gl/counting/GLCallCounter.h"
#include "gui/CCControlSwitch.h"
#include "gui/CCControlSwitchSprite.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// The mask is 40 x 20, the on and off images 40 x 20 each and the thumb 4 x 4: the
// strip travels from 0 (on) to 4 / 2 - 40 = -38 (off). The switch's centre is at
// (32, 32), so it covers x 12..52 and y 22..42 of the scene.
const float kLeft = 12;
const float kY = 26;  // below the thumb, which sits on the middle row
const float kOffPosition = -38;
const float kFrame = 1.0f / 60;

// Records, at each value-changed, the switch's value and where its strip stood.
class SwitchEvents : public CCObject {
public:
    void changed(CCObject* sender, CCControlEvent) {
        auto* s = static_cast<CCControlSwitch*>(sender);
        values.push_back(s->isOn());
        positions.push_back(s->getSwitchSprite()->getSliderXPosition());
    }
    std::vector<bool> values;
    std::vector<float> positions;
};

class SwitchTest : public rztest::GuiTest {
protected:
    // A mask opaque over its left 30 columns, alpha 128 over the next 5 and
    // transparent over the last 5.
    static CCTexture2D* Mask() {
        std::string px;
        for (int y = 0; y < 20; ++y) {
            px += rztest::RGBA(30, 255, 255, 255, 255);
            px += rztest::RGBA(5, 255, 255, 255, 128);
            px += rztest::RGBA(5, 255, 255, 255, 0);
        }
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 40, 20, CCSize(40, 20));
        t->autorelease();
        return t;
    }
    CCControlSwitch* Switch(CCLabelTTF* onLabel = nullptr, CCLabelTTF* offLabel = nullptr) {
        CCControlSwitch* s = CCControlSwitch::create(
            CCSprite::createWithTexture(Mask()), CCSprite::createWithTexture(Solid(40, 20, 255, 0, 0)),
            CCSprite::createWithTexture(Solid(40, 20, 0, 0, 255)), CCSprite::createWithTexture(Solid(4, 4, 0, 255, 0)),
            onLabel, offLabel);
        if (s) s->setPosition(CCPoint(32, 32));
        return s;
    }
    // Frames of the fixed time step until the condition holds or a second passed;
    // the number of frames stepped.
    template <class Cond>
    int StepUntil(Cond cond) {
        int frames = 0;
        while (!cond() && frames < 60) {
            m_pClock->advance(kFrame);
            ++frames;
        }
        return frames;
    }
    // The frame's pixel at a point of the scene, y counted from the bottom.
    unsigned ScenePixel(float x, float y) { return Frame().pixel(int(x), kHeight - 1 - int(y)); }
};

TEST_F(SwitchTest, NewSwitch) {
    CCControlSwitch* s = Switch();
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(s->isOn());
    EXPECT_FALSE(s->hasMoved());
    CCControlSwitchSprite* sprite = s->getSwitchSprite();
    EXPECT_EQ(0, sprite->getSliderXPosition());
    EXPECT_EQ(0, sprite->getOnPosition());
    EXPECT_EQ(kOffPosition, sprite->getOffPosition());
    EXPECT_TRUE(s->getContentSize().equals(CCSize(40, 20)));
    EXPECT_TRUE(s->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_EQ(s, sprite->getParent());
    EXPECT_EQ(sprite, sprite->getThumbSprite()->getParent());
    EXPECT_EQ(nullptr, sprite->getOnSprite()->getParent()) << "the images are only drawn into the strip";
    EXPECT_EQ(nullptr, sprite->getOnLabel());
    EXPECT_NE(sprite->getMaskTexture(), sprite->getTexture()) << "the strip's own texture";

    // Null sprites fail; a second initialisation is refused.
    CCSprite* some = CCSprite::createWithTexture(Solid(4, 4, 1, 2, 3));
    CCSprite* args[4] = {some, some, some, some};
    for (int i = 0; i < 4; ++i) {
        CCSprite* a[4] = {args[0], args[1], args[2], args[3]};
        a[i] = nullptr;
        EXPECT_EQ(nullptr, CCControlSwitch::create(a[0], a[1], a[2], a[3])) << "null argument " << i;
    }
    EXPECT_FALSE(s->initWithMaskSprite(some, some, some, some));
    // An uninitialised switch takes calls without a picture.
    CCControlSwitch bare;
    bare.setOn(false, true);
    // Its value does not change either: it has no state to show.
    bare.setOn(true);
    EXPECT_FALSE(bare.isOn());
    bare.setEnabled(false);
    EXPECT_FALSE(bare.ccTouchBegan(nullptr, nullptr));
    bare.ccTouchMoved(nullptr, nullptr);
    bare.ccTouchEnded(nullptr, nullptr);
}

TEST_F(SwitchTest, StripMovesAndStopsAtItsEnds) {
    struct Case {
        float to;
        float expected;
    };
    const Case cases[] = {{-10, -10}, {-38, kOffPosition}, {-80, kOffPosition}, {5, 0}, {0, 0}};
    CCControlSwitch* s = Switch();
    // The strip is rendered again into the same texture.
    CCTexture2D* strip = s->getSwitchSprite()->getTexture();
    for (const Case& c : cases) {
        s->getSwitchSprite()->setSliderXPosition(c.to);
        EXPECT_EQ(strip, s->getSwitchSprite()->getTexture()) << c.to;
        EXPECT_EQ(c.expected, s->getSwitchSprite()->getSliderXPosition()) << c.to;
        // The strip's parts follow: the thumb between the on and the off image.
        EXPECT_EQ(c.expected + 40, s->getSwitchSprite()->getThumbSprite()->getPositionX()) << c.to;
        EXPECT_EQ(c.expected + 20, s->getSwitchSprite()->getOnSprite()->getPositionX()) << c.to;
        EXPECT_EQ(c.expected + 60, s->getSwitchSprite()->getOffSprite()->getPositionX()) << c.to;
    }
    // Labels sit a sixth of the thumb beside their images' centres.
    CCControlSwitch* labelled = Switch(CCLabelTTF::create("I", "", 10), CCLabelTTF::create("O", "", 10));
    ASSERT_NE(nullptr, labelled);
    EXPECT_NEAR(20 - 4.0f / 6, labelled->getSwitchSprite()->getOnLabel()->getPositionX(), 1e-4);
    EXPECT_NEAR(60 + 4.0f / 6, labelled->getSwitchSprite()->getOffLabel()->getPositionX(), 1e-4);
}

// A drag moves the strip without drawing it again: the move makes no GL call, and the
// next frame shows the strip from the new position through the mask, at both ends of
// the travel and between.
TEST_F(SwitchTest, DragShowsTheStripFromTheNewPositionWithoutDrawingIt) {
    struct Case {
        float to;        // x on the switch the finger moves to, from 30
        unsigned at5;    // the pixels at x 5, 25 and 32 (the mask half transparent there)
        unsigned at25;
        unsigned at32;
    };
    // The strip stands at to - 30: the on image (red) ends there + 40, the off image
    // (blue) follows.
    const Case cases[] = {
        {20, 0xFF0000FFu, 0xFF0000FFu, 0x000080FFu},  // -10: the off image from 30
        {0, 0xFF0000FFu, 0x0000FFFFu, 0x000080FFu},   // -30: the off image from 10
        {-20, 0x0000FFFFu, 0x0000FFFFu, 0x000080FFu}, // held at the off end, -38
        {40, 0xFF0000FFu, 0xFF0000FFu, 0x800000FFu},  // held at the on end, 0
    };
    CCControlSwitch* s = Switch();
    Show(s);
    const int id = Begin(kLeft + 30, kY);
    for (const Case& c : cases) {
        glcount::reset();
        Move(id, kLeft + c.to, kY);
        EXPECT_EQ(0u, glcount::total()) << c.to;
        m_pClock->step();
        const unsigned expected[3] = {c.at5, c.at25, c.at32};
        const float xs[3] = {5, 25, 32};
        for (int i = 0; i < 3; ++i) {
            const unsigned got = ScenePixel(kLeft + xs[i], kY);
            EXPECT_NEAR(expected[i] >> 24, got >> 24, 2) << c.to << " at " << xs[i];
            EXPECT_NEAR((expected[i] >> 8) & 0xFF, (got >> 8) & 0xFF, 2) << c.to << " at " << xs[i];
        }
    }
    End(id, kLeft + 40, kY);
}

TEST_F(SwitchTest, TapSendsValueChangedBeforeTheSlideEnds) {
    CCControlSwitch* s = Switch();
    Run({s});
    SwitchEvents events;
    s->addTargetWithActionForControlEvents(&events, cccontrol_selector(SwitchEvents::changed),
                                           CCControlEventValueChanged);
    const ccColor3B pressed = ccc3(166, 166, 166);
    int id = Begin(kLeft + 20, kY);
    EXPECT_TRUE(ccc3BEqual(pressed, s->getSwitchSprite()->getThumbSprite()->getColor()));
    End(id, kLeft + 20, kY);
    EXPECT_TRUE(ccc3BEqual(ccWHITE, s->getSwitchSprite()->getThumbSprite()->getColor()));
    // Sent at the lift, off, with the strip still at the on end.
    ASSERT_EQ(1u, events.values.size());
    EXPECT_FALSE(events.values[0]);
    EXPECT_EQ(0, events.positions[0]);
    EXPECT_FALSE(s->isOn());
    EXPECT_FALSE(s->hasMoved());
    // The slide starts on the next frame and reaches the off end 0.2 s later: 12
    // frames of 1/60 s, one more where the clock's microseconds fall short.
    const int frames = StepUntil([&] { return s->getSwitchSprite()->getSliderXPosition() == kOffPosition; });
    EXPECT_GE(frames, 13);
    EXPECT_LE(frames, 14);
    // A tap back slides it back.
    Tap(kLeft + 20, kY);
    ASSERT_EQ(2u, events.values.size());
    EXPECT_TRUE(events.values[1]);
    EXPECT_EQ(kOffPosition, events.positions[1]);
    m_pClock->step();
    EXPECT_EQ(kOffPosition, s->getSwitchSprite()->getSliderXPosition());
    m_pClock->advance(0.1);
    EXPECT_NEAR(kOffPosition / 2, s->getSwitchSprite()->getSliderXPosition(), 0.1f);
    StepUntil([&] { return s->getSwitchSprite()->getSliderXPosition() == 0; });
    EXPECT_EQ(0, s->getSwitchSprite()->getSliderXPosition());
}

// A handler that refuses the change sets the value back while the slide to the
// refused value has just started: the thumb ends where the value says.
class RefusesOff : public CCObject {
public:
    void changed(CCObject* sender, CCControlEvent) {
        auto* s = static_cast<CCControlSwitch*>(sender);
        if (!s->isOn()) s->setOn(true, animated);
    }
    bool animated = false;
};

TEST_F(SwitchTest, SetOnStopsTheRunningSlide) {
    for (bool animated : {false, true}) {
        CCControlSwitch* s = Switch();
        Show(s);
        RefusesOff refuser;
        refuser.animated = animated;
        s->addTargetWithActionForControlEvents(&refuser, cccontrol_selector(RefusesOff::changed),
                                               CCControlEventValueChanged);
        Tap(kLeft + 20, kY);
        EXPECT_TRUE(s->isOn()) << animated;
        for (int frame = 0; frame < 30; ++frame) m_pClock->advance(kFrame);
        EXPECT_EQ(0, s->getSwitchSprite()->getSliderXPosition()) << animated;
        EXPECT_EQ(0u, s->getSwitchSprite()->numberOfRunningActions()) << animated;
        s->removeTargetWithActionForControlEvents(&refuser, cccontrol_selector(RefusesOff::changed),
                                                  CCControlEventValueChanged);
    }
}

TEST_F(SwitchTest, DragsDecideByTheSideOfTheMiddle) {
    struct Case {
        const char* what;
        bool startOn;
        float from, to;  // x on the switch, 0..40
        bool on;
        float stripDuringDrag;
    };
    const Case cases[] = {
        {"on, released right of the middle", true, 30, 25, true, -5},
        {"on, released left of the middle", true, 30, 10, false, -20},
        {"off, released right of the middle", false, 5, 30, true, kOffPosition + 25},
        {"off, released left of the middle", false, 5, 15, false, kOffPosition + 10},
        {"dragged far beyond the on end", false, 2, 60, true, 0},
        {"dragged beyond the off end", true, 38, -10, false, kOffPosition},
    };
    for (const Case& c : cases) {
        CCControlSwitch* s = Switch();
        Show(s);
        s->setOn(c.startOn);
        int id = Begin(kLeft + c.from, kY);
        Move(id, kLeft + c.to, kY);
        EXPECT_NEAR(c.stripDuringDrag, s->getSwitchSprite()->getSliderXPosition(), 0.1) << c.what;
        EXPECT_TRUE(s->hasMoved()) << c.what;
        End(id, kLeft + c.to, kY);
        EXPECT_EQ(c.on, s->isOn()) << c.what;
        StepUntil([&] { return s->getSwitchSprite()->numberOfRunningActions() == 0; });
        EXPECT_EQ(c.on ? 0 : kOffPosition, s->getSwitchSprite()->getSliderXPosition()) << c.what;
    }
}

TEST_F(SwitchTest, CancelledTouchEndsAsALift) {
    struct Case {
        const char* what;
        bool moved;
        bool on;
    };
    const Case cases[] = {{"a cancelled tap toggles", false, false}, {"a cancelled drag decides", true, true}};
    for (const Case& c : cases) {
        CCControlSwitch* s = Switch();
        Show(s);
        SwitchEvents events;
        s->addTargetWithActionForControlEvents(&events, cccontrol_selector(SwitchEvents::changed),
                                               CCControlEventValueChanged);
        int id = Begin(kLeft + 30, kY);
        if (c.moved) Move(id, kLeft + 35, kY);
        m_view->touchCancel(id, kLeft + 35, float(kHeight) - kY);
        EXPECT_EQ(c.on, s->isOn()) << c.what;
        EXPECT_EQ(1u, events.values.size()) << c.what;
        EXPECT_TRUE(ccc3BEqual(ccWHITE, s->getSwitchSprite()->getThumbSprite()->getColor())) << c.what;
        s->removeTargetWithActionForControlEvents(&events, nullptr, CCControlEventValueChanged);
    }
}

TEST_F(SwitchTest, DisabledIsHalfTransparentAndKeepsItsState) {
    CCControlSwitch* s = Switch();
    Run({s});
    s->setEnabled(false);
    EXPECT_EQ(128, s->getSwitchSprite()->getOpacity());
    EXPECT_EQ(CCControlStateNormal, s->getState());
    EXPECT_FALSE(s->isEnabled());
    Tap(kLeft + 20, kY);
    EXPECT_TRUE(s->isOn());
    s->setEnabled(true);
    EXPECT_EQ(255, s->getSwitchSprite()->getOpacity());
    // Setting the same value still sends value-changed.
    SwitchEvents events;
    s->addTargetWithActionForControlEvents(&events, cccontrol_selector(SwitchEvents::changed),
                                           CCControlEventValueChanged);
    s->setOn(true);
    s->setOn(true, true);
    EXPECT_EQ(2u, events.values.size());
}

TEST_F(SwitchTest, MaskShaderKeepsWhatLiesUnderTheMask) {
    CCControlSwitch* s = Switch();
    Run({s});
    m_pClock->step();
    struct Case {
        float x;  // on the switch
        unsigned on, off;
    };
    // Under the opaque mask the strip shows (on: red, off: the blue image begins 2
    // in); under alpha 128 half of it over the black frame; under alpha 0 nothing.
    const Case cases[] = {
        {1, 0xFF0000FFu, 0xFF0000FFu}, {10, 0xFF0000FFu, 0x0000FFFFu}, {29, 0xFF0000FFu, 0x0000FFFFu},
        {32, 0x800000FFu, 0x000080FFu}, {37, 0x000000FFu, 0x000000FFu},
    };
    for (const Case& c : cases) {
        const unsigned got = ScenePixel(kLeft + c.x, kY);
        EXPECT_NEAR(c.on >> 24, got >> 24, 2) << "on, x " << c.x;
        EXPECT_NEAR((c.on >> 8) & 0xFF, (got >> 8) & 0xFF, 2) << "on, x " << c.x;
    }
    s->setOn(false);
    m_pClock->step();
    for (const Case& c : cases) {
        const unsigned got = ScenePixel(kLeft + c.x, kY);
        EXPECT_NEAR(c.off >> 24, got >> 24, 2) << "off, x " << c.x;
        EXPECT_NEAR((c.off >> 8) & 0xFF, (got >> 8) & 0xFF, 2) << "off, x " << c.x;
    }
    // The thumb is drawn over the strip, unmasked, on the middle row.
    EXPECT_EQ(0x00FF00FFu, ScenePixel(kLeft + 2, 32));
}

TEST_F(SwitchTest, MaskIsNotTurnedUpsideDown) {
    // A mask opaque over its top half only (the image's first rows are its top).
    std::string px = rztest::RGBA(40 * 10, 255, 255, 255, 255) + rztest::RGBA(40 * 10, 255, 255, 255, 0);
    CCTexture2D* mask = new CCTexture2D();
    mask->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 40, 20, CCSize(40, 20));
    mask->autorelease();
    // An on image red over its top half and yellow below.
    std::string on = rztest::RGBA(40 * 10, 255, 0, 0, 255) + rztest::RGBA(40 * 10, 255, 255, 0, 255);
    CCTexture2D* onTexture = new CCTexture2D();
    onTexture->initWithData(on.data(), kCCTexture2DPixelFormat_RGBA8888, 40, 20, CCSize(40, 20));
    onTexture->autorelease();
    CCControlSwitch* s = CCControlSwitch::create(
        CCSprite::createWithTexture(mask), CCSprite::createWithTexture(onTexture),
        CCSprite::createWithTexture(Solid(40, 20, 0, 0, 255)), CCSprite::createWithTexture(Solid(4, 4, 0, 255, 0)));
    ASSERT_NE(nullptr, s);
    s->setPosition(CCPoint(32, 32));
    Run({s});
    m_pClock->step();
    // The switch covers y 22..42: its top half shows the image's top half, the
    // bottom half nothing.
    EXPECT_EQ(0xFF0000FFu, ScenePixel(kLeft + 10, 38));
    EXPECT_EQ(0x000000FFu, ScenePixel(kLeft + 10, 26) | 0xFFu);
}

}  // namespace
