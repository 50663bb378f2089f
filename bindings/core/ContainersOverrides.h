// The containers as scripts reach them: an index past the array's end is a Lua error
// (the engine would only report it), a string's data length stays within the text
// given, a reference an array lets go of without releasing becomes the script's, and
// an array an engine object keeps (a node's children) is read, never changed, or
// takes only members of its kind (a toggle's sub-items).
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

// Raises "<function>: the array is <keeper>" when an engine object keeps self in an
// order of its own: a change through the array would leave the keeper holding what it
// cannot take (a non-node among a node's children) or links it does not know of. A
// keeper with a member check (a toggle's sub-items) takes the change.
inline void rz_check_changeable(lua_State* L, const CCArray* self, const char* name) {
    const char* pszKeeper = self->getKeeper();
    if (pszKeeper && !self->getMemberCheck()) luaL_error(L, "%s: the array is %s", name, pszKeeper);
}

// As rz_check_changeable for a change that puts object into self: a keeper with a
// member check takes only what passes it.
inline void rz_check_member(lua_State* L, const CCArray* self, const char* name, const CCObject* object) {
    rz_check_changeable(L, self, name);
    const CCArray::MemberCheck pfnAccepts = self->getMemberCheck();
    if (pfnAccepts && !pfnAccepts(self, object)) luaL_error(L, "%s: the array is %s", name, self->getKeeper());
}

inline CCObject* rz_CCArray_objectAtIndex(CCArray* self, lua_State* L, unsigned int index) {
    rz_check_index(L, 2, "objectAtIndex", index, self->count());
    return self->objectAtIndex(index);
}

inline void rz_CCArray_insertObject(CCArray* self, lua_State* L, CCObject* object, unsigned int index) {
    rz_check_member(L, self, "insertObject", object);
    rz_check_index(L, 3, "insertObject", index, self->count() + 1);
    self->insertObject(object, index);
}

// A removal that does not release (bReleaseObj false) leaves the array's reference to
// the caller: it becomes the script's own, which its release gives back and its value's
// collection releases.
inline void rz_CCArray_removeObjectAtIndex(CCArray* self, lua_State* L, unsigned int index, bool bReleaseObj) {
    rz_check_changeable(L, self, "removeObjectAtIndex");
    rz_check_index(L, 2, "removeObjectAtIndex", index, self->count());
    CCObject* pLeft = bReleaseObj ? nullptr : self->objectAtIndex(index);
    self->removeObjectAtIndex(index, bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_removeLastObject(CCArray* self, lua_State* L, bool bReleaseObj) {
    rz_check_changeable(L, self, "removeLastObject");
    CCObject* pLeft = bReleaseObj ? nullptr : self->lastObject();
    self->removeLastObject(bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_removeObject(CCArray* self, lua_State* L, CCObject* object, bool bReleaseObj) {
    rz_check_changeable(L, self, "removeObject");
    CCObject* pLeft = !bReleaseObj && object != nullptr && self->containsObject(object) ? object : nullptr;
    self->removeObject(object, bReleaseObj);
    rz_tolua_given(L, pLeft);
}

inline void rz_CCArray_fastRemoveObjectAtIndex(CCArray* self, lua_State* L, unsigned int index) {
    rz_check_changeable(L, self, "fastRemoveObjectAtIndex");
    rz_check_index(L, 2, "fastRemoveObjectAtIndex", index, self->count());
    self->fastRemoveObjectAtIndex(index);
}

inline void rz_CCArray_exchangeObjectAtIndex(CCArray* self, lua_State* L, unsigned int index1, unsigned int index2) {
    rz_check_changeable(L, self, "exchangeObjectAtIndex");
    rz_check_index(L, 2, "exchangeObjectAtIndex", index1, self->count());
    rz_check_index(L, 3, "exchangeObjectAtIndex", index2, self->count());
    self->exchangeObjectAtIndex(index1, index2);
}

inline void rz_CCArray_replaceObjectAtIndex(CCArray* self, lua_State* L, unsigned int uIndex, CCObject* pObject,
                                            bool bReleaseObject) {
    rz_check_member(L, self, "replaceObjectAtIndex", pObject);
    rz_check_index(L, 2, "replaceObjectAtIndex", uIndex, self->count());
    CCObject* pLeft = bReleaseObject ? nullptr : self->objectAtIndex(uIndex);
    self->replaceObjectAtIndex(uIndex, pObject, bReleaseObject);
    rz_tolua_given(L, pLeft);
}

// The changes that take no index, each refused on a kept array.
inline void rz_CCArray_addObject(CCArray* self, lua_State* L, CCObject* object) {
    rz_check_member(L, self, "addObject", object);
    self->addObject(object);
}

inline void rz_CCArray_addObjectsFromArray(CCArray* self, lua_State* L, CCArray* otherArray) {
    rz_check_changeable(L, self, "addObjectsFromArray");
    for (unsigned int i = 0; otherArray && i < otherArray->count(); ++i) {
        rz_check_member(L, self, "addObjectsFromArray", otherArray->objectAtIndex(i));
    }
    self->addObjectsFromArray(otherArray);
}

inline void rz_CCArray_removeObjectsInArray(CCArray* self, lua_State* L, CCArray* otherArray) {
    rz_check_changeable(L, self, "removeObjectsInArray");
    self->removeObjectsInArray(otherArray);
}

inline void rz_CCArray_removeAllObjects(CCArray* self, lua_State* L) {
    rz_check_changeable(L, self, "removeAllObjects");
    self->removeAllObjects();
}

inline void rz_CCArray_fastRemoveObject(CCArray* self, lua_State* L, CCObject* object) {
    rz_check_changeable(L, self, "fastRemoveObject");
    self->fastRemoveObject(object);
}

inline void rz_CCArray_exchangeObject(CCArray* self, lua_State* L, CCObject* object1, CCObject* object2) {
    rz_check_changeable(L, self, "exchangeObject");
    self->exchangeObject(object1, object2);
}

inline void rz_CCArray_reverseObjects(CCArray* self, lua_State* L) {
    rz_check_changeable(L, self, "reverseObjects");
    self->reverseObjects();
}

inline void rz_CCArray_reduceMemoryFootprint(CCArray* self, lua_State* L) {
    rz_check_changeable(L, self, "reduceMemoryFootprint");
    self->reduceMemoryFootprint();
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
