// The control surface's keyboard, through the same entry points as the window's keys.
#include "host/CTextEntryControl.h"

#include <stdlib.h>

#include <algorithm>

#include "platform/CCTextInputField.h"

using namespace e2d;

namespace {

// Bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t CharacterBytes(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Types the text key by key; false at the first key the field refuses.
bool TypeKeys(CCTextInputField& field, const std::string& strText) {
    for (size_t i = 0; i < strText.size();) {
        const size_t n = std::min(CharacterBytes(static_cast<unsigned char>(strText[i])), strText.size() - i);
        if (!field.insertText(strText.substr(i, n).c_str())) return false;
        // The field may have given the keyboard up meanwhile (its handler ended it).
        if (CCTextInputField::firstResponder() != &field) return true;
        i += n;
    }
    return true;
}

}  // namespace

CTextEntryControl::Result CTextEntryControl::Handle(const std::string& strVerb, const std::string& strArg,
                                                    std::string& strMessage) {
    if (strVerb == "keyboard-height") {
        CCTextInputField::setKeyboardHeight(atoi(strArg.c_str()));
        return kDone;
    }
    if (strVerb != "type" && strVerb != "paste" && strVerb != "delete-backward" && strVerb != "return" &&
        strVerb != "end-editing") {
        return kNotMine;
    }
    CCTextInputField* pField = CCTextInputField::firstResponder();
    if (!pField) {
        strMessage = strVerb + ": no edit box is being edited";
        return kNoEditing;
    }
    bool bDone = true;
    if (strVerb == "type") {
        bDone = TypeKeys(*pField, strArg);
    } else if (strVerb == "paste") {
        bDone = pField->replaceCharacters(CCTextRange{pField->getLength(), 0}, strArg.data(), strArg.size());
    } else if (strVerb == "delete-backward") {
        const int nTimes = strArg.empty() ? 1 : atoi(strArg.c_str());
        for (int i = 0; i < nTimes && bDone && CCTextInputField::firstResponder() == pField; ++i) {
            bDone = pField->deleteBackward();
        }
    } else if (strVerb == "return") {
        pField->pressReturn();
    } else {
        bDone = pField->resignFirstResponder();
    }
    if (!bDone) strMessage = strVerb + ": refused by the text field (its limit, bad UTF-8, or nothing to delete)";
    return bDone ? kDone : kRefused;
}
