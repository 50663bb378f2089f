// Keyboard notifications to relay event 3.
#include "launch/CKeyboardRelay.h"

#include <cmath>

#include "VxEvtArgs.h"
#include "misc/CRelayEvent.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"
#include "relay/CEnvRelay.h"

using namespace e2d;

int CKeyboardRelay::HeightInPixels(float fDesignHeight, float fScaleY) {
    // The notification came in whole pixels and went through design points: the
    // nearest whole pixel undoes the round trip's float error.
    const float f = fDesignHeight * fScaleY;
    return std::isfinite(f) && f > 0 && f < 1e9f ? static_cast<int>(std::lround(f)) : 0;
}

void CKeyboardRelay::keyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView || !pView->isFirstResponder()) return;
    VxRelayEvtArgs args(RELAY_EVENT_INPUT, 1,
                        HeightInPixels(info.end.size.height, CCEGLView::sharedOpenGLView()->getScaleY()));
    GetEnvRelay()->PostRelayEvent(args);
}

void CKeyboardRelay::keyboardDidHide(CCIMEKeyboardNotificationInfo&) {
    VxRelayEvtArgs args(RELAY_EVENT_INPUT, 0, 0);
    GetEnvRelay()->PostRelayEvent(args);
}
