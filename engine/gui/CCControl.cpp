// CCControl: states, touch handling at the control's priority and control events
// sent to the target-action pairs and then to the Lua handlers.
#include "gui/CCControl.h"

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "script/CCScriptSupport.h"

namespace e2d {
namespace extension {

// m_bEnabled stays false and the dispatch table null until init runs.
CCControl::CCControl()
    : m_bOpacityModifyRGB(false),
      m_eState(CCControlStateNormal),
      m_bEnabled(false),
      m_bSelected(false),
      m_bHighlighted(false),
      m_pDispatchTable(nullptr) {}

CCControl::~CCControl() {
    CC_SAFE_RELEASE(m_pDispatchTable);
    m_mapHandleOfControlEvent.clear();
}

// On init failure the object is deleted directly, since it was never autoreleased.
CCControl* CCControl::create() {
    CCControl* control = new CCControl();
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

// The setters run before the table exists, which is fine because they only call needsLayout, and
// that does nothing here. Any earlier dispatch table is released first, so a second init drops
// every registered invocation and Lua handler id.
bool CCControl::init() {
    if (!CCLayerRGBA::init()) return false;
    m_eState = CCControlStateNormal;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    CC_SAFE_RELEASE(m_pDispatchTable);
    m_pDispatchTable = new CCDictionary();
    m_mapHandleOfControlEvent.clear();
    return true;
}

// Enabling sets the state back to normal even when the control was highlighted.
void CCControl::setEnabled(bool bEnabled) {
    m_bEnabled = bEnabled;
    m_eState = bEnabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

void CCControl::setSelected(bool bSelected) {
    m_bSelected = bSelected;
    needsLayout();
}

void CCControl::setHighlighted(bool bHighlighted) {
    m_bHighlighted = bHighlighted;
    needsLayout();
}

// Bits are taken from lowest to highest, so a mask of 5 runs the targets and handler of event 1,
// then those of event 4. The retain is balanced by the release after the loop. A Lua handler gets
// three arguments in order: an empty string, the control and the bit value. Handler ids 0 and -1
// are skipped.
void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents) {
    // The control may lose its last other owner in a handler.
    retain();
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        const CCControlEvent bit = 1u << i;
        if (!(controlEvents & bit)) continue;
        CCArray* list = invocationListForEvent(bit);
        // A handler may change the list while it runs: walk a copy.
        CCArray* snapshot = CCArray::createWithCapacity(list->count());
        snapshot->addObjectsFromArray(list);
        for (unsigned int k = 0; k < snapshot->count(); ++k) {
            static_cast<CCInvocation*>(snapshot->objectAtIndex(k))->invoke(this);
        }
        if (getScriptType() == kScriptTypeNone) continue;
        int handler = getHandleOfControlEvent(bit);
        if (handler == 0 || handler == -1) continue;
        CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
        if (!engine) continue;
        CCArray* args = CCArray::createWithCapacity(3);
        args->addObject(CCString::create(""));
        args->addObject(this);
        args->addObject(CCInteger::create(static_cast<int>(bit)));
        engine->executeEventWithArgs(handler, args);
    }
    release();
}

// Duplicates are not checked, so adding the same target and action twice makes it run twice per
// event. A mask of 0 adds nothing.
void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (controlEvents & (1u << i)) addInvocationForEvent(target, action, 1u << i);
    }
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (controlEvents & (1u << i)) removeInvocationsForEvent(target, action, 1u << i);
    }
}

void CCControl::addInvocationForEvent(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent) {
    invocationListForEvent(controlEvent)->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeInvocationsForEvent(CCObject* target, SEL_CCControlHandler action,
                                          CCControlEvent controlEvent) {
    CCArray* list = invocationListForEvent(controlEvent);
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Walks from the end so that removing an element never shifts an index still to be visited.
    for (unsigned int k = list->count(); k > 0; --k) {
        CCInvocation* invocation = static_cast<CCInvocation*>(list->objectAtIndex(k - 1));
        bool matches = (!target || invocation->getTarget() == target) && (!action || invocation->getAction() == action);
        if (matches) list->removeObjectAtIndex(k - 1);
    }
}

// Keyed by the single bit's value, for example 4 for the third event. A new list is stored in the
// table, which keeps it alive.
CCArray* CCControl::invocationListForEvent(CCControlEvent controlEvent) {
    if (!m_pDispatchTable) m_pDispatchTable = new CCDictionary();
    const int key = static_cast<int>(controlEvent);
    CCArray* list = static_cast<CCArray*>(m_pDispatchTable->objectForKey(key));
    if (!list) {
        list = CCArray::createWithCapacity(1);
        m_pDispatchTable->setObject(list, key);
    }
    return list;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch) {
    if (!touch) return CCPointZero;
    return convertToNodeSpace(touch->getLocation());
}

// boundingBox is in the parent's space, so the touch is converted into that space rather than into
// the control's own.
bool CCControl::isTouchInside(CCTouch* touch) {
    if (!touch) return false;
    CCPoint location = touch->getLocation();
    // Without a parent the world is the parent's space.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

void CCControl::onEnter() { CCLayerRGBA::onEnter(); }

void CCControl::onExit() { CCLayerRGBA::onExit(); }

// Swallowing means a touch this control claims in ccTouchBegan goes to no later delegate.
void CCControl::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// Children that do not implement CCRGBAProtocol are skipped.
void CCControl::setOpacityModifyRGB(bool bOpacityModifyRGB) {
    m_bOpacityModifyRGB = bOpacityModifyRGB;
    CCArray* children = getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i));
        if (rgba) rgba->setOpacityModifyRGB(bOpacityModifyRGB);
    }
}

// Checks ancestors only. The control's own visibility is not considered, and a control with no
// parent counts as visible.
bool CCControl::hasVisibleParents() {
    for (CCNode* parent = getParent(); parent; parent = parent->getParent()) {
        if (!parent->isVisible()) return false;
    }
    return true;
}

// The key is the whole event value, while sendActionsForControlEvents looks up one bit at a time.
// A handler stored under a multi-bit mask is therefore never called.
void CCControl::addHandleOfControlEvent(int nFunID, CCControlEvent controlEvent) {
    m_mapHandleOfControlEvent[static_cast<int>(controlEvent)] = nFunID;
}

void CCControl::removeHandleOfControlEvent(CCControlEvent controlEvent) {
    m_mapHandleOfControlEvent.erase(static_cast<int>(controlEvent));
}

// A stored id of 0 reads the same as no handler.
int CCControl::getHandleOfControlEvent(CCControlEvent controlEvent) {
    auto it = m_mapHandleOfControlEvent.find(static_cast<int>(controlEvent));
    return it == m_mapHandleOfControlEvent.end() ? 0 : it->second;
}

}  // namespace extension
}  // namespace e2d
