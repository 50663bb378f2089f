// CCArray: a reference-counted wrapper over ccArray.
#include "base/CCArray.h"

#include <cmath>
#include <cstdlib>

#include "base/CCDataVisitor.h"
#include "base/ccMisuse.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace e2d {

// Starts with room for one element, as init() also gives.
CCArray::CCArray() : data(ccArrayNew(1)) {}

CCArray::CCArray(unsigned int capacity) : data(ccArrayNew(capacity)) {}

CCArray::~CCArray() { ccArrayFree(data); }

// ===== creation =====

CCArray* CCArray::create() {
    // new gives a reference count of 1, and autorelease hands that reference to the current pool.
    CCArray* pArray = new CCArray();
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::create(CCObject* pObject, ...) {
    va_list args;
    // va_end runs before the result is checked, so both the failure path and the success path
    // close the list.
    va_start(args, pObject);
    CCArray* pArray = new CCArray();
    bool bOk = pArray->initWithObjectsAndList(pObject, args);
    va_end(args);
    if (!bOk) {
        // Drops the only reference new gave, so the half-built array is freed rather than pooled.
        pArray->release();
        return nullptr;
    }
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithObject(CCObject* pObject) {
    CCArray* pArray = new CCArray();
    pArray->initWithObject(pObject);
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* pArray = new CCArray(capacity);
    pArray->autorelease();
    return pArray;
}

// Traces: an unmarked array is marked and counted. An array already marked with the same text
// pointer and the same check is shared and counted again. Any other mark leads to a copy instead.
// The text is compared by address, not by content.
CCArray* CCArray::forKeeper(CCArray* pArray, const char* pszKeeper, MemberCheck pfnAccepts) {
    if (!pArray) return nullptr;
    if (pArray->m_pszKeeper && (pArray->m_pszKeeper != pszKeeper || pArray->m_pfnAccepts != pfnAccepts)) {
        CCArray* pCopy = createWithCapacity(pArray->count());
        pCopy->addObjectsFromArray(pArray);
        pArray = pCopy;
    }
    pArray->setKeeper(pszKeeper, pfnAccepts);
    // Counts the forKeeper hand-outs of this array; releaseForKeeper undoes one for each call.
    ++pArray->m_uKeepers;
    return pArray;
}

void CCArray::releaseForKeeper(CCArray* pArray) {
    if (!pArray) return;
    // The "> 0" test keeps a count of 0 from wrapping around. The mark is cleared only when the
    // last keeper leaves, but the release happens on every call.
    if (pArray->m_uKeepers > 0 && --pArray->m_uKeepers == 0) pArray->setKeeper(nullptr);
    pArray->release();
}

CCArray* CCArray::createWithArray(CCArray* otherArray) {
    if (ccMisuseNull("CCArray::createWithArray", otherArray)) {
        return nullptr;
    }
    // copy() goes through copyWithZone, which returns +1; the autorelease here balances that.
    CCArray* pArray = static_cast<CCArray*>(otherArray->copy());
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName) {
    // The thread-safe variant returns +1, and only a non-null result is autoreleased here.
    CCArray* pArray = createWithContentsOfFileThreadSafe(pFileName);
    if (pArray != nullptr) {
        pArray->autorelease();
    }
    return pArray;
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName) {
    if (pFileName == nullptr) {
        return nullptr;
    }
    return CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName);
}

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithObject(CCObject* pObject) {
    // initWithCapacity drops any previous store, and the method returns true even when pObject is
    // null.
    initWithCapacity(1);
    addObject(pObject);
    return true;
}

bool CCArray::initWithObjects(CCObject* pObject, ...) {
    va_list args;
    va_start(args, pObject);
    bool bOk = initWithObjectsAndList(pObject, args);
    va_end(args);
    return bOk;
}

bool CCArray::initWithObjectsAndList(CCObject* pObject, va_list args) {
    // Returns before touching data, so a failed init leaves the array's current contents as they
    // were.
    if (pObject == nullptr) {
        return false;
    }
    initWithCapacity(1);
    // The argument list must end with a null pointer; va_arg is read until one appears.
    for (CCObject* i = pObject; i != nullptr; i = va_arg(args, CCObject*)) {
        addObject(i);
    }
    return true;
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    // The old store is freed first, so calling any init on an array that already has elements
    // discards them.
    ccArrayFree(data);
    data = ccArrayNew(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray) {
    ccArrayFree(data);
    // The capacity is the other array's count, or 1 when that array is null or empty.
    data = ccArrayNew(otherArray != nullptr && otherArray->count() > 0 ? otherArray->count() : 1);
    // A null otherArray is reported and leaves the array empty, yet the method still returns true.
    if (!ccMisuseNull("CCArray::initWithArray", otherArray)) {
        ccArrayAppendArray(data, otherArray->data);
    }
    return true;
}

// ===== queries =====

unsigned int CCArray::count() const { return data->num; }

unsigned int CCArray::capacity() const { return data->max; }

unsigned int CCArray::indexOfObject(CCObject* object) const { return ccArrayGetIndexOfObject(data, object); }

CCObject* CCArray::objectAtIndex(unsigned int index) {
    // ccMisuseIndex is true for index >= num, and then the result is null rather than a read past
    // the end.
    return ccMisuseIndex("CCArray::objectAtIndex", index, data->num) ? nullptr : data->arr[index];
}

CCObject* CCArray::lastObject() { return data->num > 0 ? data->arr[data->num - 1] : nullptr; }

CCObject* CCArray::randomObject() {
    if (data->num == 0) {
        return nullptr;
    }
    // Single precision: RAND_MAX rounds to 2^31, so r = rand() * 2^-31.
    float r = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
    // This happens only when rand() returns RAND_MAX. Mapping that to 0 gives index 0 one extra
    // chance in RAND_MAX + 1.
    if (r == 1.0f) {
        r = 0.0f;
    }
    // The value is truncated toward zero. Example: with num = 3 and r = 0.999, 2.997 gives index
    // 2.
    unsigned int index = static_cast<unsigned int>(static_cast<float>(data->num) * r);
    // Float rounding must never step past the last element.
    if (index >= data->num) {
        index = data->num - 1;
    }
    return data->arr[index];
}

bool CCArray::containsObject(CCObject* object) const { return ccArrayContainsObject(data, object); }

bool CCArray::isEqualToArray(CCArray* pOtherArray) {
    if (ccMisuseNull("CCArray::isEqualToArray", pOtherArray)) {
        return false;
    }
    // Only this array's length drives the loop, so [a] compared with [a, b] returns true, while
    // [a, b] compared with [a] returns false.
    for (unsigned int i = 0; i < count(); ++i) {
        // A shorter other array cannot hold the remaining elements.
        if (i >= pOtherArray->count()) {
            return false;
        }
        if (!objectAtIndex(i)->isEqual(pOtherArray->objectAtIndex(i))) {
            return false;
        }
    }
    return true;
}

// ===== adding =====

void CCArray::addObject(CCObject* object) { ccArrayAppendObjectWithResize(data, object); }

void CCArray::addObjectsFromArray(CCArray* otherArray) {
    ccArrayAppendArrayWithResize(data, otherArray != nullptr ? otherArray->data : nullptr);
}

void CCArray::insertObject(CCObject* object, unsigned int index) { ccArrayInsertObjectAtIndex(data, object, index); }

// ===== removing =====

void CCArray::removeLastObject(bool bReleaseObj) {
    // Without this check, num - 1 would wrap to the largest unsigned value on an empty array.
    if (data->num == 0) {
        CCLog("CCArray::removeLastObject: the array is empty");
        return;
    }
    ccArrayRemoveObjectAtIndex(data, data->num - 1, bReleaseObj);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj) { ccArrayRemoveObject(data, object, bReleaseObj); }

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
    ccArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray) {
    ccArrayRemoveArray(data, otherArray != nullptr ? otherArray->data : nullptr);
}

void CCArray::removeAllObjects() { ccArrayRemoveAllObjects(data); }

void CCArray::fastRemoveObject(CCObject* object) { ccArrayFastRemoveObject(data, object); }

void CCArray::fastRemoveObjectAtIndex(unsigned int index) { ccArrayFastRemoveObjectAtIndex(data, index); }

// ===== rearranging =====

void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
    unsigned int index1 = ccArrayGetIndexOfObject(data, object1);
    unsigned int index2 = ccArrayGetIndexOfObject(data, object2);
    if (index1 != CC_INVALID_INDEX && index2 != CC_INVALID_INDEX) {
        ccArraySwapObjectsAtIndexes(data, index1, index2);
    }
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool) {
    if (ccMisuseNull("CCArray::replaceObjectAtIndex", pObject) ||
        ccMisuseIndex("CCArray::replaceObjectAtIndex", uIndex, data->num)) {
        return;
    }
    // The insert comes first, so the old element shifts to uIndex + 1 and is then removed with a
    // release whatever the flag says. If pObject is already that element, the insert's retain
    // keeps it alive through the release.
    ccArrayInsertObjectAtIndex(data, pObject, uIndex);
    ccArrayRemoveObjectAtIndex(data, uIndex + 1, true);
}

void CCArray::reverseObjects() {
    if (data->num < 2) {
        return;
    }
    // Half is rounded down, so the middle element of an odd count stays put. Example: num = 5
    // gives half = 2 and swaps (0,4) and (1,3).
    unsigned int half = static_cast<unsigned int>(std::floor(static_cast<float>(data->num) * 0.5f));
    unsigned int last = data->num - 1;
    for (unsigned int i = 0; i < half; ++i) {
        ccArraySwapObjectsAtIndexes(data, i, last - i);
    }
}

void CCArray::reduceMemoryFootprint() { ccArrayShrink(data); }

// ===== copying and visiting =====

CCObject* CCArray::copyWithZone(CCZone*) {
    // Capacity is at least 1, which matches the constructor's minimum.
    CCArray* pArray = new CCArray(data->num > 0 ? data->num : 1);
    // The walk of CCARRAY_FOREACH, written out: the macro's null test on this warns.
    for (unsigned int i = 0; i < data->num && data->arr[i] != nullptr; ++i) {
        CCObject* pObj = data->arr[i];
        // An element that cannot be copied is left out rather than stored as null.
        CCObject* pCopy = pObj->copy();
        if (pCopy != nullptr) {
            pArray->addObject(pCopy);
            // The copy arrives at +1 and addObject retains it, so this release leaves the new
            // array as its only owner.
            pCopy->release();
        }
    }
    return pArray;
}

// Double dispatch: the visitor picks its overload for CCArray.
void CCArray::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace e2d
