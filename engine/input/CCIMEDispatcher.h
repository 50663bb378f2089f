// CCIMEDispatcher: the one connection of the on-screen keyboard to the text-input
// objects: keeps every living delegate, knows which holds the keyboard, passes it
// typed text and deletions, and tells every delegate when the keyboard moves.
#pragma once

#include <list>

#include "input/CCIMEDelegate.h"

namespace e2d {

class CCIMEDispatcher {
public:
    // The one instance, created on first use, destroyed at process exit.
    static CCIMEDispatcher* sharedDispatcher();

    // Typed text for the holder; ignored when null, empty or nobody holds the keyboard.
    void dispatchInsertText(const char* pText, int nLen);
    void dispatchDeleteBackward();
    // The holder's text, or "" when nobody holds the keyboard.
    const char* getContentText();

    // Every delegate, most recently registered first.
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    // The delegate that holds the keyboard, or null.
    CCIMEDelegate* getDelegateWithIME() const { return m_pDelegateWithIME; }
    bool isRegistered(CCIMEDelegate* pDelegate) const;

protected:
    friend class CCIMEDelegate;

    // Null and already registered delegates are ignored.
    void addDelegate(CCIMEDelegate* pDelegate);
    // Clears the holder (without callbacks) when it is the one removed.
    void removeDelegate(CCIMEDelegate* pDelegate);
    bool attachDelegateWithIME(CCIMEDelegate* pDelegate);
    bool detachDelegateWithIME(CCIMEDelegate* pDelegate);

private:
    CCIMEDispatcher() = default;
    ~CCIMEDispatcher() = default;
    // The keyboard call to every delegate still registered when its turn comes.
    void notifyAll(void (CCIMEDelegate::*pfn)(CCIMEKeyboardNotificationInfo&), CCIMEKeyboardNotificationInfo& info);

    std::list<CCIMEDelegate*> m_delegates;  // not owned
    CCIMEDelegate* m_pDelegateWithIME = nullptr;
};

}  // namespace e2d
