// CCDictionary over a uthash table: lookups by key text or integer, entries
// kept in insertion order.
#include "base/CCDictionary.h"

#include <cstring>

#include "base/CCArray.h"
#include "base/CCDataVisitor.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "base/ccMisuse.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace e2d {

// ===== CCDictElement =====

CCDictElement::CCDictElement(const std::string& key, CCObject* pObject) : m_strKey(key), m_iKey(0), m_pObject(pObject) {
    // The hash handle starts zeroed; uthash fills it in when addElement links the entry into a
    // table.
    std::memset(&hh, 0, sizeof(hh));
}

// m_strKey stays empty here, so an integer-keyed entry reports an empty text key.
CCDictElement::CCDictElement(int iKey, CCObject* pObject) : m_iKey(iKey), m_pObject(pObject) {
    std::memset(&hh, 0, sizeof(hh));
}

// ===== creation =====

CCDictionary::CCDictionary() : m_pElements(nullptr), m_eDictType(kCCDictUnknown) {}

// Releases each value once and frees every entry.
CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create() {
    CCDictionary* pRet = new CCDictionary();
    pRet->autorelease();
    return pRet;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict) {
    if (ccMisuseNull("CCDictionary::createWithDictionary", srcDict)) {
        return nullptr;
    }
    // copy gives +1, and autorelease hands that reference to the current pool.
    CCDictionary* pRet = static_cast<CCDictionary*>(srcDict->copy());
    pRet->autorelease();
    return pRet;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName) {
    CCDictionary* pRet = createWithContentsOfFileThreadSafe(pFileName);
    // A failed read comes back null and is returned without autorelease.
    if (pRet != nullptr) {
        pRet->autorelease();
    }
    return pRet;
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName) {
    if (pFileName == nullptr) {
        return nullptr;
    }
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName);
}

// ===== queries =====

unsigned int CCDictionary::count() { return HASH_COUNT(m_pElements); }

CCArray* CCDictionary::allKeys() { return collectKeys(nullptr); }

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    if (ccMisuseNull("CCDictionary::allKeysForObject", object)) {
        // A null object matches no key: the result is an empty array when there are entries and
        // null when there are none, never the full key list that collectKeys gives for null.
        return count() > 0 ? CCArray::create() : nullptr;
    }
    return collectKeys(object);
}

// Walks the table in insertion order. With {a: X, b: Y, c: X} and object X the result is ["a",
// "c"]; an object stored under no key gives an empty array, not null. The key objects are
// CCInteger for an integer-keyed table and CCString otherwise.
CCArray* CCDictionary::collectKeys(CCObject* object) {
    unsigned int nCount = count();
    if (nCount == 0) {
        return nullptr;
    }
    CCArray* pArray = object == nullptr ? CCArray::createWithCapacity(nCount) : CCArray::create();
    CCDictElement *pElement = nullptr, *pNext = nullptr;
    HASH_ITER(hh, m_pElements, pElement, pNext) {
        if (object != nullptr && pElement->m_pObject != object) {
            continue;
        }
        if (m_eDictType == kCCDictInt) {
            pArray->addObject(CCInteger::create(pElement->m_iKey));
        } else {
            pArray->addObject(CCString::create(pElement->m_strKey));
        }
    }
    return pArray;
}

CCDictElement* CCDictionary::findElement(const std::string& key) {
    // Only a text-keyed table is searched, so an empty dictionary of undecided kind finds nothing
    // without touching the hash. The key is hashed by its bytes and length.
    if (m_eDictType != kCCDictStr || m_pElements == nullptr) {
        return nullptr;
    }
    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), pElement);
    return pElement;
}

CCDictElement* CCDictionary::findElement(int key) {
    if (m_eDictType != kCCDictInt || m_pElements == nullptr) {
        return nullptr;
    }
    CCDictElement* pElement = nullptr;
    HASH_FIND_INT(m_pElements, &key, pElement);
    return pElement;
}

bool CCDictionary::refusesKey(const char* pszWhere, const std::string& key) const {
    // An undecided dictionary accepts either kind, which lets the first setObject choose.
    if (m_eDictType != kCCDictInt) {
        return false;
    }
    CCLog("%s: text key \"%s\" given to an integer-keyed dictionary", pszWhere, key.c_str());
    return true;
}

bool CCDictionary::refusesKey(const char* pszWhere, int key) const {
    if (m_eDictType != kCCDictStr) {
        return false;
    }
    CCLog("%s: integer key %d given to a text-keyed dictionary", pszWhere, key);
    return true;
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    if (refusesKey("CCDictionary::objectForKey", key)) {
        return nullptr;
    }
    CCDictElement* pElement = findElement(key);
    return pElement != nullptr ? pElement->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(int key) {
    if (refusesKey("CCDictionary::objectForKey", key)) {
        return nullptr;
    }
    CCDictElement* pElement = findElement(key);
    return pElement != nullptr ? pElement->m_pObject : nullptr;
}

CCString* CCDictionary::emptyString() { return CCString::create(""); }

CCString* CCDictionary::valueForKey(const std::string& key) {
    // A value of any other type, such as a CCInteger, also yields the empty string; nothing is
    // converted.
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr != nullptr ? pStr : emptyString();
}

CCString* CCDictionary::valueForKey(int key) {
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr != nullptr ? pStr : emptyString();
}

// ===== changes =====

void CCDictionary::addElement(CCDictElement* pElement) {
    if (m_eDictType == kCCDictInt) {
        HASH_ADD_INT(m_pElements, m_iKey, pElement);
    } else {
        // HASH_ADD_KEYPTR keeps a pointer into m_strKey rather than a copy, so the key text of a
        // linked entry must not change while it is in the table.
        HASH_ADD_KEYPTR(hh, m_pElements, pElement->m_strKey.data(), static_cast<unsigned>(pElement->m_strKey.size()),
                        pElement);
    }
}

template <typename K>
void CCDictionary::setObjectUnSafe(CCObject* pObject, const K& key) {
    CCDictElement* pElement = findElement(key);
    // Setting the same object again changes neither its reference count nor its place in the
    // order.
    if (pElement != nullptr && pElement->m_pObject == pObject) {
        return;
    }
    // The old value stays alive until the new entry is in: it may own pObject.
    CCObject* pOld = pElement != nullptr ? pElement->m_pObject : nullptr;
    CC_SAFE_RETAIN(pOld);
    if (pElement != nullptr) {
        removeObjectForElement(pElement);
    }
    // The dictionary's own reference, given back in removeObjectForElement.
    pObject->retain();
    addElement(new CCDictElement(key, pObject));
    CC_SAFE_RELEASE(pOld);
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key) {
    // One table holds one key kind: a text key in an integer table is refused.
    if (ccMisuseNull("CCDictionary::setObject", pObject) || refusesKey("CCDictionary::setObject", key)) {
        return;
    }
    // Set only after both checks pass, so a refused call leaves the kind alone. Nothing resets it:
    // a dictionary emptied by removeAllObjects still refuses the other key kind.
    m_eDictType = kCCDictStr;
    setObjectUnSafe(pObject, key);
}

void CCDictionary::setObject(CCObject* pObject, int key) {
    if (ccMisuseNull("CCDictionary::setObject", pObject) || refusesKey("CCDictionary::setObject", key)) {
        return;
    }
    m_eDictType = kCCDictInt;
    setObjectUnSafe(pObject, key);
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (!refusesKey("CCDictionary::removeObjectForKey", key)) {
        // A missing key finds null, which removeObjectForElement ignores.
        removeObjectForElement(findElement(key));
    }
}

void CCDictionary::removeObjectForKey(int key) {
    if (!refusesKey("CCDictionary::removeObjectForKey", key)) {
        removeObjectForElement(findElement(key));
    }
}

void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray) {
    if (ccMisuseNull("CCDictionary::removeObjectsForKeys", pKeyArray)) {
        return;
    }
    // The keys are texts: an integer-keyed dictionary is reported once for the call.
    if (m_eDictType == kCCDictInt && pKeyArray->count() > 0) {
        CCLog("CCDictionary::removeObjectsForKeys: text keys given to an integer-keyed dictionary");
        return;
    }
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pKeyArray, pObject) {
        // Elements that are not CCString, such as CCInteger keys, are skipped.
        CCString* pKey = dynamic_cast<CCString*>(pObject);
        if (pKey != nullptr) {
            removeObjectForKey(pKey->m_sString);
        }
    }
}

void CCDictionary::removeObjectForElement(CCDictElement* pElement) {
    if (pElement == nullptr) {
        return;
    }
    // The entry is unlinked and freed before the value is released, so the release runs with the
    // table already holding no entry for it.
    HASH_DEL(m_pElements, pElement);
    CCObject* pObject = pElement->m_pObject;
    delete pElement;
    pObject->release();
}

void CCDictionary::removeAllObjects() {
    CCDictElement *pElement = nullptr, *pNext = nullptr;
    // HASH_ITER holds the next entry before the body runs, so deleting the current one is allowed;
    // the table ends empty with m_pElements null.
    HASH_ITER(hh, m_pElements, pElement, pNext) { removeObjectForElement(pElement); }
}

// ===== copying and visiting =====

CCObject* CCDictionary::copyWithZone(CCZone*) {
    // Keys are re-added in the source order through setObject, so the copy takes the same key
    // kind; an empty source gives an empty dictionary of undecided kind.
    CCDictionary* pNewDict = new CCDictionary();
    CCDictElement *pElement = nullptr, *pNext = nullptr;
    HASH_ITER(hh, m_pElements, pElement, pNext) {
        // A value that cannot be copied is left out rather than stored as null.
        CCObject* pCopy = pElement->m_pObject->copy();
        if (pCopy == nullptr) {
            continue;
        }
        if (m_eDictType == kCCDictInt) {
            pNewDict->setObject(pCopy, pElement->m_iKey);
        } else {
            pNewDict->setObject(pCopy, pElement->m_strKey);
        }
        // setObject retained the copy, so releasing the +1 from copy leaves the dictionary holding
        // the only reference.
        pCopy->release();
    }
    return pNewDict;
}

// Overload resolution on this picks the visitor's dictionary visit.
void CCDictionary::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace e2d
