// CTextEntryControl: the control surface's keyboard for the text field that holds
// it (the edit box being edited): typing key by key, a paste, deletions, the return
// key, the end of the editing, and the keyboard's height.
#pragma once

#include <string>

class CTextEntryControl {
public:
    enum Result {
        kNotMine,    // not a text-entry command
        kDone,       // carried out
        kNoEditing,  // no text field holds the keyboard (said in strMessage)
        kRefused,    // the field refused it (said in strMessage)
    };
    // "type TEXT" (one character at a time, as keys), "paste TEXT" (one edit),
    // "delete-backward [N]", "return", "end-editing", "keyboard-height PIXELS".
    static Result Handle(const std::string& strVerb, const std::string& strArg, std::string& strMessage);
};
