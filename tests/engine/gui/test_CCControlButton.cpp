// The button: its size from the title and margins or the preferred size, the
// per-state fall-backs, and touch sequences injected through the view, alone
// and inside a scroll container, with the pressed zoom.
#include "GuiFixtures.h"
#include "base/CCString.h"
#include "gui/CCControlButton.h"
#include "labels/CCLabelTTF.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

typedef std::vector<std::string> Events;
using rztest::ActionRecorder;

class ButtonTest : public rztest::GuiTest {
protected:
    // A button on an empty background round a title node of w x h, centred at (32, 32).
    CCControlButton* Button(float w, float h) {
        // A plain node with only a content size serves as the title, so the button's size comes
        // from w x h and the margins alone. With Button(40, 20) and the default margins the button
        // is 56 x 24, so it spans x 4 to 60 and y 20 to 44 round (32, 32); the touch cases below
        // rely on that box.
        CCNode* label = CCNode::create();
        label->setContentSize(CCSize(w, h));
        CCControlButton* button = CCControlButton::create(label, CCScale9Sprite::create());
        button->setPosition(CCPoint(32, 32));
        return button;
    }
    // An exact float comparison through equals; every size checked here is a whole number.
    static bool SizeIs(CCNode* node, float w, float h) { return node->getContentSize().equals(CCSize(w, h)); }
};

TEST_F(ButtonTest, SizeFromTitleMarginsAndPreferredSize) {
    CCControlButton* button = Button(100, 20);
    EXPECT_TRUE(button->doesAdjustBackgroundImage());
    // The default margins add 16 to the width and 4 to the height, so 100 x 20 becomes 116 x 24,
    // and the background is sized to match.
    EXPECT_TRUE(SizeIs(button, 116, 24));
    EXPECT_TRUE(SizeIs(button->getBackgroundSprite(), 116, 24));
    // A zero component of the preferred size is not applied: the width becomes 200 and the height
    // falls back to the title's 20, without the vertical margins.
    button->setPreferredSize(CCSize(200, 0));
    // Any preferred size turns background adjustment off.
    EXPECT_FALSE(button->doesAdjustBackgroundImage());
    EXPECT_TRUE(SizeIs(button, 200, 20));
    EXPECT_TRUE(SizeIs(button->getBackgroundSprite(), 200, 20));
    // A background added later gets the preferred size too.
    button->setBackgroundSpriteForState(CCScale9Sprite::create(), CCControlStateHighlighted);
    EXPECT_TRUE(button->getBackgroundSpriteForState(CCControlStateHighlighted)->getPreferredSize().equals(
        CCSize(200, 0)));
    // A zero preferred size turns adjustment back on, so the size follows the title and margins
    // again.
    button->setPreferredSize(CCSize(0, 0));
    EXPECT_TRUE(button->doesAdjustBackgroundImage());
    button->setMargins(10, 5);
    // The margins apply on each side: 100 + 2 x 10 by 20 + 2 x 5.
    EXPECT_TRUE(SizeIs(button, 120, 30));
}

TEST_F(ButtonTest, EveryStateFallsBackToNormal) {
    CCControlButton* button = CCControlButton::create("OK", "Arial", 12);
    ASSERT_NE(nullptr, button);
    // Only the Normal colour is set; the loop shows every other state reading Normal's title,
    // label, background, colour and font size.
    button->setTitleColorForState(ccc3(1, 2, 3), CCControlStateNormal);
    for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted, CCControlStateDisabled,
                                 CCControlStateSelected}) {
        EXPECT_STREQ("OK", button->getTitleForState(state)->getCString()) << state;
        EXPECT_EQ(button->getTitleLabelForState(CCControlStateNormal), button->getTitleLabelForState(state));
        EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal),
                  button->getBackgroundSpriteForState(state));
        EXPECT_TRUE(ccc3BEqual(ccc3(1, 2, 3), button->getTitleColorForState(state))) << state;
        EXPECT_EQ(12, button->getTitleTTFSizeForState(state));
    }
    // Once the Disabled state has values of its own, disabling the button switches the current
    // title, the current colour and the label's text to them.
    button->setTitleForState(CCString::create("Off"), CCControlStateDisabled);
    button->setTitleColorForState(ccc3(9, 9, 9), CCControlStateDisabled);
    button->setEnabled(false);
    EXPECT_STREQ("Off", button->getCurrentTitle()->getCString());
    EXPECT_TRUE(ccc3BEqual(ccc3(9, 9, 9), button->getCurrentTitleColor()));
    EXPECT_STREQ("Off", static_cast<CCLabelTTF*>(button->getTitleLabel())->getString());
    // Null arguments fail the initialisers.
    EXPECT_EQ(nullptr, CCControlButton::create(nullptr, CCScale9Sprite::create()));
    EXPECT_EQ(nullptr, CCControlButton::create(static_cast<CCScale9Sprite*>(nullptr)));
    EXPECT_EQ(nullptr, CCControlButton::create("", nullptr, 12));
}

// Each case builds a fresh button, either alone or inside a node tagged as a paging table view,
// replays its steps and compares the recorded event strings in order.
TEST_F(ButtonTest, TouchSequences) {
    enum Container { kNone, kWide, kNarrow };
    struct Step {
        char op;  // b(egin), m(ove), e(nd), c(ancel)
        float x, y;
    };
    struct Case {
        const char* what;
        Container container;
        std::vector<Step> steps;
        Events events;
    } cases[] = {
        {"press and release", kNone, {{'b', 32, 32}, {'e', 32, 32}}, {"a 1", "a 32"}},
        {"out and back",
         kNone,
         {{'b', 32, 32}, {'m', 33, 32}, {'m', 32, 50}, {'m', 32, 55}, {'m', 32, 32}, {'e', 32, 32}},
         {"a 1", "a 2", "a 16", "a 4", "a 8", "a 32"}},
        {"released outside", kNone, {{'b', 32, 32}, {'m', 32, 50}, {'e', 32, 50}}, {"a 1", "a 16", "a 64"}},
        {"begun outside", kNone, {{'b', 32, 50}, {'e', 32, 32}}, {}},
        {"container: 8 points out and back",
         kWide,
         {{'b', 32, 32}, {'m', 40, 32}, {'m', 32, 32}, {'e', 32, 32}},
         {"a 1", "a 16", "a 4", "a 64"}},
        {"container: 7 points", kWide, {{'b', 32, 32}, {'m', 32, 39}, {'m', 32, 32}, {'e', 32, 32}},
         {"a 1", "a 2", "a 2", "a 32"}},
        {"container: begun outside its box", kNarrow, {{'b', 45, 32}, {'e', 45, 32}}, {}},
        {"container: begun inside its box", kNarrow, {{'b', 20, 32}, {'e', 20, 32}}, {"a 1", "a 32"}},
        {"container: a tap after a far-moved cancel",
         kWide,
         {{'b', 32, 32}, {'m', 45, 32}, {'c', 45, 32}, {'b', 32, 32}, {'e', 32, 32}},
         {"a 1", "a 16", "a 128", "a 1", "a 32"}},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so it is emptied before each one.
        m_pEngine->events.clear();
        ActionRecorder recorder(&m_pEngine->events);
        CCControlButton* button = Button(40, 20);
        // 0x1FF sets the nine lowest bits, so every event the cases expect reaches the recorder.
        button->addTargetWithActionForControlEvents(&recorder, cccontrol_selector(ActionRecorder::first), 0x1FF);
        CCNode* root = button;
        // The container sits at the origin with the button at (32, 32) inside it. kWide gives a 64
        // x 64 box and kNarrow a 30 x 64 box, which x 45 lies outside and x 20 inside. In a
        // container, a move of 8 points from the start already counts as leaving the button while
        // 7 points does not, although both stay within the button's own box.
        if (c.container != kNone) {
            root = CCNode::create();
            root->setTag(kPagingTableViewTag);
            root->setContentSize(CCSize(c.container == kWide ? 64 : 30, 64));
            root->addChild(button);
        }
        Show(root);
        // Stays -1 until the first begin; every case starts with one.
        int id = -1;
        for (const Step& s : c.steps) {
            switch (s.op) {
                case 'b': id = Begin(s.x, s.y); break;
                case 'm': Move(id, s.x, s.y); break;
                case 'e': End(id, s.x, s.y); break;
                // Only 'c' reaches here. The view's y runs from the top, so the scene y is flipped
                // against kHeight.
                default: m_view->touchCancel(id, s.x, float(kHeight) - s.y); break;
            }
        }
        EXPECT_EQ(c.events, m_pEngine->events) << c.what;
        // Whatever the sequence, the button ends unpushed and back in Normal.
        EXPECT_FALSE(button->isPushed()) << c.what;
        EXPECT_EQ(CCControlStateNormal, button->getState()) << c.what;
        // Every target is cleared before this iteration's recorder goes out of scope.
        button->removeTargetWithActionForControlEvents(nullptr, nullptr, 0x1FF);
    }
}

TEST_F(ButtonTest, PressedZoomAndDisablingWhilePressed) {
    CCControlButton* button = Button(40, 20);
    Run({button});
    int id = Begin(32, 32);
    EXPECT_EQ(CCControlStateHighlighted, button->getState());
    // A press starts the zoom, which is found by its fixed tag.
    ASSERT_NE(nullptr, button->getActionByTag(static_cast<int>(0xCCCB0001)));
    // At most ten clock steps are allowed to reach the zoomed scale, so a zoom that never settles
    // fails rather than hangs.
    for (int i = 0; i < 10 && button->getScale() != 1.1f; ++i) m_pClock->step();
    EXPECT_FLOAT_EQ(1.1f, button->getScale());
    End(id, 32, 32);
    for (int i = 0; i < 10 && button->getScale() != 1.0f; ++i) m_pClock->step();
    EXPECT_FLOAT_EQ(1.0f, button->getScale());

    // Disabled while pressed: the next move only takes the highlight away.
    id = Begin(32, 32);
    // Disabling overrides the highlighted state at once.
    button->setEnabled(false);
    EXPECT_EQ(CCControlStateDisabled, button->getState());
    Move(id, 33, 32);
    EXPECT_EQ(CCControlStateNormal, button->getState());
    EXPECT_FALSE(button->isHighlighted());
    End(id, 33, 32);

    // Without the zoom no action runs.
    button->setEnabled(true);
    button->setZoomOnTouchDown(false);
    // Clears any action left from the last release, so the check below sees only what the new
    // press starts.
    button->stopAllActions();
    id = Begin(32, 32);
    EXPECT_EQ(nullptr, button->getActionByTag(static_cast<int>(0xCCCB0001)));
    End(id, 32, 32);
}

}  // namespace
