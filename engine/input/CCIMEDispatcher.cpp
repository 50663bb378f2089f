// CCIMEDispatcher and CCIMEDelegate: registration, the attach and detach rules, and
// the delivery of text and keyboard notifications.
#include "input/CCIMEDispatcher.h"

#include <algorithm>
#include <vector>

namespace e2d {

// ===== delegate =====

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

// Runs after the derived part is already destroyed; removeDelegate makes no callback, it only
// drops the pointer and clears the holder when this held the keyboard.
CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

// ===== dispatcher =====

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    // Never freed: delegates in static storage may leave it during exit.
    static CCIMEDispatcher* s_pInstance = new CCIMEDispatcher();
    return s_pInstance;
}

// A linear search of the list; notifyAll also uses it to skip delegates destroyed during an
// earlier notification.
bool CCIMEDispatcher::isRegistered(CCIMEDelegate* pDelegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), pDelegate) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate) {
    if (!pDelegate || isRegistered(pDelegate)) return;
    // Front insertion gives the keyboard notifications their newest-first order.
    m_delegates.push_front(pDelegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* pDelegate) {
    if (!pDelegate || !isRegistered(pDelegate)) return;
    // Cleared directly, with no didDetachWithIME, so the dispatcher keeps no pointer to a delegate
    // that has left.
    if (m_pDelegateWithIME == pDelegate) m_pDelegateWithIME = nullptr;
    m_delegates.remove(pDelegate);
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* pDelegate) {
    if (!pDelegate || !isRegistered(pDelegate)) return false;
    if (m_pDelegateWithIME) {
        // Both sides must agree; a refusal by either leaves the current holder in place and calls
        // nothing.
        if (!m_pDelegateWithIME->canDetachWithIME() || !pDelegate->canAttachWithIME()) return false;
        CCIMEDelegate* pOldDelegate = m_pDelegateWithIME;
        // The holder is cleared before didDetachWithIME runs, so during that callback the
        // dispatcher names no holder.
        m_pDelegateWithIME = nullptr;
        pOldDelegate->didDetachWithIME();
    } else if (!pDelegate->canAttachWithIME()) {
        return false;
    }
    m_pDelegateWithIME = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* pDelegate) {
    // Only the current holder can let go, and only when its own canDetachWithIME agrees.
    if (!pDelegate || m_pDelegateWithIME != pDelegate || !pDelegate->canDetachWithIME()) return false;
    m_pDelegateWithIME = nullptr;
    pDelegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* pText, int nLen) {
    // A zero or negative length is dropped, so insertText is reached from here only with at least
    // one byte.
    if (!pText || nLen <= 0 || !m_pDelegateWithIME) return;
    m_pDelegateWithIME->insertText(pText, nLen);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_pDelegateWithIME) m_pDelegateWithIME->deleteBackward();
}

const char* CCIMEDispatcher::getContentText() {
    const char* pText = m_pDelegateWithIME ? m_pDelegateWithIME->getContentText() : nullptr;
    // A holder that answers null also yields "", so callers here always get a string.
    return pText ? pText : "";
}

void CCIMEDispatcher::notifyAll(void (CCIMEDelegate::*pfn)(CCIMEKeyboardNotificationInfo&),
                                CCIMEKeyboardNotificationInfo& info) {
    // A snapshot: a delegate may be destroyed, or made, by another's notification.
    const std::vector<CCIMEDelegate*> snapshot(m_delegates.begin(), m_delegates.end());
    // Delegates created during the loop are not in the snapshot and miss this notification;
    // destroyed ones fail isRegistered and are skipped.
    for (CCIMEDelegate* pDelegate : snapshot)
        if (pDelegate && isRegistered(pDelegate)) (pDelegate->*pfn)(info);
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    notifyAll(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    notifyAll(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    notifyAll(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
    notifyAll(&CCIMEDelegate::keyboardDidHide, info);
}

}  // namespace e2d
