// CCUserDefault: typed getters and setters over the defaults store, with the
// key-by-key migration out of the legacy XML file.
#include "support/CCUserDefault.h"

#include <cstdio>
#include <cstdlib>

#include <tinyxml2.h>

#include "platform/CCCommon.h"
#include "platform/CCDefaultsStore.h"
#include "platform/CCHostConfig.h"
#include "support/CCAtomicFile.h"

namespace e2d {

// The single instance: made by sharedUserDefault, deleted and cleared by purgeSharedUserDefault.
CCUserDefault* CCUserDefault::m_spUserDefault = nullptr;
// Empty until sharedUserDefault first runs initXMLFilePath, so the legacy helpers read no file
// before that first call.
std::string CCUserDefault::m_sFilePath;
// Set once the path is computed; purgeSharedUserDefault leaves it, so a later instance reuses the
// same path.
bool CCUserDefault::m_sbIsFilePathInitialized = false;

// ===== the legacy file =====

namespace {

// The legacy document, read straight from disk (the framework's file delegate
// cannot read absolute paths). False when there is no file or no root.
bool loadLegacy(tinyxml2::XMLDocument& oDoc) {
    const std::string& strPath = CCUserDefault::getXMLFilePath();
    // Checked before reading so a missing legacy file, the usual case once migration is done,
    // returns false without a log line.
    if (!CCUserDefault::isXMLFileExist()) {
        return false;
    }
    std::string strData;
    // A file that reads as empty is treated like an unreadable one.
    if (!CCAtomicFile::read(strPath, strData) || strData.empty()) {
        CCLog("can not read xml file");
        return false;
    }
    // Parsed with an explicit length, so the data needs no terminating NUL.
    oDoc.Parse(strData.data(), strData.size());
    // A parse failure leaves the document without a root, which ends the lookup here.
    if (oDoc.RootElement() == nullptr) {
        CCLog("read root node error");
        return false;
    }
    return true;
}

// The key's element in the legacy file; null when there is none. A root
// without children deletes the file.
tinyxml2::XMLElement* findLegacy(tinyxml2::XMLDocument& oDoc, const char* pKey) {
    // A null key never opens the file, so the getters fall back to their default.
    if (pKey == nullptr || !loadLegacy(oDoc)) {
        return nullptr;
    }
    tinyxml2::XMLElement* pRoot = oDoc.RootElement();
    // A root with no child elements means every key has been migrated; removing the file makes
    // later lookups stop at the existence check.
    if (pRoot->FirstChildElement() == nullptr) {
        std::remove(CCUserDefault::getXMLFilePath().c_str());
        return nullptr;
    }
    // Only the first element with the key's name is found; a second element with the same name is
    // found after the first is deleted.
    return pRoot->FirstChildElement(pKey);
}

// Removes the element and saves the document back.
void deleteLegacy(tinyxml2::XMLDocument& oDoc, tinyxml2::XMLElement* pElement) {
    oDoc.DeleteNode(pElement);
    // With no FILE given, the printer writes into its own memory buffer.
    tinyxml2::XMLPrinter oPrinter(nullptr, false);
    oDoc.Print(&oPrinter);
    // CStrSize counts the terminating NUL, so one is subtracted to write only the text.
    CCAtomicFile::write(CCUserDefault::getXMLFilePath(), oPrinter.CStr(), static_cast<size_t>(oPrinter.CStrSize() - 1));
}

}  // namespace

bool CCUserDefault::takeLegacyValue(const char* pKey, std::string& strValue) {
    // Whitespace is preserved so a string value keeps its leading and trailing spaces exactly as
    // stored.
    tinyxml2::XMLDocument oDoc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* pElement = findLegacy(oDoc, pKey);
    if (pElement == nullptr) {
        return false;
    }
    // An element with no child, such as an empty tag, holds no value: it is removed and reported
    // as missing, so the getter reads the store instead.
    if (pElement->FirstChild() == nullptr) {
        deleteLegacy(oDoc, pElement);
        return false;
    }
    // The getter's setter removes the element.
    const char* pszText = pElement->FirstChild()->Value();
    // The first child's value, which for a text child is its text; null becomes an empty string.
    strValue = pszText != nullptr ? pszText : "";
    return true;
}

void CCUserDefault::dropLegacyKey(const char* pKey) {
    tinyxml2::XMLDocument oDoc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (tinyxml2::XMLElement* pElement = findLegacy(oDoc, pKey)) {
        deleteLegacy(oDoc, pElement);
    }
}

// ===== getters =====

template <typename T, typename Convert, typename Set, typename Read>
T CCUserDefault::getValue(const char* pKey, T tDefault, Convert convert, Set set, Read read) {
    // A value found in the legacy file wins over the store's value for the same key.
    std::string strLegacy;
    if (takeLegacyValue(pKey, strLegacy)) {
        T tValue = convert(strLegacy);
        set(tValue);
        flush();
        return tValue;
    }
    // A null key returns the default without touching the store.
    return pKey != nullptr ? read(CCDefaultsStore::shared(), pKey, tDefault) : tDefault;
}

bool CCUserDefault::getBoolForKey(const char* pKey) { return getBoolForKey(pKey, false); }

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue) {
    // Only the exact text "true" converts to true; "1", "TRUE" or "yes" give false.
    return getValue(
        pKey, defaultValue, [](const std::string& s) { return s == "true"; }, [&](bool b) { setBoolForKey(pKey, b); },
        [](CCDefaultsStore& oStore, const char* k, bool d) { return oStore.boolForKey(k, d); });
}

int CCUserDefault::getIntegerForKey(const char* pKey) { return getIntegerForKey(pKey, 0); }

int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
    // atoi gives 0 for text that does not start with a number.
    return getValue(
        pKey, defaultValue, [](const std::string& s) { return std::atoi(s.c_str()); },
        [&](int n) { setIntegerForKey(pKey, n); },
        [](CCDefaultsStore& oStore, const char* k, int d) { return oStore.intForKey(k, d); });
}

float CCUserDefault::getFloatForKey(const char* pKey) { return getFloatForKey(pKey, 0.0f); }

float CCUserDefault::getFloatForKey(const char* pKey, float defaultValue) {
    // atof gives 0 for non-numeric text; the double is narrowed to float.
    return getValue(
        pKey, defaultValue, [](const std::string& s) { return static_cast<float>(std::atof(s.c_str())); },
        [&](float f) { setFloatForKey(pKey, f); },
        [](CCDefaultsStore& oStore, const char* k, float d) { return oStore.floatForKey(k, d); });
}

double CCUserDefault::getDoubleForKey(const char* pKey) { return getDoubleForKey(pKey, 0.0); }

double CCUserDefault::getDoubleForKey(const char* pKey, double defaultValue) {
    return getValue(
        pKey, defaultValue, [](const std::string& s) { return std::atof(s.c_str()); },
        [&](double d) { setDoubleForKey(pKey, d); },
        [](CCDefaultsStore& oStore, const char* k, double d) { return oStore.doubleForKey(k, d); });
}

std::string CCUserDefault::getStringForKey(const char* pKey) { return getStringForKey(pKey, ""); }

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
    return getValue(
        pKey, defaultValue, [](const std::string& s) { return s; },
        [&](const std::string& s) { setStringForKey(pKey, s); },
        [](CCDefaultsStore& oStore, const char* k, const std::string& d) { return oStore.stringForKey(k, d); });
}

// ===== setters =====

template <typename Store>
void CCUserDefault::setValue(const char* pKey, Store store) {
    if (pKey != nullptr) {
        // The legacy element must go first: getters look in the legacy file before the store, so a
        // leftover element would override the value just set.
        dropLegacyKey(pKey);
        // The setter does not call flush; the value reaches disk when flush runs.
        store(CCDefaultsStore::shared());
    }
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value) {
    setValue(pKey, [&](CCDefaultsStore& oStore) { oStore.setBool(pKey, value); });
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value) {
    setValue(pKey, [&](CCDefaultsStore& oStore) { oStore.setInt(pKey, value); });
}

void CCUserDefault::setFloatForKey(const char* pKey, float value) {
    setValue(pKey, [&](CCDefaultsStore& oStore) { oStore.setFloat(pKey, value); });
}

void CCUserDefault::setDoubleForKey(const char* pKey, double value) {
    setValue(pKey, [&](CCDefaultsStore& oStore) { oStore.setDouble(pKey, value); });
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value) {
    setValue(pKey, [&](CCDefaultsStore& oStore) { oStore.setString(pKey, value); });
}

// Only the legacy migration in getValue calls this by itself; callers of the setters must call it
// to persist.
void CCUserDefault::flush() { CCDefaultsStore::shared().synchronize(); }

// ===== instance and paths =====

CCUserDefault* CCUserDefault::sharedUserDefault() {
    // Runs on every call, but computes the path only the first time.
    initXMLFilePath();
    if (m_spUserDefault == nullptr) {
        m_spUserDefault = new CCUserDefault();
    }
    return m_spUserDefault;
}

void CCUserDefault::purgeSharedUserDefault() {
    // The legacy path is kept, so a later sharedUserDefault makes a fresh instance over the same
    // file.
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
}

void CCUserDefault::initXMLFilePath() {
    if (!m_sbIsFilePathInitialized) {
        // The legacy file lives in the host's caches directory.
        m_sFilePath = CCHost::cachesDir() + "/UserDefault.xml";
        m_sbIsFilePathInitialized = true;
    }
}

const std::string& CCUserDefault::getXMLFilePath() { return m_sFilePath; }

bool CCUserDefault::isXMLFileExist() {
    // Existence means the file opens for reading; the file is closed again at once.
    FILE* fp = std::fopen(m_sFilePath.c_str(), "r");
    if (fp == nullptr) {
        return false;
    }
    std::fclose(fp);
    return true;
}

}  // namespace e2d
