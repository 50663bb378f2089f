// The edit box on the text-input field: taps open it, the Lua handler hears the
// editing, the inactive labels (dots, the cut), the length limit, the view lifted
// out of the keyboard's way (drawn so, touches following) and replayed for a second
// box, the field's place under scaled viewports and following the box, the editing
// ended when the box is gone from view, the text drawn over the frame, and nulls and
// failures refused.
#include <functional>

#include "GuiFixtures.h"
#include "gui/CCEditBox.h"
#include "gui/CCEditBoxFieldController.h"
#include "gui/CCEditBoxImplLinux.h"
#include "labels/CCLabelTTF.h"
#include "layers/CCLayerColor.h"
#include "platform/CCTextInputField.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

typedef std::vector<std::string> Events;

// Also records edit-box events ("edit <handler> <event>") and released handlers.
class EditBoxScriptEngine : public rztest::ControlScriptEngine {
public:
    int executeEvent(int nHandler, const char* pEventName, CCObject* pSource, const char*) override {
        const bool bBox = dynamic_cast<CCEditBox*>(pSource) != nullptr;
        events.push_back("edit " + std::to_string(nHandler) + " " + pEventName + (bBox ? "" : " (no box)"));
        if (onEvent) onEvent(pEventName);
        return 0;
    }
    std::function<void(const std::string&)> onEvent;
    void removeScriptHandler(int nHandler) override { events.push_back("release " + std::to_string(nHandler)); }
};

// An edit box whose platform side cannot make its text field.
class FieldlessEditBox : public CCEditBox {
protected:
    CCEditBoxImpl* createEditBoxImpl() override { return nullptr; }
};

const char kDot[] = "\xE2\x97\x8F";

std::string Repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class EditBoxTest : public rztest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        m_pEditEngine = new EditBoxScriptEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(m_pEditEngine);
        m_pEngine = m_pEditEngine;
        CCTextInputField::setKeyboardHeight(24);  // the top 24 pixels of the 64 are free
    }
    void TearDown() override {
        CCTextInputField::setKeyboardHeight(432);
        GuiTest::TearDown();
    }
    // A box of w x h centred at (x, y).
    static CCEditBox* Box(float x, float y, float w = 40, float h = 10) {
        CCEditBox* box = CCEditBox::create(CCSize(w, h), CCScale9Sprite::create());
        box->setPosition(CCPoint(x, y));
        return box;
    }
    static CCEditBoxImplLinux* Impl(CCEditBox* box) { return static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl()); }
    static CCTextInputField* Field(CCEditBox* box) { return Impl(box)->getController()->getTextField(); }
    // Two boxes in one scene.
    void ShowBoth(CCEditBox* a, CCEditBox* b) {
        CCLayer* layer = CCLayer::create();
        layer->addChild(a);
        layer->addChild(b);
        Show(layer);
    }

    EditBoxScriptEngine* m_pEditEngine = nullptr;  // owned by the script engine manager
};

}  // namespace

TEST_F(EditBoxTest, TapOpensTheFieldAndTheHandlerHearsTheEditing) {
    CCEditBox* box = Box(32, 50);
    box->registerScriptEditBoxHandler(7);
    box->setPlaceHolder("name");
    Show(box);
    CCTextInputField* field = Field(box);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(Impl(box)->getPlaceholderLabel()->isVisible());

    m_pEngine->events.clear();
    Tap(32, 50);
    EXPECT_EQ(field, CCTextInputField::firstResponder());
    EXPECT_TRUE(box->getEditBoxImpl()->isInEditState());
    EXPECT_FALSE(field->isHidden());
    EXPECT_TRUE(field->isInView());
    EXPECT_FALSE(Impl(box)->getPlaceholderLabel()->isVisible());
    EXPECT_TRUE(m_view->isKeyboardShown());
    EXPECT_TRUE(field->insertText("h"));
    EXPECT_TRUE(field->insertText("\xE4\xBD\xA0"));
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_TRUE(field->pressReturn());
    EXPECT_EQ(
        (Events{"edit 7 began", "edit 7 changed", "edit 7 changed", "edit 7 changed", "edit 7 ended", "edit 7 return"}),
        m_pEngine->events);
    EXPECT_STREQ("h", box->getText());
    EXPECT_EQ(nullptr, CCTextInputField::firstResponder());
    EXPECT_FALSE(m_view->isKeyboardShown());
    EXPECT_TRUE(field->isHidden()) << "hidden, in the view until the keyboard is closed";
    EXPECT_TRUE(Impl(box)->getTextLabel()->isVisible());
    EXPECT_STREQ("h", Impl(box)->getTextLabel()->getString());
    EXPECT_FALSE(Impl(box)->getPlaceholderLabel()->isVisible());

    // Leaving the scene ends the editing.
    Tap(32, 50);
    EXPECT_TRUE(box->getEditBoxImpl()->isInEditState());
    m_pEngine->events.clear();
    box->retain();
    box->removeFromParent();
    EXPECT_EQ((Events{"edit 7 ended", "edit 7 return"}), m_pEngine->events);
    EXPECT_EQ(nullptr, CCTextInputField::firstResponder());
    EXPECT_FALSE(field->isInView());
    box->release();
}

TEST_F(EditBoxTest, InactiveTextDotsAndCut) {
    struct Case {
        const char* what;
        bool secure;
        std::string text;
        float width;
        std::string shown;
        bool cut;
    };
    const std::string three = "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97";  // three 3-byte characters
    const Case cases[] = {
        {"plain", false, "ab", 60, "ab", false},
        {"three 3-byte characters under secure entry", true, three, 200, Repeat(kDot, 9), false},
        {"long text cut at the width less 10", false, "WWWWWWWWWWWW", 30, "WWWWWWWWWWWW", true},
        {"a box narrower than the padding", false, "W", 6, "W", true},
    };
    for (const Case& c : cases) {
        CCEditBox* box = Box(32, 32, c.width, 20);
        if (c.secure) box->setInputFlag(kEditBoxInputFlagPassword);
        box->setText(c.text.c_str());
        CCLabelTTF* label = Impl(box)->getTextLabel();
        EXPECT_EQ(c.shown, label->getString()) << c.what;
        EXPECT_TRUE(label->isVisible()) << c.what;
        const float width = label->getTextureRect().size.width;
        if (c.cut) {
            EXPECT_FLOAT_EQ(std::max(c.width - 10, 0.0f), width) << c.what;
        } else {
            EXPECT_LE(width, c.width - 10) << c.what;
            EXPECT_GT(width, 0) << c.what;
        }
        EXPECT_EQ(c.text, box->getText()) << c.what;
    }
    // Empty text: the placeholder shows again.
    CCEditBox* box = Box(32, 32);
    box->setText("x");
    box->setText("");
    EXPECT_FALSE(Impl(box)->getTextLabel()->isVisible());
    EXPECT_TRUE(Impl(box)->getPlaceholderLabel()->isVisible());
}

TEST_F(EditBoxTest, LengthLimits) {
    const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        const char* what;
        bool setLimit;
        int limit;
        std::string text;
        char op;  // t(ype), d(elete), p(aste), c(lear all)
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"a new box has no limit on its field", false, 0, "abcdefgh", 't', "x", true},
        {"limit 0: typing", true, 0, "", 't', "a", false},
        {"limit 0: deleting one of two", true, 0, "ab", 'd', "", false},
        {"limit 0: clearing all", true, 0, "ab", 'c', "", true},
        {"limit 3: typing a fourth", true, 3, "abc", 't', "d", false},
        {"limit 3: deleting one", true, 3, "abc", 'd', "", true},
        {"limit 3: a paste over the limit", true, 3, "a", 'p', "bcd", false},
        {"limit 3: a paste to the limit", true, 3, "a", 'p', "bc", true},
        {"limit 3: a pair counts two", true, 3, "ab", 't', smile, false},
        {"negative: no limit", true, -1, "abcdefgh", 'p', "ijklmnop", true},
    };
    for (const Case& c : cases) {
        CCEditBox* box = Box(32, 32);
        if (c.setLimit) box->setMaxLength(c.limit);
        EXPECT_EQ(c.setLimit ? c.limit : 0, box->getMaxLength()) << c.what;
        box->setText(c.text.c_str());
        CCTextInputField* field = Field(box);
        bool accepted = false;
        switch (c.op) {
            case 't': accepted = field->insertText(c.bytes.c_str()); break;
            case 'd': accepted = field->deleteBackward(); break;
            case 'c': accepted = field->replaceCharacters(CCTextRange{0, field->getLength()}, "", 0); break;
            case 'p':
                accepted = field->replaceCharacters(CCTextRange{field->getLength(), 0}, c.bytes.data(), c.bytes.size());
                break;
        }
        EXPECT_EQ(c.accepted, accepted) << c.what;
        // Refused whole: the text is as it was.
        if (!c.accepted) {
            EXPECT_EQ(c.text, box->getText()) << c.what;
        }
    }
    EXPECT_TRUE(CCEditBoxFieldController::fitsLimit(3, 3, 1, 1));
    EXPECT_FALSE(CCEditBoxFieldController::fitsLimit(0, 1, 0, 0));
}

TEST_F(EditBoxTest, OnlyACoveredBoxLiftsTheView) {
    struct Case {
        const char* what;
        float y;       // the box's centre; 10 high
        float lifted;  // the view's rise in pixels (keyboard top 24)
    };
    const Case cases[] = {
        {"covered", 10, 24 - (5 - 4)},
        {"bottom just above the keyboard with the 4 points", 34, 0},
        {"bottom 3 points above the keyboard", 32, 24 - (27 - 4)},
        {"far above", 50, 0},
    };
    for (const Case& c : cases) {
        CCEditBox* box = Box(32, c.y);
        box->registerScriptEditBoxHandler(3);
        Show(box);
        Tap(32, c.y);
        ASSERT_TRUE(box->getEditBoxImpl()->isInEditState()) << c.what;
        EXPECT_FLOAT_EQ(-c.lifted, m_view->getFrame().origin.y) << c.what;
        EXPECT_FLOAT_EQ(c.lifted, box->getKeyboardLift()) << c.what;
        Field(box)->pressReturn();
        EXPECT_FLOAT_EQ(0, m_view->getFrame().origin.y) << c.what << ": back on hide";
    }
}

TEST_F(EditBoxTest, ASecondBoxReplaysTheKeyboard) {
    struct Case {
        const char* what;
        float secondY;
        float tapY;    // where the view lifted for the first box shows the second (17 higher)
        float lifted;  // after the next frame
    };
    const Case cases[] = {
        {"the second box lower", 6, 6 + 17, 24 - (1 - 4)},
        {"the second box above the keyboard: the view stays", 50, 63, 24 - (11 - 4)},
    };
    for (const Case& c : cases) {
        CCEditBox* first = Box(32, 16);
        CCEditBox* second = Box(32, c.secondY);
        first->registerScriptEditBoxHandler(1);
        second->registerScriptEditBoxHandler(2);
        ShowBoth(first, second);
        Tap(32, 16);
        EXPECT_FLOAT_EQ(-(24 - (11 - 4)), m_view->getFrame().origin.y) << c.what;
        m_pEngine->events.clear();
        Tap(32, c.tapY);
        EXPECT_EQ((Events{"edit 2 began", "edit 1 ended", "edit 1 return"}), m_pEngine->events) << c.what;
        EXPECT_EQ(Field(second), CCTextInputField::firstResponder()) << c.what;
        EXPECT_TRUE(m_view->isKeyboardShown()) << c.what;
        // The replay waits for the scheduler's next turn: a frame or two.
        for (int frame = 0; frame < 5 && m_view->getFrame().origin.y != -c.lifted; ++frame) m_pClock->step();
        EXPECT_FLOAT_EQ(-c.lifted, m_view->getFrame().origin.y) << c.what;
        Field(second)->pressReturn();
        EXPECT_FLOAT_EQ(0, m_view->getFrame().origin.y) << c.what;
    }
}

TEST_F(EditBoxTest, FieldPlacedOnTheSurfaceUnderScaledViewports) {
    struct Case {
        const char* what;
        float designW, designH;
        ResolutionPolicy policy;
        CCRect frame;  // surface pixels, origin top left
        float padding;
    };
    // A 10 x 4 box centred at (10, 8): its top-left corner is (5, 10) in design points.
    const Case cases[] = {
        {"one point a pixel", 64, 64, kResolutionExactFit, CCRect(5, 54, 10, 4), 5},
        {"shown whole, scaled 2, bars above and below", 32, 16, kResolutionShowAll, CCRect(10, 28, 20, 8), 10},
        {"no border, scaled 4, cut at the sides", 32, 16, kResolutionNoBorder, CCRect(-12, 24, 40, 16), 20},
    };
    for (const Case& c : cases) {
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(c.designW, c.designH, c.policy);
        CCEditBox* box = Box(10, 8, 10, 4);
        const CCRect& frame = Field(box)->getFrame();
        EXPECT_TRUE(c.frame.equals(frame)) << c.what << ": " << frame.origin.x << "," << frame.origin.y << " "
                                           << frame.size.width << "x" << frame.size.height;
        EXPECT_FLOAT_EQ(c.padding, Field(box)->getPadding()) << c.what;
    }
}

TEST_F(EditBoxTest, SettingsReachTheField) {
    CCEditBox* box = Box(32, 32, 40, 12);
    CCTextInputField* field = Field(box);
    // A new box: stored mode 6 and flag 4, the field on the defaults.
    EXPECT_EQ(kEditBoxInputModeSingleLine, box->getInputMode());
    EXPECT_EQ(kEditBoxInputFlagInitialCapsAllCharacters, box->getInputFlag());
    EXPECT_EQ(kCCKeyboardTypeDefault, field->getKeyboardType());
    EXPECT_EQ(kCCReturnKeyDefault, field->getReturnKeyType());
    EXPECT_EQ(kCCTextAutocapitalizationSentences, field->getAutocapitalizationType());
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_EQ(8, Impl(box)->getTextLabel()->getFontSize()) << "two thirds of the height";

    const std::pair<EditBoxInputMode, CCKeyboardType> modes[] = {
        {kEditBoxInputModeEmailAddr, kCCKeyboardTypeEmailAddress},
        {kEditBoxInputModeNumeric, kCCKeyboardTypeNumbersAndPunctuation},
        {kEditBoxInputModePhoneNumber, kCCKeyboardTypePhonePad},
        {kEditBoxInputModeUrl, kCCKeyboardTypeURL},
        {kEditBoxInputModeDecimal, kCCKeyboardTypeDecimalPad},
        {kEditBoxInputModeAny, kCCKeyboardTypeDefault},
        {static_cast<EditBoxInputMode>(99), kCCKeyboardTypeDefault},
    };
    for (const auto& m : modes) {
        box->setInputMode(kEditBoxInputModeEmailAddr);
        box->setInputMode(m.first);
        EXPECT_EQ(m.second, field->getKeyboardType()) << m.first;
    }
    const std::pair<KeyboardReturnType, CCReturnKeyType> keys[] = {
        {kKeyboardReturnTypeDone, kCCReturnKeyDone},       {kKeyboardReturnTypeSend, kCCReturnKeySend},
        {kKeyboardReturnTypeSearch, kCCReturnKeySearch},   {kKeyboardReturnTypeGo, kCCReturnKeyGo},
        {kKeyboardReturnTypeDefault, kCCReturnKeyDefault}, {static_cast<KeyboardReturnType>(-3), kCCReturnKeyDefault},
    };
    for (const auto& k : keys) {
        box->setReturnType(k.first);
        EXPECT_EQ(k.second, field->getReturnKeyType()) << k.first;
    }
    // Flags only switch their own setting on.
    box->setInputFlag(kEditBoxInputFlagInitialCapsWord);
    EXPECT_EQ(kCCTextAutocapitalizationWords, field->getAutocapitalizationType());
    box->setInputFlag(kEditBoxInputFlagSensitive);
    box->setInputFlag(kEditBoxInputFlagPassword);
    box->setInputFlag(static_cast<EditBoxInputFlag>(9));
    EXPECT_EQ(kCCTextAutocorrectionNo, field->getAutocorrectionType());
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(kCCTextAutocapitalizationWords, field->getAutocapitalizationType());

    // A size before any name is kept, and waits for the name.
    box->setFontSize(20);
    EXPECT_EQ(8, Impl(box)->getTextLabel()->getFontSize());
    box->setFontName("Arial");
    EXPECT_EQ(20, Impl(box)->getTextLabel()->getFontSize());
    EXPECT_EQ(20, field->getFontSize());
    box->setFontColor(ccc3(255, 0, 51));
    EXPECT_FLOAT_EQ(0.2f, field->getTextColor().b);
    box->setPlaceholderFontColor(ccc3(1, 2, 3));
    EXPECT_EQ(3, Impl(box)->getPlaceholderLabel()->getColor().b);
}

TEST_F(EditBoxTest, NullsAreIgnoredAndFailuresFailTheInitialiser) {
    EXPECT_EQ(nullptr, CCEditBox::create(CCSize(40, 10), nullptr));
    FieldlessEditBox* fieldless = new FieldlessEditBox();
    EXPECT_FALSE(fieldless->initWithSizeAndBackgroundSprite(CCSize(40, 10), CCScale9Sprite::create()));
    EXPECT_EQ(nullptr, fieldless->getEditBoxImpl());
    EXPECT_STREQ("", fieldless->getText());
    fieldless->touchDownAction(nullptr, CCControlEventTouchUpInside);
    fieldless->setText("still safe");
    delete fieldless;

    CCEditBox* box = CCEditBox::create(CCSize(40, 10), CCScale9Sprite::create(), nullptr, nullptr);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateNormal),
              box->getBackgroundSpriteForState(CCControlStateHighlighted));
    EXPECT_FALSE(box->initWithSizeAndBackgroundSprite(CCSize(4, 4), CCScale9Sprite::create())) << "only once";
    box->setText("kept");
    box->setPlaceHolder("hint");
    box->setText(nullptr);
    box->setPlaceHolder(nullptr);
    box->setFont(nullptr, 30);
    box->setFontName(nullptr);
    box->setPlaceholderFont(nullptr, 30);
    box->setPlaceholderFontName(nullptr);
    EXPECT_STREQ("kept", box->getText());
    EXPECT_STREQ("hint", box->getPlaceHolder());
    EXPECT_NE(30, Impl(box)->getTextLabel()->getFontSize());
    // Bytes that are not UTF-8 leave the field empty, as the platform's would.
    box->setText("\xC0\xAF");
    EXPECT_STREQ("", box->getText());

    // A box made by new has no implementation: nothing to forward to.
    CCEditBox* bare = new CCEditBox();
    EXPECT_STREQ("", bare->getText());
    EXPECT_EQ(0, bare->getMaxLength());
    bare->setMaxLength(3);
    bare->touchDownAction(nullptr, CCControlEventTouchUpInside);
    CCIMEKeyboardNotificationInfo info{CCRect(0, 0, 64, 64), CCRect(0, 0, 64, 64), 0.25f};
    bare->keyboardWillShow(info);
    bare->keyboardWillHide(info);
    delete bare;
}

TEST_F(EditBoxTest, HandlerReleasedWhenReplaced) {
    CCEditBox* box = new CCEditBox();
    EXPECT_EQ(0, box->getScriptEditBoxHandler());
    box->registerScriptEditBoxHandler(5);
    box->registerScriptEditBoxHandler(6);
    EXPECT_EQ(6, box->getScriptEditBoxHandler());
    box->unregisterScriptEditBoxHandler();
    box->unregisterScriptEditBoxHandler();
    EXPECT_EQ(0, box->getScriptEditBoxHandler());
    box->registerScriptEditBoxHandler(8);
    box->release();  // the last reference: the box goes, and its handler with it
    EXPECT_EQ((Events{"release 5", "release 6", "release 8"}), m_pEngine->events);
}

TEST_F(EditBoxTest, TypedTextDrawnOverTheFrame) {
    CCEditBox* box = Box(32, 32, 56, 24);
    Show(box);
    Tap(32, 32);
    CCTextInputField* field = Field(box);
    ASSERT_TRUE(field->isFirstResponder());
    const CCRect rect = field->textRect();
    auto litInside = [&]() {
        m_pClock->step();
        e2d::CCGLFrame frame = Frame();
        int lit = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if ((frame.pixel(x, y) >> 8) != 0 && rect.containsPoint(CCPoint(x + 0.5f, y + 0.5f))) ++lit;
            }
        }
        return lit;
    };
    const int caretOnly = litInside();
    EXPECT_GT(caretOnly, 0) << "the caret";
    EXPECT_LE(caretOnly, 2 * 24);
    ASSERT_TRUE(field->insertText("W"));
    ASSERT_TRUE(field->insertText("m"));
    EXPECT_GT(litInside(), caretOnly + 10) << "the typed text";
    field->pressReturn();
    EXPECT_TRUE(field->isHidden());
}

// The field is placed from the box's world transform when the keyboard opens and
// every frame while editing: a panel moved before the tap, and again while editing,
// carries the field with it (surface pixels, origin top left: one point a pixel).
TEST_F(EditBoxTest, TheFieldFollowsTheBoxOnTheStage) {
    CCLayer* panel = CCLayer::create();
    CCEditBox* box = Box(20, 50);
    panel->addChild(box);
    Show(panel);
    panel->setPosition(CCPoint(10, -4));
    Tap(30, 46);
    ASSERT_TRUE(box->getEditBoxImpl()->isInEditState());
    EXPECT_TRUE(CCRect(10, 64 - 51, 40, 10).equals(Field(box)->getFrame())) << "placed when the keyboard opens";
    panel->setPosition(CCPoint(14, -2));
    m_pClock->step();
    EXPECT_TRUE(CCRect(14, 64 - 53, 40, 10).equals(Field(box)->getFrame())) << "followed while editing";
    Field(box)->pressReturn();
}

// The editing ends when the box leaves the stage or is no longer shown (itself or an
// ancestor made invisible): the handler hears the end, the keyboard goes.
TEST_F(EditBoxTest, EditingEndsWhenTheBoxIsGoneFromView) {
    const std::vector<std::pair<const char*, std::function<void(CCLayer*, CCEditBox*)>>> cases = {
        {"the box hidden", [](CCLayer*, CCEditBox* box) { box->setVisible(false); }},
        {"its panel hidden", [](CCLayer* panel, CCEditBox*) { panel->setVisible(false); }},
        {"its panel taken off the stage", [](CCLayer* panel, CCEditBox*) { panel->removeFromParent(); }},
    };
    for (const auto& c : cases) {
        CCLayer* panel = CCLayer::create();
        CCEditBox* box = Box(32, 50);
        box->registerScriptEditBoxHandler(5);
        panel->addChild(box);
        Show(panel);
        box->retain();
        Tap(32, 50);
        ASSERT_TRUE(box->getEditBoxImpl()->isInEditState()) << c.first;
        m_pEngine->events.clear();
        c.second(panel, box);
        m_pClock->step();
        EXPECT_FALSE(box->getEditBoxImpl()->isInEditState()) << c.first;
        EXPECT_EQ(nullptr, CCTextInputField::firstResponder()) << c.first;
        EXPECT_FALSE(m_view->isKeyboardShown()) << c.first;
        EXPECT_EQ((Events{"edit 5 ended", "edit 5 return"}), m_pEngine->events) << c.first;
        box->release();
    }
}

// The lift is drawn: while a covered box is edited the frame shows the scene moved up
// by the lift (a band at the bottom shows 23 pixels higher, the field over the box),
// touches reach what is shown where it is shown, and after the editing all is back.
TEST_F(EditBoxTest, TheLiftedViewIsDrawnLifted) {
    CCLayer* panel = CCLayer::create();
    CCLayerColor* band = CCLayerColor::create(ccc4(255, 0, 0, 255), 64, 10);
    panel->addChild(band);
    CCEditBox* box = Box(32, 10);
    panel->addChild(box);
    Show(panel);
    auto redRows = [&]() {
        m_pClock->step();
        const e2d::CCGLFrame frame = Frame();
        std::vector<int> rows;  // from the bottom
        for (int y = 0; y < frame.height; ++y)
            if (frame.pixel(2, frame.height - 1 - y) >> 24 == 0xFF) rows.push_back(y);
        return rows;
    };
    const std::vector<int> flat = redRows();
    ASSERT_FALSE(flat.empty());
    EXPECT_EQ(0, flat.front());
    Tap(32, 10);
    ASSERT_TRUE(box->getEditBoxImpl()->isInEditState());
    const float lift = 24 - (5 - 4);
    ASSERT_FLOAT_EQ(lift, m_view->getLift());
    const std::vector<int> lifted = redRows();
    ASSERT_EQ(flat.size(), lifted.size());
    EXPECT_EQ(int(lift), lifted.front()) << "the band shown higher by the lift";
    // A tap where the band is shown lands on the box: the editing goes on.
    Tap(32, 10 + lift);
    EXPECT_TRUE(box->getEditBoxImpl()->isInEditState());
    Field(box)->pressReturn();
    EXPECT_EQ(flat, redRows()) << "back in place";
}

TEST_F(EditBoxTest, AHandlerMayTakeTheBoxAwayWhileItIsEdited) {
    // Each event in turn removes the box from its scene (its last owner) from inside
    // the handler; the editing still ends cleanly and nothing reads a freed box.
    for (const char* when : {"began", "changed", "ended", "return"}) {
        CCEditBox* box = Box(32, 50);
        box->registerScriptEditBoxHandler(4);
        Show(box);
        m_pEditEngine->onEvent = [&](const std::string& event) {
            if (event == when && box->getParent()) box->removeFromParent();
        };
        Tap(32, 50);
        if (CCTextInputField* field = CCTextInputField::firstResponder()) {
            field->insertText("x");
            if (CCTextInputField::firstResponder()) CCTextInputField::firstResponder()->pressReturn();
        }
        m_pEditEngine->onEvent = nullptr;
        EXPECT_EQ(nullptr, CCTextInputField::firstResponder()) << when;
        EXPECT_FALSE(m_view->isKeyboardShown()) << when;
        CCPoolManager::sharedPoolManager()->pop();  // the box goes now
        m_pClock->step();
    }
}
