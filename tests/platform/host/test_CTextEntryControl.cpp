// The control surface's keyboard: each command on the field holding the keyboard,
// key by key or as one edit, refusals said, and the answer without a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CTextEntryControl.h"
#include "platform/CCTextInputField.h"

using namespace e2d;

namespace {

// Records the edits; refuses text past a limit, as an edit box does.
class LimitedField : public CCTextInputFieldDelegate {
public:
    // Records each edit, with a deletion written as "-" and the deleted length. It allows the edit
    // only when the resulting length stays within limit: on "xabc", typing "d" gives 4 - 0 + 1 =
    // 5, more than 4, so it is refused.
    bool textFieldShouldChangeCharacters(CCTextInputField* field, const CCTextRange& range, const std::string& text,
                                         size_t units) override {
        edits.push_back(text.empty() ? "-" + std::to_string(range.length) : text);
        return field->getLength() - range.length + units <= limit;
    }
    // Records the return key and answers false; the table still expects the field to keep the
    // keyboard after "return".
    bool textFieldShouldReturn(CCTextInputField* field) override {
        edits.push_back("return");
        return false;
    }
    std::vector<std::string> edits;
    size_t limit = 100;
};

TEST(CTextEntryControlTest, CommandsReachTheFieldHoldingTheKeyboard) {
    struct Case {
        const char* verb;
        const char* arg;
        CTextEntryControl::Result result;
        std::vector<std::string> edits;
        std::string text;
    };
    // "type" sends one edit per character, so the three-byte UTF-8 character arrives as one edit.
    // "paste" sends the whole text as one edit. Bytes that are not valid UTF-8 are refused before
    // the delegate sees any edit. "delete-backward 3" on "x" deletes the one character, then
    // reports refused.
    const Case cases[] = {
        {"type", "a\xE4\xBD\xA0" "b", CTextEntryControl::kDone, {"a", "\xE4\xBD\xA0", "b"}, "xa\xE4\xBD\xA0" "b"},
        {"paste", "bc", CTextEntryControl::kDone, {"bc"}, "xbc"},
        {"type", "abcd", CTextEntryControl::kRefused, {"a", "b", "c", "d"}, "xabc"},  // the limit of 4 stops the d
        {"paste", "abcd", CTextEntryControl::kRefused, {"abcd"}, "x"},                 // refused whole
        {"paste", "\xFF", CTextEntryControl::kRefused, {}, "x"},
        {"delete-backward", "", CTextEntryControl::kDone, {"-1"}, ""},
        {"delete-backward", "3", CTextEntryControl::kRefused, {"-1"}, ""},
        {"return", "", CTextEntryControl::kDone, {"return"}, "x"},
        {"end-editing", "", CTextEntryControl::kDone, {}, "x"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new field holding "x" with a limit of 4, and takes the keyboard,
        // because Handle acts only on the field holding it.
        CCTextInputField field(CCRect(0, 0, 10, 10));
        LimitedField delegate;
        delegate.limit = 4;
        field.setText("x");
        field.setDelegate(&delegate);
        ASSERT_TRUE(field.becomeFirstResponder());
        std::string message;
        EXPECT_EQ(c.result, CTextEntryControl::Handle(c.verb, c.arg, message)) << c.verb << " " << c.arg;
        EXPECT_EQ(c.edits, delegate.edits) << c.verb << " " << c.arg;
        EXPECT_EQ(c.text, field.getText()) << c.verb << " " << c.arg;
        // The message contains "refused" exactly when the result is kRefused.
        EXPECT_EQ(c.result == CTextEntryControl::kRefused, message.find("refused") != std::string::npos) << message;
        // Only "end-editing" takes the keyboard from the field.
        EXPECT_EQ(std::string(c.verb) != "end-editing", field.isFirstResponder()) << c.verb;
    }
}

TEST(CTextEntryControlTest, WithoutAFieldEachCommandSaysSo) {
    // Precondition: no field holds the keyboard, so every text command answers kNoEditing and a
    // message that names the verb.
    ASSERT_EQ(nullptr, CCTextInputField::firstResponder());
    for (const char* verb : {"type", "paste", "delete-backward", "return", "end-editing"}) {
        std::string message;
        EXPECT_EQ(CTextEntryControl::kNoEditing, CTextEntryControl::Handle(verb, "x", message)) << verb;
        EXPECT_EQ(std::string(verb) + ": no edit box is being edited", message);
    }
    std::string message;
    // A verb that is not a text-entry command gets kNotMine instead of an error.
    EXPECT_EQ(CTextEntryControl::kNotMine, CTextEntryControl::Handle("background", "", message));
    EXPECT_EQ(CTextEntryControl::kDone, CTextEntryControl::Handle("keyboard-height", "300", message));
    EXPECT_EQ(300, CCTextInputField::getKeyboardHeight());
    // A negative keyboard height is stored as 0.
    CTextEntryControl::Handle("keyboard-height", "-5", message);
    EXPECT_EQ(0, CCTextInputField::getKeyboardHeight());
    CTextEntryControl::Handle("keyboard-height", "432", message);
}

}  // namespace
