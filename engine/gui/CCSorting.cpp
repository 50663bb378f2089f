// CCArrayForObjectSorting: the ordered insert, remove and search by object id.
#include "gui/CCSorting.h"

#include "base/ccMacros.h"

namespace e2d {
namespace extension {

// The array gets its init before it is autoreleased, so the caller receives an empty array that
// the autorelease pool will release unless the caller retains it.
CCArrayForObjectSorting* CCArrayForObjectSorting::create() {
    CCArrayForObjectSorting* pRet = new CCArrayForObjectSorting();
    pRet->init();
    pRet->autorelease();
    return pRet;
}

// Walks the array from the front. It returns the first index whose id equals the object's id, or
// whose id lies between the previous id and the current one. For example, with ids 2, 5 and 9, id
// 6 gives 2, id 5 gives 1 and id 10 gives the count, 3. The previous id starts at 0, so id 0 lands
// at index 0.
unsigned int CCArrayForObjectSorting::positionForId(CCSortableObject* object) {
    if (!object) return CC_INVALID_INDEX;
    const unsigned int uId = object->getObjectID();
    unsigned int uPrev = 0;
    const unsigned int n = count();
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int uCur = dynamic_cast<CCSortableObject*>(objectAtIndex(i))->getObjectID();
        if (uId == uCur || (uPrev <= uId && uId < uCur)) return i;
        uPrev = uCur;
    }
    return n;
}

void CCArrayForObjectSorting::insertById(CCSortableObject* object) {
    CCObject* pObject = dynamic_cast<CCObject*>(object);
    if (!pObject) return;
    // A duplicate id goes before the element that already has it, so the ascending order holds.
    insertObject(pObject, positionForId(object));
}

void CCArrayForObjectSorting::removeById(CCSortableObject* object) {
    if (count() == 0 || !object) return;
    const unsigned int uPos = positionForId(object);
    if (uPos >= count()) return;
    CCSortableObject* pFound = dynamic_cast<CCSortableObject*>(objectAtIndex(uPos));
    // Nothing is removed when the element at that place has another id, so an absent id does
    // nothing.
    if (pFound && pFound->getObjectID() == object->getObjectID()) removeObjectAtIndex(uPos);
}

CCSortableObject* CCArrayForObjectSorting::findById(unsigned int uObjectID) {
    if (count() == 0) return nullptr;
    // A temporary key carries the id through positionForId and is released as soon as the search
    // ends.
    CCSortedObject* pKey = new CCSortedObject();
    pKey->setObjectID(uObjectID);
    const unsigned int uPos = positionForId(pKey);
    pKey->release();
    if (uPos >= count()) return nullptr;
    CCSortableObject* pFound = dynamic_cast<CCSortableObject*>(objectAtIndex(uPos));
    return pFound && pFound->getObjectID() == uObjectID ? pFound : nullptr;
}

}  // namespace extension
}  // namespace e2d
