// CCSortableObject, CCSortedObject and CCArrayForObjectSorting: an array kept in
// ascending order of its elements' object ids, which the table view uses for its
// cells (each cell's id is its index).
#pragma once

#include "base/CCArray.h"

namespace e2d {
namespace extension {

class CCSortableObject {
public:
    virtual ~CCSortableObject() {}
    virtual void setObjectID(unsigned int uObjectID) = 0;
    virtual unsigned int getObjectID() = 0;
};

// A search key: an object with an id and nothing else.
class CCSortedObject : public CCObject, public CCSortableObject {
public:
    CCSortedObject() : m_uObjectID(0) {}
    void setObjectID(unsigned int uObjectID) override { m_uObjectID = uObjectID; }
    unsigned int getObjectID() override { return m_uObjectID; }

private:
    unsigned int m_uObjectID;
};

// Every element is also a CCSortableObject.
class CCArrayForObjectSorting : public CCArray {
public:
    CCArrayForObjectSorting() : CCArray() {}
    // Autoreleased and empty.
    static CCArrayForObjectSorting* create();

    // Where an object of this id belongs: the first element with the same id or a
    // larger one; the count when none; CC_INVALID_INDEX for null.
    unsigned int positionForId(CCSortableObject* object);
    void insertById(CCSortableObject* object);
    // Removes the element at the object's place when it carries the same id.
    void removeById(CCSortableObject* object);
    // Null when no element has the id.
    CCSortableObject* findById(unsigned int uObjectID);
};

}  // namespace extension
}  // namespace e2d
