// CCTouchDispatcher: handler registration, the dispatch of one phase, and the
// changes deferred while a dispatch runs.
#include "input/CCTouchDispatcher.h"

#include <algorithm>

#include "base/CCArray.h"
#include "base/CCSet.h"
#include "input/CCTouch.h"
#include "input/CCTouchHandler.h"
#include "platform/CCCommon.h"

namespace e2d {

// The handler arrays stay null until init creates them, so init must run before any registration
// or dispatch.
CCTouchDispatcher::CCTouchDispatcher()
    : m_pTargetedHandlers(nullptr),
      m_pStandardHandlers(nullptr),
      m_bLocked(false),
      m_bToAdd(false),
      m_bToRemove(false),
      m_pHandlersToAdd(nullptr),
      m_pHandlersToRemove(nullptr),
      m_bToQuit(false),
      m_bDispatchEvents(true),
      m_sHandlerHelperData{{0}, {1}, {2}, {3}} {}

// The null-checked releases let a dispatcher whose init never ran be destroyed.
CCTouchDispatcher::~CCTouchDispatcher() {
    CC_SAFE_RELEASE(m_pTargetedHandlers);
    CC_SAFE_RELEASE(m_pStandardHandlers);
    CC_SAFE_RELEASE(m_pHandlersToAdd);
    if (m_pHandlersToRemove) ccCArrayFree(m_pHandlersToRemove);
}

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    m_pTargetedHandlers = new CCArray(8);
    m_pStandardHandlers = new CCArray(4);
    m_pHandlersToAdd = new CCArray(8);
    m_pHandlersToRemove = ccCArrayNew(8);
    m_bToRemove = m_bToAdd = m_bToQuit = m_bLocked = false;
    // Each phase code equals its index, so the switch on m_type during a dispatch picks the phase
    // that uIndex names.
    for (int i = 0; i < ccTouchMax; ++i) m_sHandlerHelperData[i].m_type = i;
    return true;
}

// ===== registration =====

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray) {
    // u counts handlers with a strictly lower priority; the array is kept in ascending order, so
    // with priorities -1, 0, 0, 5 a new handler of priority 0 gets u = 1 and goes before both
    // existing zeros.
    unsigned int u = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj) {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
        // Duplicates are checked per array, so one delegate can hold both a standard and a
        // targeted handler.
        if (h->getDelegate() == pHandler->getDelegate()) {
            CCLog("CCTouchDispatcher: delegate is already registered; second registration ignored");
            return;
        }
        if (h->getPriority() < pHandler->getPriority()) ++u;
    }
    pArray->insertObject(pHandler, u);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* pHandler, CCArray* pArray) {
    if (!m_bLocked) {
        forceAddHandler(pHandler, pArray);
        return;
    }
    // Removed and added again in one dispatch: the first registration stays.
    void* pDelegate = pHandler->getDelegate();
    // Cancelling the queued removal keeps the handler already registered; the new handler is
    // dropped, so its priority and, for a targeted one, its swallowing are not applied.
    if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
        return;
    }
    // The queue retains the handler until applyDeferredChanges inserts it.
    m_pHandlersToAdd->addObject(pHandler);
    m_bToAdd = true;
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    if (!pDelegate) return;
    addHandler(CCStandardTouchHandler::handlerWithDelegate(pDelegate, nPriority), m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches) {
    if (!pDelegate) return;
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(pDelegate, nPriority, bSwallowsTouches),
               m_pTargetedHandlers);
}

namespace {

// The first handler of the delegate in the array, or null.
CCTouchHandler* handlerOf(CCArray* pArray, CCTouchDelegate* pDelegate) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj) {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
        if (h->getDelegate() == pDelegate) return h;
    }
    return nullptr;
}

}  // namespace

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate) {
    // Both arrays are searched, since a delegate may be registered in each.
    if (CCTouchHandler* h = handlerOf(m_pStandardHandlers, pDelegate)) m_pStandardHandlers->removeObject(h);
    if (CCTouchHandler* h = handlerOf(m_pTargetedHandlers, pDelegate)) m_pTargetedHandlers->removeObject(h);
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate) {
    if (!pDelegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // Added and removed in one dispatch: nothing is left.
    if (CCTouchHandler* h = handlerOf(m_pHandlersToAdd, pDelegate)) {
        // A handler still waiting in the queue is taken out, so the delegate never reaches the
        // live arrays and nothing needs queuing.
        m_pHandlersToAdd->removeObject(h);
        return;
    }
    // Delegates are queued as raw pointers; applyDeferredChanges removes whatever handlers they
    // hold when the dispatch ends.
    ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_bLocked) {
        // The clear is applied after the queued additions, so handlers added during the same
        // dispatch are cleared too.
        m_bToQuit = true;
    } else {
        forceRemoveAllDelegates();
    }
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate) {
    if (CCTouchHandler* h = handlerOf(m_pTargetedHandlers, pDelegate)) return h;
    return handlerOf(m_pStandardHandlers, pDelegate);
}

void CCTouchDispatcher::rearrangeHandlers(CCArray* pArray) {
    CCObject** first = pArray->data->arr;
    // Stable, so handlers of equal priority keep their registration order; the sort works on the
    // array's storage in place.
    std::stable_sort(first, first + pArray->data->num, [](CCObject* a, CCObject* b) {
        return static_cast<CCTouchHandler*>(a)->getPriority() < static_cast<CCTouchHandler*>(b)->getPriority();
    });
}

void CCTouchDispatcher::setPriority(int nPriority, CCTouchDelegate* pDelegate) {
    CCTouchHandler* h = findHandler(pDelegate);
    // An unchanged priority returns early and skips both re-sorts.
    if (!h || h->getPriority() == nPriority) return;
    h->setPriority(nPriority);
    // Both arrays are re-sorted because findHandler does not tell which one holds the changed
    // handler.
    rearrangeHandlers(m_pTargetedHandlers);
    rearrangeHandlers(m_pStandardHandlers);
}

// ===== dispatch =====

void CCTouchDispatcher::dispatchTargeted(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex,
                                         CCSet* pMutableTouches) {
    // The walk is over the original set; swallowed touches are removed only from the copy, which
    // this loop never iterates.
    for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it) {
        CCTouch* pTouch = static_cast<CCTouch*>(*it);
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pTargetedHandlers, pObj) {
            CCTargetedTouchHandler* h = static_cast<CCTargetedTouchHandler*>(pObj);
            CCTouchDelegate* d = h->getDelegate();
            bool bClaimed = false;
            // At began the handlers are asked in array order, lowest priority value first, until
            // one claims and swallows; a claim that does not swallow lets later handlers ask too.
            if (uIndex == CCTOUCHBEGAN) {
                bClaimed = d->ccTouchBegan(pTouch, pEvent);
                if (bClaimed) h->getClaimedTouches()->addObject(pTouch);
            } else if (h->getClaimedTouches()->containsObject(pTouch)) {
                bClaimed = true;
                switch (m_sHandlerHelperData[uIndex].m_type) {
                    case CCTOUCHMOVED: d->ccTouchMoved(pTouch, pEvent); break;
                    case CCTOUCHENDED:
                        d->ccTouchEnded(pTouch, pEvent);
                        // Ended and cancelled drop the claim, so the handler's set holds only
                        // touches still in progress.
                        h->getClaimedTouches()->removeObject(pTouch);
                        break;
                    case CCTOUCHCANCELLED:
                        d->ccTouchCancelled(pTouch, pEvent);
                        h->getClaimedTouches()->removeObject(pTouch);
                        break;
                }
            }
            if (bClaimed && h->isSwallowsTouches()) {
                // Swallowing also hides the touch from the standard handlers; pMutableTouches is
                // null when there are none to hide it from.
                if (pMutableTouches) pMutableTouches->removeObject(pTouch);
                break;
            }
        }
    }
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
    // An index at or above ccTouchMax has no entry in m_sHandlerHelperData and is dropped, as is a
    // null set.
    if (!pTouches || uIndex >= ccTouchMax) return;
    // The director may let go of the dispatcher from inside a callback.
    retain();
    // A callback may dispatch again; only the outermost dispatch applies the changes.
    const bool bWasLocked = m_bLocked;
    m_bLocked = true;
    const unsigned int uTargetedCount = m_pTargetedHandlers->count();
    const unsigned int uStandardCount = m_pStandardHandlers->count();
    // A copy is needed only when targeted handlers may take touches that standard handlers would
    // otherwise see; with one kind alone the original set is passed as it is.
    const bool bNeedsMutableSet = uTargetedCount && uStandardCount;
    // The copy is owned here and released once the standard handlers are done.
    CCSet* pMutableTouches = bNeedsMutableSet ? pTouches->mutableCopy() : pTouches;

    if (uTargetedCount > 0) dispatchTargeted(pTouches, pEvent, uIndex, bNeedsMutableSet ? pMutableTouches : nullptr);

    // When targeted handlers swallowed every touch the copy is empty and no standard handler is
    // called; two touches, both swallowed, give a count of 0.
    if (uStandardCount > 0 && pMutableTouches->count() > 0) {
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pStandardHandlers, pObj) {
            CCTouchDelegate* d = static_cast<CCTouchHandler*>(pObj)->getDelegate();
            switch (m_sHandlerHelperData[uIndex].m_type) {
                case CCTOUCHBEGAN: d->ccTouchesBegan(pMutableTouches, pEvent); break;
                case CCTOUCHMOVED: d->ccTouchesMoved(pMutableTouches, pEvent); break;
                case CCTOUCHENDED: d->ccTouchesEnded(pMutableTouches, pEvent); break;
                case CCTOUCHCANCELLED: d->ccTouchesCancelled(pMutableTouches, pEvent); break;
            }
        }
    }
    if (bNeedsMutableSet) pMutableTouches->release();
    m_bLocked = bWasLocked;
    if (!bWasLocked) applyDeferredChanges();
    // May drop the last reference, so nothing of the object is used after it.
    release();
}

void CCTouchDispatcher::applyDeferredChanges() {
    // Removals run first, then additions, and a requested full clear last.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pHandlersToAdd, pObj) {
            CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
            // The queue mixes both kinds, so the handler's own type chooses its array;
            // forceAddHandler still applies the priority order and the duplicate check.
            forceAddHandler(h, dynamic_cast<CCTargetedTouchHandler*>(h) ? m_pTargetedHandlers : m_pStandardHandlers);
        }
        // Emptying the queue releases its references; the live arrays hold their own.
        m_pHandlersToAdd->removeAllObjects();
    }
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent) {
    // this-> is needed because the parameter named touches hides the member function touches.
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHCANCELLED);
}

}  // namespace e2d
