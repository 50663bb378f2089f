// The toggle item: a list of sub-items, one shown as its child, the next shown
// on every activation.
#include <cstdarg>
#include <unordered_set>
#include <vector>

#include "base/CCArray.h"
#include "menus/CCMenuItem.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"

namespace e2d {

namespace {

const char* const kSubItemsKeeper = "a toggle's sub-items (menu items only, none showing the toggle)";

// True when the item, or a sub-item of a toggle it reaches at any depth, passes stop
// (each toggle looked at once: arrays changed by hand may loop).
template <class Stop>
bool reachesThroughSubItems(const CCObject* pItem, Stop stop) {
    std::vector<const CCObject*> pending{pItem};
    std::unordered_set<const CCObject*> seen;
    while (!pending.empty()) {
        const CCObject* pNext = pending.back();
        pending.pop_back();
        if (stop(pNext)) return true;
        const CCMenuItemToggle* pInner = dynamic_cast<const CCMenuItemToggle*>(pNext);
        if (pInner == nullptr || !seen.insert(pInner).second) continue;
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(const_cast<CCMenuItemToggle*>(pInner)->getSubItems(), pObj) { pending.push_back(pObj); }
    }
    return false;
}

// True when the item is the toggle or shows it through sub-items at any depth.
bool showsToggle(const CCObject* pItem, const CCMenuItemToggle* pToggle) {
    return reachesThroughSubItems(pItem, [pToggle](const CCObject* p) { return p == pToggle; });
}

// What a script may put into a toggle's sub-items: a menu item that holds no toggle
// keeping this very array (the array would hold itself).
bool acceptsIntoSubItems(const CCArray* pArray, const CCObject* pObject) {
    if (dynamic_cast<const CCMenuItem*>(pObject) == nullptr) return false;
    return !reachesThroughSubItems(pObject, [pArray](const CCObject* p) {
        const CCMenuItemToggle* pToggle = dynamic_cast<const CCMenuItemToggle*>(p);
        return pToggle != nullptr && const_cast<CCMenuItemToggle*>(pToggle)->getSubItems() == pArray;
    });
}

}  // namespace

CCMenuItemToggle::CCMenuItemToggle() : m_uSelectedIndex(0), m_pSubItems(nullptr) {}

CCMenuItemToggle::~CCMenuItemToggle() { CCArray::releaseForKeeper(m_pSubItems); }

CCMenuItemToggle* CCMenuItemToggle::create(CCMenuItem* item) {
    return ccCreateWith<CCMenuItemToggle>([&](CCMenuItemToggle* p) { return p->initWithItem(item); });
}

CCMenuItemToggle* CCMenuItemToggle::create() { return create(nullptr); }

CCMenuItemToggle* CCMenuItemToggle::createWithTarget(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item,
                                                     ...) {
    CCArray* pItems = CCArray::create();
    va_list args;
    va_start(args, item);
    for (CCMenuItem* p = item; p != nullptr; p = va_arg(args, CCMenuItem*)) pItems->addObject(p);
    va_end(args);
    return createWithTarget(target, selector, pItems);
}

CCMenuItemToggle* CCMenuItemToggle::createWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems) {
    CCMenuItemToggle* pRet = create(nullptr);
    if (pRet == nullptr) return nullptr;
    pRet->setTarget(target, selector);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(menuItems, pObj) {
        if (CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pObj)) pRet->addSubItem(pItem);
    }
    pRet->m_uSelectedIndex = 0xFFFFFFFF;
    pRet->setSelectedIndex(0);
    return pRet;
}

bool CCMenuItemToggle::initWithItem(CCMenuItem* item) {
    CCMenuItem::initWithTarget(nullptr, nullptr);
    setSubItems(CCArray::create());
    addSubItem(item);
    m_uSelectedIndex = 0xFFFFFFFF;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool CCMenuItemToggle::acceptsSubItem(CCObject* item) const {
    if (dynamic_cast<CCMenuItem*>(item) == nullptr) {
        CCLog("CCMenuItemToggle: a sub-item must be a menu item; refused");
        return false;
    }
    if (showsToggle(item, this)) {
        CCLog("CCMenuItemToggle: a toggle cannot show itself among its sub-items; refused");
        return false;
    }
    return true;
}

void CCMenuItemToggle::addSubItem(CCMenuItem* item) {
    if (item == nullptr || !acceptsSubItem(item)) return;
    if (m_pSubItems == nullptr) setSubItems(CCArray::create());
    m_pSubItems->addObject(item);
}

void CCMenuItemToggle::setSubItems(CCArray* items) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(items, pObj) {
        if (!acceptsSubItem(pObj)) return;
    }
    // The script's own array, unless another keeper marked it first: scripts may go on
    // changing it, with menu items only.
    items = CCArray::forKeeper(items, kSubItemsKeeper, &acceptsIntoSubItems);
    if (items) items->retain();
    CCArray::releaseForKeeper(m_pSubItems);
    m_pSubItems = items;
}

CCMenuItem* CCMenuItemToggle::selectedItem() {
    if (m_pSubItems == nullptr || m_uSelectedIndex >= m_pSubItems->count()) return nullptr;
    return dynamic_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(m_uSelectedIndex));
}

void CCMenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index == m_uSelectedIndex || m_pSubItems == nullptr || index >= m_pSubItems->count()) return;
    // The items' exit and enter handlers may take the toggle off its menu or the item out
    // of the sub-items, each the last holder.
    CCObjectHold hold(this);
    m_uSelectedIndex = index;
    if (CCNode* pCurrent = getChildByTag(kCurrentItem)) pCurrent->removeFromParentAndCleanup(false);
    CCMenuItem* pItem = m_pSubItems && index < m_pSubItems->count()
                            ? dynamic_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(index))
                            : nullptr;
    if (pItem == nullptr) return;
    CCObjectHold holdItem(pItem);
    addChild(pItem, 0, kCurrentItem);
    const CCSize& s = pItem->getContentSize();
    setContentSize(s);
    pItem->setPosition(CCPoint(s.width / 2, s.height / 2));
}

void CCMenuItemToggle::activate() {
    if (m_pSubItems == nullptr || m_pSubItems->count() == 0) return;
    CCObjectHold hold(this);
    if (m_bEnabled) setSelectedIndex((m_uSelectedIndex + 1) % m_pSubItems->count());
    CCMenuItem::activate();
}

// The sub-item array can be changed behind the toggle's back (it is handed out):
// a toggle reached again through it while forwarding is not forwarded to twice.
void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    if (m_bForwarding) return;
    m_bForwarding = true;
    if (CCMenuItem* pItem = selectedItem()) pItem->selected();
    m_bForwarding = false;
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    if (m_bForwarding) return;
    m_bForwarding = true;
    if (CCMenuItem* pItem = selectedItem()) pItem->unselected();
    m_bForwarding = false;
}

void CCMenuItemToggle::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    if (m_bForwarding) return;
    m_bForwarding = true;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pSubItems, pObj) {
        if (CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pObj)) pItem->setEnabled(enabled);
    }
    m_bForwarding = false;
}

}  // namespace e2d
