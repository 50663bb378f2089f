// Touch handlers: delegate ownership through its object side, and the claimed set.
#include "input/CCTouchHandler.h"

#include "base/CCSet.h"
#include "input/CCTouchDelegateProtocol.h"

namespace e2d {

CCTouchHandler::CCTouchHandler() : m_pDelegate(nullptr), m_nPriority(0), m_nEnabledSelectors(0) {}

// Releases the one reference that initWithDelegate took. A delegate with no CCObject side was
// never retained, so nothing is released for it.
CCTouchHandler::~CCTouchHandler() {
    if (CCObject* pObject = dynamic_cast<CCObject*>(m_pDelegate)) pObject->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    // The new delegate is retained before the old one is released. Re-initializing with the same
    // delegate therefore never lets its count drop to zero in between.
    if (CCObject* pObject = dynamic_cast<CCObject*>(pDelegate)) pObject->retain();
    if (CCObject* pOld = dynamic_cast<CCObject*>(m_pDelegate)) pOld->release();
    m_pDelegate = pDelegate;
    m_nPriority = nPriority;
    // Every init starts with no selectors enabled; setEnalbedSelectors sets them afterwards.
    m_nEnabledSelectors = 0;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    CCStandardTouchHandler* pHandler = new CCStandardTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority);
    // The creation reference goes to the autorelease pool, so a caller that keeps the handler must
    // retain it.
    pHandler->autorelease();
    return pHandler;
}

CCTargetedTouchHandler::CCTargetedTouchHandler() : m_bSwallowsTouches(false), m_pClaimedTouches(nullptr) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { CC_SAFE_RELEASE(m_pClaimedTouches); }

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow) {
    CCTargetedTouchHandler* pHandler = new CCTargetedTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority, bSwallow);
    pHandler->autorelease();
    return pHandler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow) {
    CCTouchHandler::initWithDelegate(pDelegate, nPriority);
    // A re-init releases the previous claimed set and starts an empty one, so no claims survive
    // it.
    CC_SAFE_RELEASE(m_pClaimedTouches);
    m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

}  // namespace e2d
