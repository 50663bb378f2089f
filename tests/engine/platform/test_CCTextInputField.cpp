// The text-input stand-in: the edit path in UTF-16 units with its refusals, and
// the first-responder hand-over with the keyboard notifications it sends (its
// drawing is tested under the edit box, in a running scene).
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "GLTestContext.h"
#include "input/CCIMEDelegate.h"
#include "platform/CCTextInputField.h"
#include "platform/CCX11Window.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Records the callbacks; answers what it is told to.
class RecordingFieldDelegate : public CCTextInputFieldDelegate {
public:
    // Every callback appends a tag to events, and the three flags decide the answers.
    bool textFieldShouldBeginEditing(CCTextInputField*) override {
        events.push_back("begin?");
        return allowBegin;
    }
    bool textFieldShouldEndEditing(CCTextInputField*) override {
        events.push_back("end?");
        return allowEnd;
    }
    // It always answers false, and the tests see it only through its recorded tag.
    bool textFieldShouldReturn(CCTextInputField*) override {
        events.push_back("return");
        return false;
    }
    // Logged as location+length in UTF-16 units, then the replacement bytes, then their length in
    // units; a deletion's empty text leaves two spaces in a row.
    bool textFieldShouldChangeCharacters(CCTextInputField*, const CCTextRange& range, const std::string& text,
                                         size_t units) override {
        events.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " " +
                         text + " " + std::to_string(units));
        return allowChange;
    }
    void textFieldEditingChanged(CCTextInputField*) override { events.push_back("changed"); }

    std::vector<std::string> events;
    // All true by default, so edits and responder changes go through until a test turns one off.
    bool allowBegin = true, allowEnd = true, allowChange = true;
};

class KeyboardListener : public CCIMEDelegate {
public:
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { record("willShow", info); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { record("didShow", info); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { record("willHide", info); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { record("didHide", info); }
    std::vector<std::string> events;
    std::vector<CCIMEKeyboardNotificationInfo> infos;

private:
    void record(const char* what, const CCIMEKeyboardNotificationInfo& info) {
        events.push_back(what);
        infos.push_back(info);
    }
};

const char kSmile[] = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units

}  // namespace

TEST(TextInputField, EditPathInUTF16Units) {
    struct Case {
        const char* what;
        std::string text;
        size_t location, length;
        std::string bytes;
        bool accepted;
        std::string result;
    };
    const std::string pair = kSmile;
    // Locations and lengths count UTF-16 units: in "a" plus the pair, the pair is units 1 and 2,
    // so 1+2 deletes it whole, while a start or an end at 2 falls between its units and is
    // refused. Ranges past the end are refused, including a length whose sum with the location
    // wraps around, and so is replacement text that is not valid UTF-8 or holds a zero byte; a
    // refused edit leaves the text as it was.
    const Case cases[] = {
        {"insert at the end", "ab", 2, 0, "c", true, "abc"},
        {"replace the middle", "abc", 1, 1, "\xC3\xA9", true, "a\xC3\xA9" "c"},
        {"delete a pair whole", "a" + pair, 1, 2, "", true, "a"},
        {"insert after a pair", pair, 2, 0, "z", true, pair + "z"},
        {"empty range at the start", "x", 0, 0, "y", true, "yx"},
        {"range to the very end", "abc", 0, 3, "", true, ""},
        {"location past the end", "ab", 3, 0, "c", false, "ab"},
        {"length past the end", "ab", 1, 2, "", false, "ab"},
        {"length that overflows", "ab", 1, static_cast<size_t>(-1), "", false, "ab"},
        {"start inside a pair", "a" + pair, 2, 0, "z", false, "a" + pair},
        {"end inside a pair", "a" + pair, 0, 2, "", false, "a" + pair},
        {"stray continuation byte", "a", 1, 0, "\x80", false, "a"},
        {"cut sequence", "a", 1, 0, "\xE4\xBD", false, "a"},
        {"overlong slash", "a", 1, 0, "\xC0\xAF", false, "a"},
        {"encoded surrogate", "a", 1, 0, "\xED\xA0\x80", false, "a"},
        {"past U+10FFFF", "a", 1, 0, "\xF4\x90\x80\x80", false, "a"},
        {"a zero byte", "a", 1, 0, std::string("b\0c", 3), false, "a"},
    };
    for (const Case& c : cases) {
        // A fresh field and delegate for each case keep the recorded events to that case's single
        // edit.
        CCTextInputField field(CCRect(0, 0, 100, 30));
        RecordingFieldDelegate delegate;
        field.setDelegate(&delegate);
        // The starting text itself must be accepted, or the case would test nothing.
        ASSERT_TRUE(field.setText(c.text.c_str())) << c.what;
        // The bytes go with their explicit size, so the embedded zero of the last case reaches the
        // field.
        EXPECT_EQ(c.accepted, field.replaceCharacters(CCTextRange{c.location, c.length}, c.bytes.data(), c.bytes.size()))
            << c.what;
        EXPECT_EQ(c.result, field.getText()) << c.what;
        // A refused edit never reaches the delegate; an accepted one is asked, then told.
        EXPECT_EQ(c.accepted ? 2u : 0u, delegate.events.size()) << c.what;
    }
}

// Sets the field's text while it is asked about an edit.
class TextSwappingDelegate : public CCTextInputFieldDelegate {
public:
    // Setting the text from inside the ask forces the field to check the range again against the
    // new text.
    bool textFieldShouldChangeCharacters(CCTextInputField* field, const CCTextRange&, const std::string&,
                                         size_t) override {
        field->setText(swapTo.c_str());
        return true;
    }
    std::string swapTo;
};

TEST(TextInputField, ARangeIsCheckedAgainAfterTheDelegateChangedTheText) {
    struct Case {
        const char* what;
        std::string swapTo;
        bool accepted;
        std::string result;
    };
    // Each case starts from "ab" with z inserted at 1: the smile is as long, but location 1 now
    // splits its pair; the empty text puts location 1 past the end; "cd" takes z between its
    // letters. A refused edit still keeps the swapped text, since the delegate set it.
    const Case cases[] = {
        {"same length, a pair where the range starts", kSmile, false, kSmile},
        {"shorter", "", false, ""},
        {"same length, plain", "cd", true, "czd"},
    };
    for (const Case& c : cases) {
        CCTextInputField field(CCRect(0, 0, 10, 10));
        TextSwappingDelegate delegate;
        delegate.swapTo = c.swapTo;
        field.setText("ab");
        field.setDelegate(&delegate);
        EXPECT_EQ(c.accepted, field.replaceCharacters(CCTextRange{1, 0}, "z", 1)) << c.what;
        EXPECT_EQ(c.result, field.getText()) << c.what;
    }
}

TEST(TextInputField, LengthsTypingAndRefusals) {
    CCTextInputField field(CCRect(0, 0, 100, 30));
    RecordingFieldDelegate delegate;
    field.setDelegate(&delegate);
    // One unit for a, two for the pair and one for the accented letter make a length of 4.
    ASSERT_TRUE(field.setText((std::string("a") + kSmile + "\xC3\xA9").c_str()));
    EXPECT_EQ(4u, field.getLength());
    EXPECT_TRUE(delegate.events.empty()) << "setting the text asks nobody";
    // Bad text is refused whole; null too.
    EXPECT_FALSE(field.setText("\xFF"));
    EXPECT_FALSE(field.setText(nullptr));
    // Refused text leaves the old text and its length untouched.
    EXPECT_EQ(4u, field.getLength());

    // Each deletion takes the last whole character: the accented letter as 3+1, then both units of
    // the pair as 1+2.
    EXPECT_TRUE(field.deleteBackward());  // é
    EXPECT_TRUE(field.deleteBackward());  // the pair at once
    EXPECT_EQ("a", field.getText());
    // Inserted at the end, location 1, as three bytes that count as one unit.
    EXPECT_TRUE(field.insertText("\xE4\xBD\xA0"));
    // The newline asks textFieldShouldReturn and changes nothing, which is why the log ends in
    // return.
    EXPECT_TRUE(field.insertText("\n"));  // the return key, no text
    EXPECT_EQ("a\xE4\xBD\xA0", field.getText());
    // A deletion's replacement is empty, with no units.
    const std::vector<std::string> expected = {"change 3+1  0",          "changed", "change 1+2  0", "changed",
                                               "change 1+0 \xE4\xBD\xA0 1", "changed", "return"};
    EXPECT_EQ(expected, delegate.events);

    // With changes refused, both typing and deleting report false and leave the text alone.
    delegate.allowChange = false;
    EXPECT_FALSE(field.insertText("x"));
    EXPECT_FALSE(field.deleteBackward());
    EXPECT_EQ("a\xE4\xBD\xA0", field.getText());
    field.setText("");
    EXPECT_FALSE(field.deleteBackward()) << "nothing to delete";
}

TEST_F(GLTest, TextInputFieldTakesTheKeyboardAndHandsItOver) {
    CCEGLView::sharedOpenGLView();  // keyboard frames go through the engine's view
    // The height is static, so 24 holds for every field until it is set back at the end of the
    // test.
    CCTextInputField::setKeyboardHeight(24);
    KeyboardListener keyboard;
    RecordingFieldDelegate first, second;
    CCTextInputField a(CCRect(0, 0, 60, 20)), b(CCRect(0, 30, 60, 20));
    a.setDelegate(&first);
    b.setDelegate(&second);

    // A refused begin leaves no first responder and sends no keyboard notification.
    first.allowBegin = false;
    EXPECT_FALSE(a.becomeFirstResponder());
    EXPECT_EQ(nullptr, CCTextInputField::firstResponder());
    EXPECT_TRUE(keyboard.events.empty());
    first.allowBegin = true;
    // Cleared so the hand-over check below sees first's events from the successful begin on.
    first.events.clear();

    ASSERT_TRUE(a.becomeFirstResponder());
    EXPECT_EQ(&a, CCTextInputField::firstResponder());
    EXPECT_FALSE(m_view->isFirstResponder()) << "typed text goes to the field, not the GL view";
    // The field's begin shows the keyboard on the GL view, though the view is not first responder.
    EXPECT_TRUE(m_view->isKeyboardShown());
    ASSERT_EQ((std::vector<std::string>{"willShow", "didShow"}), keyboard.events);
    // 24 pixels at the bottom of the 64-pixel view, rising from below it (y up).
    EXPECT_TRUE(CCRect(0, 0, 64, 24).equals(keyboard.infos[0].end));
    EXPECT_TRUE(CCRect(0, -24, 64, 24).equals(keyboard.infos[0].begin));

    // The second field takes the keyboard: the first is asked to end, the keyboard stays.
    ASSERT_TRUE(b.becomeFirstResponder());
    // The first field is asked to end, and the keyboard sends nothing new, as the count of 2
    // shows.
    EXPECT_EQ((std::vector<std::string>{"begin?", "end?"}), first.events);
    EXPECT_EQ((std::vector<std::string>{"begin?"}), second.events);
    EXPECT_EQ(2u, keyboard.events.size());
    EXPECT_EQ(&b, CCTextInputField::firstResponder());

    // A holder that refuses to end blocks its own resign and also another field's begin.
    second.allowEnd = false;
    EXPECT_FALSE(b.resignFirstResponder());
    EXPECT_FALSE(a.becomeFirstResponder()) << "the holder refuses to end";
    EXPECT_EQ(&b, CCTextInputField::firstResponder());
    second.allowEnd = true;
    ASSERT_TRUE(b.resignFirstResponder());
    EXPECT_EQ(nullptr, CCTextInputField::firstResponder());
    EXPECT_FALSE(m_view->isKeyboardShown());
    EXPECT_EQ((std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}), keyboard.events);
    // infos[2] is the will-hide, whose end is the keyboard 24 rows below the view, at y -24.
    EXPECT_TRUE(CCRect(0, -24, 64, 24).equals(keyboard.infos[2].end));

    // A field destroyed while it holds the keyboard lets it go.
    {
        // c has no delegate, and its begin is still accepted.
        CCTextInputField c(CCRect(0, 0, 10, 10));
        ASSERT_TRUE(c.becomeFirstResponder());
    }
    // Its destructor cleared the responder and hid the keyboard.
    EXPECT_EQ(nullptr, CCTextInputField::firstResponder());
    EXPECT_FALSE(m_view->isKeyboardShown());
    // Set back to 432 so later tests do not inherit this test's 24.
    CCTextInputField::setKeyboardHeight(432);
}

TEST(TextInputField, PaddingAndFonts) {
    CCTextInputField field(CCRect(4, 10, 56, 30));
    field.setPadding(3);
    // Padding 3 moves the origin in by 3 on each axis and shrinks each size by 6: 56 - 6 = 50 and
    // 30 - 6 = 24.
    EXPECT_TRUE(CCRect(7, 13, 50, 24).equals(field.textRect()));
    // A new field starts hidden and capitalizes sentences.
    EXPECT_TRUE(field.isHidden());
    EXPECT_EQ(kCCTextAutocapitalizationSentences, field.getAutocapitalizationType());
    // The system font stands in for a name the platform does not know.
    EXPECT_FALSE(field.setFont("No Such Font 9", 12));
    EXPECT_STREQ(CCTextInputField::kSystemFontName, field.getFontName().c_str());
    EXPECT_EQ(12, field.getFontSize());
    // An empty name selects the system font and counts as success.
    EXPECT_TRUE(field.setFont("", 14));
    EXPECT_STREQ(CCTextInputField::kSystemFontName, field.getFontName().c_str());
    EXPECT_FALSE(field.isInView()) << "no view to be in";
    // With no view to join, adding the field fails too.
    EXPECT_FALSE(field.addToView());
}

TEST(TextInputField, WindowKeysTypeIntoTheField) {
    CCTextInputField field(CCRect(0, 0, 100, 30));
    RecordingFieldDelegate delegate;
    field.setDelegate(&delegate);
    // The field must hold the keyboard for window keys to reach it.
    ASSERT_TRUE(field.becomeFirstResponder());
    // h and the accented letter stay, BackSpace erases the character typed just before it, Shift
    // types nothing, and Return only asks the delegate.
    const unsigned long keys[] = {'h', 0xE9 /* e acute */, 0x1004F60 /* U+4F60 */, XK_BackSpace, XK_Shift_L,
                                  XK_Return};
    for (unsigned long key : keys) CCX11Window::typeInto(field, key);
    EXPECT_EQ("h\xC3\xA9", field.getText());
    EXPECT_EQ("return", delegate.events.back());
    // Escape resigns the field, so the delegate is asked to end.
    CCX11Window::typeInto(field, XK_Escape);
    EXPECT_FALSE(field.isFirstResponder()) << "Escape ends the editing";
    EXPECT_EQ("end?", delegate.events.back());
}
