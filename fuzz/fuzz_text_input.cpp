// Fuzzes the text field's edit path: a text, a range in UTF-16 units, replacement
// bytes and a length limit (the edit box's rule), then the text the box shows while
// not edited. Bytes that are not UTF-8, ranges past the end or splitting a surrogate
// pair must be refused; the text must stay UTF-8 whose length matches its units.
//
// Input: [text length: 1 byte][text][location: 2 bytes LE][length: 2 bytes LE]
//        [limit: 1 signed byte][flags: 1 byte][replacement: the rest]
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/CCEditBoxFieldController.h"
#include "gui/CCEditBoxImplLinux.h"
#include "platform/CCTextInputField.h"

namespace {

// The edit box's limit on the field's length.
class LimitDelegate : public e2d::CCTextInputFieldDelegate {
public:
    explicit LimitDelegate(int limit) : m_nLimit(limit) {}
    bool textFieldShouldChangeCharacters(e2d::CCTextInputField* field, const e2d::CCTextRange& range,
                                         const std::string&, size_t units) override {
        return e2d::extension::CCEditBoxFieldController::fitsLimit(m_nLimit, field->getLength(), range.length,
                                                                   units);
    }

private:
    int m_nLimit;
};

size_t UTF16Units(const std::string& text) {
    size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

void Check(const e2d::CCTextInputField& field) {
    if (UTF16Units(field.getText()) != field.getLength()) abort();
    e2d::CCTextInputField copy(e2d::CCRect(0, 0, 1, 1));
    if (!copy.setText(field.getText().c_str()) || copy.getText() != field.getText()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t textBytes = data[0];
    if (size < 1 + textBytes + 6) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), textBytes);
    const uint8_t* p = data + 1 + textBytes;
    const size_t location = p[0] | (p[1] << 8);
    const size_t length = p[2] | (p[3] << 8);
    const int limit = static_cast<int8_t>(p[4]);
    const uint8_t flags = p[5];
    const char* replacement = reinterpret_cast<const char*>(p + 6);
    const size_t replacementBytes = size - (1 + textBytes + 6);

    LimitDelegate delegate(limit);
    e2d::CCTextInputField field(e2d::CCRect(0, 0, 100, 20));
    field.setText(text.c_str());
    field.setDelegate(&delegate);
    const size_t before = field.getLength();
    const bool accepted = field.replaceCharacters(e2d::CCTextRange{location, length}, replacement, replacementBytes);
    if (accepted && (location > before || length > before - location)) abort();
    if (!accepted && field.getLength() != before) abort();
    Check(field);
    if (flags & 1) field.deleteBackward();
    if (flags & 2) field.insertText(std::string(replacement, replacementBytes).c_str());
    Check(field);

    const std::string shown = e2d::extension::CCEditBoxImplLinux::inactiveString(field.getText(), field.getText(),
                                                                               (flags & 4) != 0);
    if ((flags & 4) && shown.size() != 3 * field.getText().size()) abort();
    if (!(flags & 4) && shown != field.getText()) abort();
    return 0;
}
