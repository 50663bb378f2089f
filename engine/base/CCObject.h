// CCObject: the reference-counted root of every engine object, with its copy
// context (CCZone) and copy interface (CCCopying).
#pragma once

#include "base/ccMacros.h"

namespace e2d {

class CCObject;
class CCDataVisitor;

// Copy context: a subclass's copy may ask its base to fill m_pCopyObject.
class CCZone {
public:
    explicit CCZone(CCObject* pObject = nullptr) : m_pCopyObject(pObject) {}
    CCObject* m_pCopyObject;
};

class CCCopying {
public:
    // A new copy with one reference held by the caller; null when not copyable.
    virtual CCObject* copyWithZone(CCZone* pZone);

protected:
    ~CCCopying() = default;
};

class CCObject : public CCCopying {
public:
    unsigned int m_uID;  // process-wide object number, first object is 1
    int m_nLuaID;        // registry id of the script proxy, 0 = none

protected:
    unsigned int m_uReference;         // reference count, 1 at construction
    unsigned int m_uAutoReleaseCount;  // pool entries currently holding this object

public:
    CCObject();
    virtual ~CCObject();

    // Gives up one reference; the last one deletes the object. A release at a count
    // of 0 (the object is already being destroyed) is reported and ignored.
    void release();
    // Adds one reference.
    void retain();
    // Hands the caller's reference to the current autorelease pool; returns this.
    CCObject* autorelease();
    // copyWithZone(null): +1, caller releases; null when not copyable.
    CCObject* copy();
    bool isSingleReference() const;
    unsigned int retainCount() const;

    // Identity unless a subclass says otherwise.
    virtual bool isEqual(const CCObject* pObject);
    // Double dispatch into the visitor's operation for this object's type.
    virtual void acceptVisitor(CCDataVisitor& visitor);
    // Per-frame hook; nothing by default.
    virtual void update(float dt);

    friend class CCAutoreleasePool;
};

// Keeps an object alive to the end of a scope: a method whose work may drop its own
// object's last holder (stopping its own actions, a script handler removing it) holds
// the object while it runs. Null, or an object already being destroyed (a count of
// 0: its teardown called the method), holds nothing.
class CCObjectHold {
public:
    explicit CCObjectHold(CCObject* pObject)
        : m_pObject(pObject && pObject->retainCount() > 0 ? pObject : nullptr) {
        if (m_pObject) m_pObject->retain();
    }
    ~CCObjectHold() {
        if (m_pObject) m_pObject->release();
    }
    CCObjectHold(const CCObjectHold&) = delete;
    CCObjectHold& operator=(const CCObjectHold&) = delete;

private:
    CCObject* m_pObject;
};

}  // namespace e2d
