// CCKeypadDispatcher and CCKeypadHandler: registration and key delivery.
#include "input/CCKeypadDispatcher.h"

#include "base/CCArray.h"
#include "input/CCKeypadDelegate.h"

namespace e2d {

// ===== handler =====

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(nullptr) {}

// Releases only through the CCObject side, matching initWithDelegate, so a delegate that is not a
// CCObject is neither retained nor released.
CCKeypadHandler::~CCKeypadHandler() {
    if (CCObject* pObject = dynamic_cast<CCObject*>(m_pDelegate)) pObject->release();
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* pDelegate) {
    CCKeypadHandler* pHandler = new CCKeypadHandler();
    // The failure branch releases the handler made by new, so an override of initWithDelegate that
    // refuses leaves nothing behind.
    if (!pHandler->initWithDelegate(pDelegate)) {
        pHandler->release();
        return nullptr;
    }
    pHandler->autorelease();
    return pHandler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* pDelegate) {
    // Retaining the new delegate before releasing the old keeps it alive when the same delegate is
    // set again.
    if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) pObject->retain();
    if (CCObject* pOld = dynamic_cast<CCObject*>(m_pDelegate)) pOld->release();
    m_pDelegate = pDelegate;
    return true;
}

// ===== dispatcher =====

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_pDelegates(new CCArray(1)),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(ccCArrayNew(8)),
      m_pHandlersToRemove(ccCArrayNew(8)) {}

CCKeypadDispatcher::~CCKeypadDispatcher() {
    CC_SAFE_RELEASE(m_pDelegates);
    ccCArrayFree(m_pHandlersToAdd);
    ccCArrayFree(m_pHandlersToRemove);
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) return;
    // While a dispatch runs the handler array is being walked, so the request is queued for the
    // end of the outermost dispatch.
    if (!m_bLocked) {
        forceAddDelegate(pDelegate);
    } else {
        ccCArrayAppendValue(m_pHandlersToAdd, pDelegate);
        m_bToAdd = true;
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
    } else {
        ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
        m_bToRemove = true;
    }
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* pDelegate) {
    // The handler is autoreleased; the array's reference is the one that keeps it.
    if (CCKeypadHandler* pHandler = CCKeypadHandler::handlerWithDelegate(pDelegate)) m_pDelegates->addObject(pHandler);
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* pDelegate) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj) {
        CCKeypadHandler* pHandler = static_cast<CCKeypadHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            // Returns right after removing: only the first handler goes, and the walk must not
            // continue over the array it has just changed.
            m_pDelegates->removeObject(pHandler);
            return;
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType nMsgType) {
    // Saved so that a dispatch started from inside a key callback neither unlocks the outer one
    // nor applies the queues early.
    const bool bWasLocked = m_bLocked;
    m_bLocked = true;
    bool bAny = false;
    // Keeps the handlers alive whatever the delegates remove.
    retain();
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pDelegates, pObj) {
        CCKeypadDelegate* pDelegate = static_cast<CCKeypadHandler*>(pObj)->getDelegate();
        // Set as soon as one handler exists, whatever the message type.
        bAny = true;
        if (nMsgType == kTypeBackClicked) {
            pDelegate->keyBackClicked();
        } else if (nMsgType == kTypeMenuClicked) {
            pDelegate->keyMenuClicked();
        }
    }
    m_bLocked = bWasLocked;
    if (!bWasLocked) {
        // Removals are applied before additions, so a delegate queued for both loses its first
        // existing handler and gets a new one at the end.
        if (m_bToRemove) {
            m_bToRemove = false;
            for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
                forceRemoveDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToRemove->arr[i]));
            ccCArrayRemoveAllValues(m_pHandlersToRemove);
        }
        if (m_bToAdd) {
            m_bToAdd = false;
            for (unsigned int i = 0; i < m_pHandlersToAdd->num; ++i)
                forceAddDelegate(static_cast<CCKeypadDelegate*>(m_pHandlersToAdd->arr[i]));
            ccCArrayRemoveAllValues(m_pHandlersToAdd);
        }
    }
    // This may be the last reference; only the local bAny is read afterwards.
    release();
    return bAny;
}

unsigned int CCKeypadDispatcher::getDelegateCount() const { return m_pDelegates->count(); }

}  // namespace e2d
