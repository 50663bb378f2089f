// CCControl: the base of the GUI controls. A colour layer taking single touches at
// its own priority, with a state and control events sent, bit by bit, first to the
// native target-action pairs and then to the control's Lua handler of that bit.
#pragma once

#include <map>

#include "gui/CCInvocation.h"
#include "layers/CCLayer.h"

namespace e2d {

class CCArray;
class CCDictionary;
class CCTouch;

namespace extension {

typedef unsigned int CCControlState;
enum {
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};

class CCControl : public CCLayerRGBA {
public:
    CCControl();
    // Releases the dispatch table with its invocations.
    ~CCControl() override;

    // Autoreleased; null when init fails.
    static CCControl* create();
    // Enabled, normal, not selected nor highlighted, touch priority 1; touches stay off.
    bool init() override;

    virtual CCControlState getState() const { return m_eState; }
    // Normal when enabling, disabled when disabling.
    virtual void setEnabled(bool bEnabled);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setSelected(bool bSelected);
    virtual bool isSelected() { return m_bSelected; }
    virtual void setHighlighted(bool bHighlighted);
    virtual bool isHighlighted() { return m_bHighlighted; }
    // Nothing here; controls with a visual layout redo it.
    virtual void needsLayout() {}

    // For each bit of the mask in increasing order: the bit's invocations in the
    // order added, then the Lua handler of that bit.
    virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
    // One invocation per bit of the mask, appended to that bit's list.
    virtual void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent controlEvents);
    // Null target and action: all of the bits' invocations; otherwise those matching
    // the given target and/or action.
    virtual void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent controlEvents);
    // The touch in the control's node space.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    // Within the bounding box in the parent's space, edges included.
    virtual bool isTouchInside(CCTouch* touch);

    void onEnter() override;
    void onExit() override;
    // A swallowing single-touch delegate at the control's touch priority.
    void registerWithTouchDispatcher() override;
    // Stored and passed to the children with colour and opacity.
    void setOpacityModifyRGB(bool bOpacityModifyRGB) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    // False when any ancestor is invisible.
    bool hasVisibleParents();
    // The Lua handler id of one event value (replaces an earlier one; never released here).
    void addHandleOfControlEvent(int nFunID, CCControlEvent controlEvent);
    void removeHandleOfControlEvent(CCControlEvent controlEvent);
    // The handler id stored under the event value; 0 when none.
    int getHandleOfControlEvent(CCControlEvent controlEvent);

protected:
    // The list of one bit, made empty when missing.
    CCArray* invocationListForEvent(CCControlEvent controlEvent);
    void addInvocationForEvent(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);
    void removeInvocationsForEvent(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    bool m_bOpacityModifyRGB;
    CCControlState m_eState;
    bool m_bEnabled;
    bool m_bSelected;
    bool m_bHighlighted;
    CCDictionary* m_pDispatchTable;  // owned; bit -> CCArray of CCInvocation
    std::map<int, int> m_mapHandleOfControlEvent;
};

}  // namespace extension
}  // namespace e2d
