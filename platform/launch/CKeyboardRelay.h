// CKeyboardRelay: turns the keyboard's did-show and did-hide notifications into relay
// event 3 for the scripts: (1, keyboard height in pixels) when it shows while the GL
// view has the keyboard, (0, 0) whenever it hides.
#pragma once

#include "input/CCIMEDelegate.h"

class CKeyboardRelay : public e2d::CCIMEDelegate {
public:
    // Starts observing the keyboard notifications (the input-method dispatcher's list).
    CKeyboardRelay() {}

    void keyboardDidShow(e2d::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(e2d::CCIMEKeyboardNotificationInfo& info) override;

    // Design points to the nearest whole pixel through the GL view's vertical scale.
    static int HeightInPixels(float fDesignHeight, float fScaleY);
};
