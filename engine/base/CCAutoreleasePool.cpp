// Autorelease pools: entries hold the reference handed over by autorelease and
// give it up, newest first, when the pool is drained.
#include "base/CCAutoreleasePool.h"

#include "base/CCArray.h"

namespace e2d {

namespace {
// Built on demand by sharedPoolManager and deleted by purgePoolManager; after a purge, the next
// call builds a fresh manager.
CCPoolManager* s_pPoolManager = nullptr;
}  // namespace

// ===== CCAutoreleasePool =====

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray()) {
    m_pManagedObjectArray->initWithCapacity(1);
}

CCAutoreleasePool::~CCAutoreleasePool() { CC_SAFE_RELEASE_NULL(m_pManagedObjectArray); }

void CCAutoreleasePool::addObject(CCObject* pObject) {
    m_pManagedObjectArray->addObject(pObject);
    // Counts this object's entries in the pool, and removeObject removes that many entries.
    ++pObject->m_uAutoReleaseCount;
    // The array's retain takes over the reference the caller handed in, so the object's reference
    // count is unchanged overall.
    pObject->release();
}

void CCAutoreleasePool::removeObject(CCObject* pObject) {
    for (unsigned int i = 0; i < pObject->m_uAutoReleaseCount; ++i) {
        // With false, the array does not release, so each reference the entries held goes back to
        // the object itself.
        m_pManagedObjectArray->removeObject(pObject, false);
    }
}

void CCAutoreleasePool::clear() {
    ccArray* pData = m_pManagedObjectArray->data;
    if (pData->num == 0) {
        return;
    }
    // Walks from the newest entry back, lowering the counts before removeAllObjects gives up the
    // references, since that can destroy an object. The walk stops at a null entry.
    for (unsigned int i = pData->num; i > 0; --i) {
        CCObject* pObject = pData->arr[i - 1];
        if (pObject == nullptr) {
            break;
        }
        --pObject->m_uAutoReleaseCount;
    }
    m_pManagedObjectArray->removeAllObjects();
}

// ===== CCPoolManager =====

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (s_pPoolManager == nullptr) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager() { CC_SAFE_DELETE(s_pPoolManager); }

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray()), m_pCurReleasePool(nullptr) {
    m_pReleasePoolStack->initWithCapacity(1);
}

CCPoolManager::~CCPoolManager() {
    // Every pool is drained before the stack itself is taken apart.
    finalize();
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) {
        m_pReleasePoolStack->removeObjectAtIndex(0);
    }
    CC_SAFE_RELEASE_NULL(m_pReleasePoolStack);
}

void CCPoolManager::finalize() {
    ccArray* pData = m_pReleasePoolStack->data;
    for (unsigned int i = 0; i < pData->num && pData->arr[i] != nullptr; ++i) {
        static_cast<CCAutoreleasePool*>(pData->arr[i])->clear();
    }
}

void CCPoolManager::push() {
    CCAutoreleasePool* pPool = new CCAutoreleasePool();
    // The stack's retain becomes the only owner once the release below drops the reference from
    // new.
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    pPool->release();
}

void CCPoolManager::pop() {
    if (m_pCurReleasePool == nullptr) {
        return;
    }
    unsigned int nCount = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    // The bottom pool is never popped: with one pool, pop only drains it and it stays current.
    if (nCount > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
        // After the top at nCount - 1 is removed, the new top is at nCount - 2. Example: with 3
        // pools, index 2 goes and index 1 becomes current.
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
    }
}

void CCPoolManager::removeObject(CCObject* pObject) {
    if (m_pCurReleasePool != nullptr) {
        m_pCurReleasePool->removeObject(pObject);
    }
}

void CCPoolManager::addObject(CCObject* pObject) {
    if (m_pCurReleasePool == nullptr) {
        // The first autorelease with no pool creates one on demand.
        push();
    }
    m_pCurReleasePool->addObject(pObject);
}

unsigned int CCPoolManager::getPoolCount() const { return m_pReleasePoolStack->count(); }

}  // namespace e2d
