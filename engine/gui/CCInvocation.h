// CCInvocation: one target-action pair of a control, for one control event.
#pragma once

#include "base/CCObject.h"

namespace e2d {
namespace extension {

// The control events: bit flags, a value may hold several.
typedef unsigned int CCControlEvent;
enum {
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
// How many event bits exist (bits 0 to 8).
const int kControlEventTotalNumber = 9;

typedef void (CCObject::*SEL_CCControlHandler)(CCObject*, CCControlEvent);
#define cccontrol_selector(_SELECTOR) (::e2d::extension::SEL_CCControlHandler)(&_SELECTOR)

class CCInvocation : public CCObject {
public:
    // Autoreleased.
    static CCInvocation* create(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);
    CCInvocation(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    // Calls the action on the target with the sender and the event; nothing without a target.
    void invoke(CCObject* sender);

    SEL_CCControlHandler getAction() const { return m_action; }
    CCObject* getTarget() const { return m_target; }
    CCControlEvent getControlEvent() const { return m_controlEvent; }

private:
    SEL_CCControlHandler m_action;
    CCObject* m_target;  // not retained: the target owns the control, usually
    CCControlEvent m_controlEvent;
};

}  // namespace extension
}  // namespace e2d
