// CCKeypadDispatcher: the registry of back and menu key receivers, in registration
// order. Key events are dispatched to every registered delegate.
#pragma once

#include "base/CCObject.h"
#include "base/ccCArray.h"

namespace e2d {

class CCArray;
class CCKeypadDelegate;

// The keys a keypad event names.
enum ccKeypadMSGType { kTypeBackClicked = 1, kTypeMenuClicked };

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Appends a handler; the same delegate added twice gets two. Null is ignored.
    void addDelegate(CCKeypadDelegate* pDelegate);
    // Removes the delegate's first handler. Null is ignored.
    void removeDelegate(CCKeypadDelegate* pDelegate);
    // Registration changes requested during a dispatch wait until it ends.
    void forceAddDelegate(CCKeypadDelegate* pDelegate);
    void forceRemoveDelegate(CCKeypadDelegate* pDelegate);
    // Calls the key's operation on every registered delegate; answers whether any was called.
    bool dispatchKeypadMSG(ccKeypadMSGType nMsgType);

    unsigned int getDelegateCount() const;

private:
    CCArray* m_pDelegates;  // handlers, retained
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    ccCArray* m_pHandlersToAdd;     // delegates
    ccCArray* m_pHandlersToRemove;  // delegates
};

}  // namespace e2d
