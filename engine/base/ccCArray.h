// Growable C arrays: ccArray holds CCObject pointers and retains them,
// ccCArray holds untyped values and retains nothing. Capacity only doubles.
#pragma once

#include "base/ccMacros.h"

namespace e2d {

class CCObject;

struct ccArray {
    unsigned int num;  // number of elements
    unsigned int max;  // capacity, never below 1
    CCObject** arr;
};

struct ccCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

// ===== ccArray (retains its elements) =====
// A null object or an index out of range is reported through CCLog and ignored.

// A new array of the given capacity (1 when 0), storage zero-filled.
ccArray* ccArrayNew(unsigned int capacity);
// Releases every element, frees the array and nulls the caller's pointer.
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
// Capacity down to the count (1 when empty).
void ccArrayShrink(ccArray* arr);
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
// Appends without growing: the caller guarantees room.
void ccArrayAppendObject(ccArray* arr, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
void ccArrayAppendArray(ccArray* arr, ccArray* plusArr);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr);
// index must not exceed num.
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2);
// Releases last to first.
void ccArrayRemoveAllObjects(ccArray* arr);
// Keeps the order; without releaseObj the reference goes back to the caller.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool releaseObj = true);
// Moves the last element into the hole (order not kept).
void ccArrayFastRemoveObjectAtIndex(ccArray* arr, unsigned int index);
void ccArrayFastRemoveObject(ccArray* arr, CCObject* object);
// Removes the first occurrence only.
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool releaseObj = true);
// One occurrence per element of minusArr.
void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr);

// ===== ccCArray (values are never retained) =====

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayDoubleCapacity(ccCArray* arr);
void ccCArrayRemoveAllValues(ccCArray* arr);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index);
// Leaves at least one free slot after every append.
void ccCArrayAppendValue(ccCArray* arr, void* value);
void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index);
void ccCArrayRemoveValue(ccCArray* arr, void* value);

}  // namespace e2d
