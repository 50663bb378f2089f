// Autorelease pools and the process-wide stack of them that the director
// drains once per frame.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCArray;

class CCAutoreleasePool : public CCObject {
    CCArray* m_pManagedObjectArray;  // one entry per autorelease call

public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over one reference of the object (net count unchanged).
    void addObject(CCObject* pObject);
    // Drops the object's entries without releasing them (object being destroyed).
    void removeObject(CCObject* pObject);
    // Releases every entry, last autoreleased first.
    void clear();
};

class CCPoolManager {
    CCArray* m_pReleasePoolStack;          // bottom first; holds the only reference
    CCAutoreleasePool* m_pCurReleasePool;  // top of the stack, not retained

public:
    CCPoolManager();
    ~CCPoolManager();

    // The single instance, created on first use.
    static CCPoolManager* sharedPoolManager();
    // Deletes the instance; the next sharedPoolManager makes a fresh one.
    static void purgePoolManager();

    // Clears every pool, bottom to top.
    void finalize();
    // A new current pool on top of the stack.
    void push();
    // Drains the current pool; removes it unless it is the bottom one.
    void pop();
    // Removes the object's entries from the current pool.
    void removeObject(CCObject* pObject);
    // Adds to the current pool, pushing a first pool when there is none.
    void addObject(CCObject* pObject);

    CCAutoreleasePool* getCurReleasePool() { return m_pCurReleasePool; }
    unsigned int getPoolCount() const;
};

}  // namespace e2d
