// The containers as scripts reach them: an index past the array's end is a Lua error
// (the engine would only report it), a string's data length stays within the text
// given, and a reference an array lets go of without releasing becomes the script's.
#pragma once

#include <string.h>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "core/EngineBindingSupport.h"

// Raises the function error for the index at lo unless it is below limit.
inline void rz_check_index(lua_State* L, int lo, const char* name, unsigned int index, unsigned int limit) {
    if (index >= limit) rz_tolua_argument_error(L, lo, name, "index within the array");
}

inline CCObject* rz_CCArray_objectAtIndex(CCArray* self, lua_State* L, unsigned int index) {
    rz_check_index(L, 2, "objectAtIndex", index, self->count());
    return self->objectAtIndex(index);
}

inline void rz_CCArray_insertObject(CCArray* self, lua_State* L, CCObject* object, unsigned int index) {
    rz_check_index(L, 3, "insertObject", index, self->count() + 1);
    self->insertObject(object, index);
}

// A removal that does not release (bReleaseObj false) leaves the array's reference to
// the caller: it becomes the script's own, which its release gives back and its value's
// collection releases.
inline void rz_CCArray_removeObjectAtIndex(CCArray* self, lua_State* L, unsigned int index, bool bReleaseObj) {
    rz_check_index(L, 2, "removeObjectAtIndex", index, self->count());
    CCObject* pLeft = bReleaseObj ? nullptr : self->objectAtIndex(index);
    self->removeObjectAtIndex(index, bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_removeLastObject(CCArray* self, lua_State* L, bool bReleaseObj) {
    CCObject* pLeft = bReleaseObj ? nullptr : self->lastObject();
    self->removeLastObject(bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_removeObject(CCArray* self, lua_State* L, CCObject* object, bool bReleaseObj) {
    CCObject* pLeft = !bReleaseObj && object != nullptr && self->containsObject(object) ? object : nullptr;
    self->removeObject(object, bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_fastRemoveObjectAtIndex(CCArray* self, lua_State* L, unsigned int index) {
    rz_check_index(L, 2, "fastRemoveObjectAtIndex", index, self->count());
    self->fastRemoveObjectAtIndex(index);
}

inline void rz_CCArray_exchangeObjectAtIndex(CCArray* self, lua_State* L, unsigned int index1, unsigned int index2) {
    rz_check_index(L, 2, "exchangeObjectAtIndex", index1, self->count());
    rz_check_index(L, 3, "exchangeObjectAtIndex", index2, self->count());
    self->exchangeObjectAtIndex(index1, index2);
}

inline void rz_CCArray_replaceObjectAtIndex(CCArray* self, lua_State* L, unsigned int uIndex, CCObject* pObject,
                                            bool bReleaseObject) {
    rz_check_index(L, 2, "replaceObjectAtIndex", uIndex, self->count());
    CCObject* pLeft = bReleaseObject ? nullptr : self->objectAtIndex(uIndex);
    self->replaceObjectAtIndex(uIndex, pObject, bReleaseObject);
    rz_tolua_given(L, pLeft);
}

// A capacity the engine could not allocate is refused (an array grows as it needs).
inline CCArray* rz_CCArray_createWithCapacity(lua_State* L, unsigned int capacity) {
    if (capacity > (1u << 20)) rz_tolua_argument_error(L, 2, "createWithCapacity", "capacity up to 1048576");
    return CCArray::createWithCapacity(capacity);
}

// createWithData reads at most the bytes the script's text holds.
inline CCString* rz_CCString_createWithData(lua_State* L, const char* pData, unsigned long nLen) {
    size_t uHave = 0;
    if (pData != nullptr) lua_tolstring(L, 2, &uHave);
    if (pData != nullptr && nLen > uHave) rz_tolua_argument_error(L, 3, "createWithData", "length within the data");
    return CCString::createWithData(reinterpret_cast<const unsigned char*>(pData), nLen);
}

// A missing text is refused rather than compared through a null pointer.
inline int rz_CCString_compare(const CCString* self, lua_State* L, const char* str) {
    if (str == nullptr) rz_tolua_argument_error(L, 2, "compare", "string");
    return self->compare(str);
}
