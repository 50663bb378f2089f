// The object an action's copyWithZone fills: the copy a subclass already made and
// passed in the zone, or a new object of the class with a zone of its own that the
// base classes fill in turn.
#pragma once

#include "base/CCObject.h"
#include "base/ccMacros.h"
#include "platform/CCCommon.h"

namespace e2d {

template <class T>
class CCActionCopy {
public:
    explicit CCActionCopy(CCZone* pZone) : m_ownZone(nullptr) {
        if (pZone && pZone->m_pCopyObject) {
            m_pCopy = static_cast<T*>(pZone->m_pCopyObject);
            m_pZone = pZone;
        } else {
            m_pCopy = new T();
            m_ownZone.m_pCopyObject = m_pCopy;
            m_pZone = &m_ownZone;
        }
    }
    CCActionCopy(const CCActionCopy&) = delete;
    CCActionCopy& operator=(const CCActionCopy&) = delete;

    // The zone to hand to the base class's copyWithZone.
    CCZone* zone() { return m_pZone; }
    T* operator->() { return m_pCopy; }
    // The copy, with the one reference the caller of copyWithZone receives.
    T* get() { return m_pCopy; }

private:
    CCZone m_ownZone;
    CCZone* m_pZone;
    T* m_pCopy;
};

// An autoreleased copy of an action (the copies containers hold).
template <class T>
T* ccAutoreleasedCopy(T* pAction) {
    T* pCopy = static_cast<T*>(pAction->copy());
    pCopy->autorelease();
    return pCopy;
}

// Makes pAction the inner action a wrapper holds in rSlot (retained, the previous one
// released). A NULL action is refused with a log line and the held one kept: every
// wrapper steps its inner action without checking it. False when refused.
template <class T>
bool ccHoldInnerAction(T*& rSlot, T* pAction, const char* pszClass) {
    if (!pAction) {
        CCLog("%s: null inner action refused", pszClass);
        return false;
    }
    if (pAction == rSlot) return true;
    pAction->retain();
    CC_SAFE_RELEASE(rSlot);
    rSlot = pAction;
    return true;
}

}  // namespace e2d
