// The toggle item: a list of sub-items, one shown as its child, the next shown
// on every activation.
#include <cstdarg>

#include "base/CCArray.h"
#include "menus/CCMenuItem.h"
#include "sprites/ccCreate.h"

namespace e2d {

CCMenuItemToggle::CCMenuItemToggle() : m_uSelectedIndex(0), m_pSubItems(nullptr) {}

CCMenuItemToggle::~CCMenuItemToggle() {
    if (m_pSubItems) m_pSubItems->release();
}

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
    if (item) m_pSubItems->addObject(item);
    m_uSelectedIndex = 0xFFFFFFFF;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemToggle::addSubItem(CCMenuItem* item) {
    if (item) m_pSubItems->addObject(item);
}

void CCMenuItemToggle::setSubItems(CCArray* items) {
    if (items) items->retain();
    if (m_pSubItems) m_pSubItems->release();
    m_pSubItems = items;
}

CCMenuItem* CCMenuItemToggle::selectedItem() {
    if (m_pSubItems == nullptr || m_uSelectedIndex >= m_pSubItems->count()) return nullptr;
    return static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(m_uSelectedIndex));
}

void CCMenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index == m_uSelectedIndex || m_pSubItems == nullptr || index >= m_pSubItems->count()) return;
    m_uSelectedIndex = index;
    if (CCNode* pCurrent = getChildByTag(kCurrentItem)) pCurrent->removeFromParentAndCleanup(false);
    CCMenuItem* pItem = static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(index));
    addChild(pItem, 0, kCurrentItem);
    const CCSize& s = pItem->getContentSize();
    setContentSize(s);
    pItem->setPosition(CCPoint(s.width / 2, s.height / 2));
}

void CCMenuItemToggle::activate() {
    if (m_pSubItems == nullptr || m_pSubItems->count() == 0) return;
    if (m_bEnabled) setSelectedIndex((m_uSelectedIndex + 1) % m_pSubItems->count());
    CCMenuItem::activate();
}

void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    if (CCMenuItem* pItem = selectedItem()) pItem->selected();
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    if (CCMenuItem* pItem = selectedItem()) pItem->unselected();
}

void CCMenuItemToggle::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pSubItems, pObj) { static_cast<CCMenuItem*>(pObj)->setEnabled(enabled); }
}

}  // namespace e2d
