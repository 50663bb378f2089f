// CCArray: the engine's reference-counted ordered container (children lists,
// pool entries, script arrays). Retains its elements; duplicates allowed.
#pragma once

#include <cstdarg>

#include "base/CCObject.h"
#include "base/ccCArray.h"

// Walks an array from the first element, stopping early at a null element.
#define CCARRAY_FOREACH(__array__, __object__)                                                   \
    if ((__array__) && (__array__)->data->num > 0)                                               \
        for (::e2d::CCObject** __arr__ = (__array__)->data->arr,                                 \
                               ** __end__ = (__array__)->data->arr + (__array__)->data->num - 1; \
             __arr__ <= __end__ && (((__object__) = *__arr__) != nullptr); __arr__++)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                        \
    if ((__array__) && (__array__)->data->num > 0)                                            \
        for (::e2d::CCObject** __arr__ = (__array__)->data->arr + (__array__)->data->num - 1, \
                               ** __end__ = (__array__)->data->arr;                           \
             __arr__ >= __end__ && (((__object__) = *__arr__) != nullptr); __arr__--)

namespace e2d {

// A null object or an index out of range is reported through CCLog and ignored.
class CCArray : public CCObject {
public:
    ccArray* data;  // owned

    CCArray();
    explicit CCArray(unsigned int capacity);
    ~CCArray() override;

    // ----- creation (all autoreleased) -----
    static CCArray* create();
    // Objects up to a terminating null; null when the first object is null.
    static CCArray* create(CCObject* pObject, ...);
    static CCArray* createWithObject(CCObject* pObject);
    static CCArray* createWithCapacity(unsigned int capacity);
    // Deep copy of another array.
    static CCArray* createWithArray(CCArray* otherArray);
    // Read through the file utilities; null when the file gives no array.
    static CCArray* createWithContentsOfFile(const char* pFileName);
    // As above but not autoreleased: +1, caller releases.
    static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);

    bool init();
    bool initWithObject(CCObject* pObject);
    bool initWithObjects(CCObject* pObject, ...);
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* otherArray);

    // ----- queries -----
    unsigned int count() const;
    unsigned int capacity() const;
    unsigned int indexOfObject(CCObject* object) const;
    // Null (reported) when index is out of range.
    CCObject* objectAtIndex(unsigned int index);
    CCObject* lastObject();
    CCObject* randomObject();
    bool containsObject(CCObject* object) const;
    // Compares this array's elements with the other's by isEqual, index by index.
    bool isEqualToArray(CCArray* pOtherArray);

    // ----- adding -----
    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    // ----- removing (bReleaseObj false hands the reference back to the caller) -----
    void removeLastObject(bool bReleaseObj = true);
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);

    // ----- rearranging -----
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    // Always releases the replaced element; the flag is kept for callers.
    void replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint();

    // Deep copy: +1, caller releases; every element must be copyable.
    CCObject* copyWithZone(CCZone* pZone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    // ----- an array an engine object keeps and hands out -----
    // pszKeeper says whose it is. Without a member check (a node's children) the array
    // is the keeper's to change alone: the script bindings refuse a script's change to
    // it with that text. With one (a toggle's sub-items), scripts may change it, but
    // what they put in must pass the check, else the same refusal. Not copied.
    using MemberCheck = bool (*)(const CCArray* pArray, const CCObject* pObject);
    void setKeeper(const char* pszKeeper, MemberCheck pfnAccepts = nullptr) {
        m_pszKeeper = pszKeeper;
        m_pfnAccepts = pfnAccepts;
    }
    const char* getKeeper() const { return m_pszKeeper; }
    MemberCheck getMemberCheck() const { return m_pfnAccepts; }
    // What a keeper of members of one kind holds of pArray: pArray itself, marked with
    // pszKeeper and pfnAccepts, unless another keeper marked it first; then a copy
    // (autoreleased), so that neither keeper's rule changes under the other. The keeper
    // retains what it is given, and lets go of it with releaseForKeeper.
    static CCArray* forKeeper(CCArray* pArray, const char* pszKeeper, MemberCheck pfnAccepts);
    // Releases pArray (null: nothing) for a keeper that took it through forKeeper and no
    // longer holds it (it was replaced, or the keeper dies); once no keeper holds it, the
    // array is a plain one again.
    static void releaseForKeeper(CCArray* pArray);

private:
    bool initWithObjectsAndList(CCObject* pObject, va_list args);

    const char* m_pszKeeper = nullptr;  // static text; null for an array anyone may change
    MemberCheck m_pfnAccepts = nullptr;  // what scripts may put in a kept array; null: nothing
    unsigned int m_uKeepers = 0;         // the keepers holding it through forKeeper
};

}  // namespace e2d
