// The menu: its items as children, the hit test and the touch state machine.
#include "menus/CCMenu.h"

#include <cstdarg>

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"

namespace e2d {

// Disabled until initWithArray runs.
CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(nullptr) {}

CCMenu::~CCMenu() { CC_SAFE_RELEASE(m_pSelectedItem); }

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

// Arguments are read until a null pointer, so the list must end with nullptr; the items go into an
// autoreleased array.
CCMenu* CCMenu::create(CCMenuItem* item, ...) {
    CCArray* pItems = CCArray::create();
    va_list args;
    va_start(args, item);
    for (CCMenuItem* p = item; p != nullptr; p = va_arg(args, CCMenuItem*)) pItems->addObject(p);
    va_end(args);
    return createWithArray(pItems);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems) {
    return ccCreateWith<CCMenu>([&](CCMenu* p) { return p->initWithArray(pArrayOfItems); });
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* pArrayOfItems) {
    if (!CCLayer::init()) return false;
    // Priority and mode are set before touch is enabled, so any registration made by
    // setTouchEnabled already uses one-by-one delivery at the menu priority.
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(s);
    setPosition(CCPoint(s.width / 2, s.height / 2));
    // z counts every array entry, including skipped objects that are not items, so [item, label,
    // item] gives z orders 0 and 2.
    int z = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArrayOfItems, pObj) {
        if (CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pObj)) addChild(pItem, z, pItem->getTag());
        ++z;
    }
    setSelectedItem(nullptr);
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// ===== children =====

void CCMenu::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0); }

void CCMenu::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

// A null child also fails the cast and is refused.
void CCMenu::addChild(CCNode* child, int zOrder, int tag) {
    // Only items take part in the hit test; anything else is refused.
    if (dynamic_cast<CCMenuItem*>(child) == nullptr) {
        CCLog("CCMenu::addChild: a menu only holds menu items");
        return;
    }
    CCLayerRGBA::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    // The retained selection is dropped first, so the menu neither keeps a removed item alive nor
    // goes on tracking it.
    if (child != nullptr && child == m_pSelectedItem) setSelectedItem(nullptr);
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::setSelectedItem(CCMenuItem* pItem) {
    // For the same item there is nothing to do; otherwise the new item is retained before the old
    // one is released.
    if (pItem == m_pSelectedItem) return;
    CC_SAFE_RETAIN(pItem);
    CC_SAFE_RELEASE(m_pSelectedItem);
    m_pSelectedItem = pItem;
}

CCMenuItem* CCMenu::trackedItem() {
    // An item removed or reparented by some path other than this menu's removeChild no longer has
    // this menu as parent and is let go of.
    if (m_pSelectedItem && m_pSelectedItem->getParent() != this) setSelectedItem(nullptr);
    return m_pSelectedItem;
}

void CCMenu::onExit() {
    // Unselects an item still highlighted under a finger and resets to waiting, so a touch can
    // begin again when the menu re-enters.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (CCMenuItem* pItem = trackedItem()) pItem->unselected();
        setSelectedItem(nullptr);
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

// ===== touches =====

void CCMenu::registerWithTouchDispatcher() {
    // The true argument makes the menu swallow: a touch it claims is not handed to delegates
    // behind it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCMenu::setHandlerPriority(int newPriority) {
    CCDirector::sharedDirector()->getTouchDispatcher()->setPriority(newPriority, this);
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    const CCPoint location = touch->getLocation();
    CCObject* pObj = nullptr;
    // Children are checked in array order and the first hit wins.
    CCARRAY_FOREACH(m_pChildren, pObj) {
        CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pObj);
        if (pItem == nullptr || !pItem->isVisible() || !pItem->isEnabled()) continue;
        const CCPoint local = pItem->convertToNodeSpace(location);
        CCRect r = pItem->rect();
        // The touch is in the item's node space, where the item spans (0,0) to its size: for an 80
        // by 40 item, local (10,35) is inside and (90,10) is not.
        r.origin = CCPointZero;
        if (r.containsPoint(local)) return pItem;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // Only one touch is tracked, so a second finger is refused while one is down; a hidden menu or
    // hidden ancestor also refuses.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    for (CCNode* c = m_pParent; c != nullptr; c = c->getParent()) {
        if (!c->isVisible()) return false;
    }
    setSelectedItem(itemForTouch(touch));
    // Returning true claims the touch only when it lands on an item.
    if (m_pSelectedItem == nullptr) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    // The item's reaction may take the menu out of the scene: it lives until the end.
    retain();
    if (CCMenuItem* pItem = trackedItem()) {
        // The item is kept alive as well, since activate may remove it from the menu and drop its
        // last reference.
        pItem->retain();
        pItem->unselected();
        pItem->activate();
        pItem->release();
    }
    m_eState = kCCMenuStateWaiting;
    release();
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    if (CCMenuItem* pItem = trackedItem()) pItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CCMenuItem* pCurrent = itemForTouch(touch);
    // Leaving every item makes pCurrent null, which clears the selection so that ccTouchEnded
    // activates nothing.
    if (pCurrent == trackedItem()) return;
    // trackedItem above may already have cleared m_pSelectedItem if the item left the menu.
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    setSelectedItem(pCurrent);
    if (pCurrent) pCurrent->selected();
}

}  // namespace e2d
