// Growable C arrays of object pointers and of untyped values.
#include "base/ccCArray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/CCObject.h"
#include "base/ccMisuse.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Storage for n elements; running out of memory here is not recoverable.
template <typename T>
T* reallocElements(T* old, unsigned int n) {
    // The byte count is computed in size_t. realloc on a null pointer acts as malloc, which
    // newArray relies on.
    void* p = std::realloc(old, sizeof(T) * static_cast<size_t>(n));
    if (p == nullptr) {
        std::fprintf(stderr, "ccArray: out of memory growing to %u elements\n", n);
        std::abort();
    }
    return static_cast<T*>(p);
}

template <typename A>
A* newArray(unsigned int capacity, bool zeroFill) {
    A* arr = static_cast<A*>(std::malloc(sizeof(A)));
    if (arr == nullptr) {
        std::abort();
    }
    arr->num = 0;
    // A capacity of 0 becomes 1, because doubling 0 would never grow and ccCArrayAppendValue
    // writes into slot num before checking for room.
    arr->max = capacity == 0 ? 1 : capacity;
    arr->arr = nullptr;
    arr->arr = reallocElements(arr->arr, arr->max);
    if (zeroFill) {
        // Only the object array asks for zeroed slots; value arrays leave theirs uninitialised.
        std::memset(arr->arr, 0, sizeof(*arr->arr) * arr->max);
    }
    return arr;
}

template <typename A>
void doubleCapacity(A* arr) {
    // A capacity of 4 becomes 8; realloc keeps the count and the contents.
    arr->max *= 2;
    arr->arr = reallocElements(arr->arr, arr->max);
}

}  // namespace

// ===== ccArray =====

ccArray* ccArrayNew(unsigned int capacity) { return newArray<ccArray>(capacity, true); }

void ccArrayFree(ccArray*& arr) {
    if (arr == nullptr) {
        return;
    }
    // Members are released before the storage goes, and the caller's pointer is set to null so it
    // cannot be freed twice.
    ccArrayRemoveAllObjects(arr);
    std::free(arr->arr);
    std::free(arr);
    arr = nullptr;
}

void ccArrayDoubleCapacity(ccArray* arr) { doubleCapacity(arr); }

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra) {
    // Capacity doubles until count plus extra fits: count 5, capacity 8 and extra 10 need 15, so
    // capacity ends at 16.
    while (arr->max < arr->num + extra) {
        ccArrayDoubleCapacity(arr);
    }
}

void ccArrayShrink(ccArray* arr) {
    // Capacity is trimmed to the count, or to 1 when the array is empty, so count 3 with capacity
    // 8 becomes capacity 3. An empty array already at capacity 1 is left alone, so realloc is
    // never asked for 0 elements.
    if (arr->max > arr->num && !(arr->num == 0 && arr->max == 1)) {
        arr->max = arr->num == 0 ? 1 : arr->num;
        arr->arr = reallocElements(arr->arr, arr->max);
    }
}

// Linear search by pointer identity, not isEqual; it returns the first occurrence.
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object) {
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == object) {
            return i;
        }
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object) {
    return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object) {
    if (ccMisuseNull("ccArrayAppendObject", object)) {
        return;
    }
    // This variant never grows: a full array logs the object and drops it without retaining it.
    if (arr->num >= arr->max) {
        CCLog("ccArrayAppendObject: no room (count %u, capacity %u)", arr->num, arr->max);
        return;
    }
    object->retain();
    arr->arr[arr->num] = object;
    arr->num++;
}

void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object) {
    if (ccMisuseNull("ccArrayAppendObjectWithResize", object)) {
        return;
    }
    // Room is made first, so the append below cannot reach the full-array branch.
    ccArrayEnsureExtraCapacity(arr, 1);
    ccArrayAppendObject(arr, object);
}

void ccArrayAppendArray(ccArray* arr, ccArray* plusArr) {
    if (ccMisuseNull("ccArrayAppendArray", plusArr)) {
        return;
    }
    // Count taken first so that appending an array to itself terminates.
    unsigned int n = plusArr->num;
    // The objects go through ccArrayAppendObject, which does not grow, so objects past the
    // capacity are logged and dropped.
    for (unsigned int i = 0; i < n; ++i) {
        ccArrayAppendObject(arr, plusArr->arr[i]);
    }
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr) {
    if (ccMisuseNull("ccArrayAppendArrayWithResize", plusArr)) {
        return;
    }
    // One growth step covers the whole batch, sized by the other array's count.
    ccArrayEnsureExtraCapacity(arr, plusArr->num);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index) {
    if (ccMisuseNull("ccArrayInsertObjectAtIndex", object) ||
        ccMisuseIndex("ccArrayInsertObjectAtIndex", index, arr->num + 1, arr->num)) {
        return;
    }
    ccArrayEnsureExtraCapacity(arr, 1);
    // memmove is used because the source and destination overlap. Example: count 3 and index 1
    // give tail 2, which moves slots 1 and 2 to slots 2 and 3. An index equal to the count gives
    // tail 0 and appends.
    unsigned int tail = arr->num - index;
    if (tail > 0) {
        std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(CCObject*) * tail);
    }
    object->retain();
    arr->arr[index] = object;
    arr->num++;
}

void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2) {
    if (ccMisuseIndex("ccArraySwapObjectsAtIndexes", index1, arr->num) ||
        ccMisuseIndex("ccArraySwapObjectsAtIndexes", index2, arr->num)) {
        return;
    }
    // Equal indexes leave the array unchanged, and no reference counts change.
    CCObject* object = arr->arr[index1];
    arr->arr[index1] = arr->arr[index2];
    arr->arr[index2] = object;
}

void ccArrayRemoveAllObjects(ccArray* arr) {
    while (arr->num > 0) {
        // Objects are released from the end, with the count lowered first, so the array never
        // counts a slot that is already released.
        arr->num--;
        CC_SAFE_RELEASE(arr->arr[arr->num]);
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj) {
    if (ccMisuseIndex("ccArrayRemoveObjectAtIndex", index, arr->num)) {
        return;
    }
    // Out of the array before the release: a destructor it runs may walk the array.
    CCObject* object = arr->arr[index];
    arr->num--;
    unsigned int tail = arr->num - index;
    if (tail > 0) {
        std::memmove(&arr->arr[index], &arr->arr[index + 1], sizeof(CCObject*) * tail);
    }
    // With releaseObj false, the reference the array held passes to the caller.
    if (releaseObj) {
        CC_SAFE_RELEASE(object);
    }
}

void ccArrayFastRemoveObjectAtIndex(ccArray* arr, unsigned int index) {
    if (ccMisuseIndex("ccArrayFastRemoveObjectAtIndex", index, arr->num)) {
        return;
    }
    CCObject* object = arr->arr[index];
    unsigned int last = --arr->num;
    // The last element fills the hole, so order is lost: removing index 1 from [a, b, c, d] leaves
    // [a, d, c].
    arr->arr[index] = arr->arr[last];
    CC_SAFE_RELEASE(object);
}

void ccArrayFastRemoveObject(ccArray* arr, CCObject* object) {
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) {
        ccArrayFastRemoveObjectAtIndex(arr, index);
    }
}

void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj) {
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != CC_INVALID_INDEX) {
        ccArrayRemoveObjectAtIndex(arr, index, releaseObj);
    }
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr) {
    if (ccMisuseNull("ccArrayRemoveArray", minusArr)) {
        return;
    }
    // Each listed entry removes one occurrence, so an object listed twice removes two copies from
    // arr.
    for (unsigned int i = 0; i < minusArr->num; ++i) {
        ccArrayRemoveObject(arr, minusArr->arr[i], true);
    }
}

// ===== ccCArray =====

ccCArray* ccCArrayNew(unsigned int capacity) { return newArray<ccCArray>(capacity, false); }

void ccCArrayFree(ccCArray* arr) {
    if (arr == nullptr) {
        return;
    }
    arr->num = 0;
    std::free(arr->arr);
    std::free(arr);
}

void ccCArrayDoubleCapacity(ccCArray* arr) { doubleCapacity(arr); }

// Values are not owned, so clearing only resets the count; the capacity is kept.
void ccCArrayRemoveAllValues(ccCArray* arr) { arr->num = 0; }

bool ccCArrayContainsValue(ccCArray* arr, void* value) {
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) {
            return true;
        }
    }
    return false;
}

void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index) {
    if (ccMisuseIndex("ccCArrayInsertValueAtIndex", index, arr->num + 1, arr->num)) {
        return;
    }
    // The array grows when the insert would fill the last slot, which keeps the count below the
    // capacity as ccCArrayAppendValue requires.
    if (arr->num + 1 >= arr->max) {
        ccCArrayDoubleCapacity(arr);
    }
    unsigned int tail = arr->num - index;
    if (tail > 0) {
        std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(void*) * tail);
    }
    arr->num++;
    arr->arr[index] = value;
}

void ccCArrayAppendValue(ccCArray* arr, void* value) {
    // The value is written before the check. This relies on the count staying below the capacity,
    // which growing as soon as the array fills keeps true.
    arr->arr[arr->num] = value;
    arr->num++;
    if (arr->num >= arr->max) {
        ccCArrayDoubleCapacity(arr);
    }
}

void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index) {
    if (ccMisuseIndex("ccCArrayRemoveValueAtIndex", index, arr->num)) {
        return;
    }
    arr->num--;
    // The tail shifts down by one in place, so order is kept.
    for (unsigned int i = index; i < arr->num; ++i) {
        arr->arr[i] = arr->arr[i + 1];
    }
}

void ccCArrayRemoveValue(ccCArray* arr, void* value) {
    for (unsigned int i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == value) {
            // Only the first matching value is removed.
            ccCArrayRemoveValueAtIndex(arr, i);
            return;
        }
    }
}

}  // namespace e2d
