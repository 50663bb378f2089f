// CCIMEDelegate: the base of every receiver of typed text. Its life registers it
// with the input-method dispatcher; attaching makes it the receiver of the keyboard.
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

// The keyboard's frame before and after its animation (design coordinates, y up)
// and the animation's length in seconds.
struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration;
};

class CCIMEDelegate {
public:
    // Leaves the dispatcher; when it held the keyboard, nobody does afterwards.
    virtual ~CCIMEDelegate();

    // Asks the dispatcher to make this the keyboard's receiver.
    virtual bool attachWithIME();
    // Asks the dispatcher to let this go as the keyboard's receiver.
    virtual bool detachWithIME();

    // Permission queries answer false here; the notifications do nothing.
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // Typed text of length bytes (not zero-terminated).
    virtual void insertText(const char* text, int len) {}
    virtual void deleteBackward() {}
    // The text held; null here.
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) {}

protected:
    // Joins the dispatcher's list.
    CCIMEDelegate();
};

}  // namespace e2d
