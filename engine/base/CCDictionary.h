// CCDictionary: maps text or integer keys (the kind fixed by the first insert)
// to retained objects, iterated in insertion order. Built on uthash.
#pragma once

#include <string>

#include <uthash.h>

#include "base/CCObject.h"

namespace e2d {

class CCArray;
class CCString;
class CCDictionary;

// One entry: a text or an integer key and the value it holds a reference to.
class CCDictElement {
public:
    // The text key; empty for an integer-keyed entry.
    const char* getStrKey() const { return m_strKey.c_str(); }
    const std::string& getStrKeyString() const { return m_strKey; }
    // The integer key; 0 for a text-keyed entry.
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }

private:
    friend class CCDictionary;

    CCDictElement(const std::string& key, CCObject* pObject);
    CCDictElement(int iKey, CCObject* pObject);

    // The whole key is kept, so that any key is found again by the same text.
    std::string m_strKey;
    int m_iKey;
    CCObject* m_pObject;

public:
    UT_hash_handle hh;
};

// Walks the entries in insertion order; the current entry may be removed.
#define CCDICT_FOREACH(__dict__, __el__)                    \
    ::e2d::CCDictElement* pTmp##__dict__##__el__ = nullptr; \
    if (__dict__) HASH_ITER(hh, (__dict__)->m_pElements, __el__, pTmp##__dict__##__el__)

// A null object, or a key of the kind the dictionary does not hold, is reported
// through CCLog and ignored.
class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary();
    ~CCDictionary() override;

    // ----- creation -----
    // Empty, key kind undecided; autoreleased.
    static CCDictionary* create();
    // Deep copy; autoreleased.
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    // Read through the file utilities; autoreleased, null when unreadable.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);
    // As above, not autoreleased: +1, caller releases.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);

    // ----- queries -----
    unsigned int count();
    // Autoreleased array of the keys (CCString or CCInteger), null when empty.
    CCArray* allKeys();
    // Autoreleased array of the keys holding exactly this object, null when empty.
    CCArray* allKeysForObject(CCObject* object);
    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(int key);
    // The value when it is a CCString, else a new autoreleased empty string.
    CCString* valueForKey(const std::string& key);
    CCString* valueForKey(int key);

    // ----- changes -----
    // Adds or replaces; a replaced key moves to the end of the order.
    void setObject(CCObject* pObject, const std::string& key);
    void setObject(CCObject* pObject, int key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Removes the keys named by the CCString elements of the array.
    void removeObjectsForKeys(CCArray* pKeyArray);
    void removeObjectForElement(CCDictElement* pElement);
    void removeAllObjects();

    // Deep copy: +1, caller releases.
    CCObject* copyWithZone(CCZone* pZone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    CCDictType getDictType() const { return m_eDictType; }

    CCDictElement* m_pElements;  // head of the table, first inserted entry

private:
    // Keys in insertion order: all of them (null object) or those holding object.
    CCArray* collectKeys(CCObject* object);
    // True, with one CCLog line, when the dictionary holds the other key kind.
    bool refusesKey(const char* pszWhere, const std::string& key) const;
    bool refusesKey(const char* pszWhere, int key) const;
    CCDictElement* findElement(const std::string& key);
    CCDictElement* findElement(int key);
    // Replaces or adds the entry found for the key (null when none).
    template <typename K>
    void setObjectUnSafe(CCObject* pObject, const K& key);
    void addElement(CCDictElement* pElement);
    static CCString* emptyString();

    CCDictType m_eDictType;
};

}  // namespace e2d
