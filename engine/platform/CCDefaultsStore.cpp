// CCDefaultsStore: typed values in memory, loaded from and written to an XML
// property list under the Documents directory.
#include "platform/CCDefaultsStore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/CCCommon.h"
#include "platform/CCHostConfig.h"
#include "support/CCAtomicFile.h"
#include "support/CCPlistReader.h"
#include "support/CCPlistWriter.h"

namespace e2d {

namespace {

// Held in a function-local unique_ptr so reset() can destroy the store and the next shared() call
// builds a fresh one that loads the file again.
std::unique_ptr<CCDefaultsStore>& instance() {
    static std::unique_ptr<CCDefaultsStore> s_pStore;
    return s_pStore;
}

// Guards only the instance pointer; each store's values are guarded by its own m_mutex.
std::mutex s_instanceMutex;

// The platform's boolValue of a text: a leading Y, y, T, t or digit 1-9 after
// any spaces is true.
bool textBool(const std::string& strText) {
    // Leading spaces, tabs and newlines are skipped; an empty or all-blank text is false.
    size_t i = strText.find_first_not_of(" \t\n");
    if (i == std::string::npos) return false;
    char c = strText[i];
    // After a sign the next character decides: "-1" is true, "+0" false, and a lone sign reads as
    // '0', so false.
    if (c == '+' || c == '-') c = i + 1 < strText.size() ? strText[i + 1] : '0';
    // "yes", "True" and "7" are true; "no", "0" and "0.5" are false, since only the first
    // significant character counts.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// Any kind not listed reads as 0.
double numberOf(const CCPlistNode& oNode) {
    switch (oNode.eKind) {
        case CCPlistNode::kBool: return oNode.bValue ? 1.0 : 0.0;
        case CCPlistNode::kInteger: return static_cast<double>(oNode.nInteger);
        case CCPlistNode::kReal: return oNode.dReal;
        // atof reads a leading number: "3.5x" gives 3.5, and a text with no number gives 0.
        case CCPlistNode::kString: return std::atof(oNode.strValue.c_str());
        default: return 0.0;
    }
}

}  // namespace

CCDefaultsStore& CCDefaultsStore::shared() {
    std::lock_guard<std::mutex> oLock(s_instanceMutex);
    if (!instance()) instance().reset(new CCDefaultsStore());
    return *instance();
}

void CCDefaultsStore::reset() {
    std::lock_guard<std::mutex> oLock(s_instanceMutex);
    instance().reset();
}

std::string CCDefaultsStore::filePath() {
    std::lock_guard<std::mutex> oLock(m_mutex);
    loadLocked();
    return m_strPath;
}

void CCDefaultsStore::loadLocked() {
    // The flag is set before any reading, so a missing or unreadable file is not tried again on
    // each access; the store stays empty.
    if (m_bLoaded) return;
    m_bLoaded = true;
    std::string strDir = CCHost::documentsDir();
    // m_strPath stays empty here, so synchronize cannot write changes and answers false.
    if (strDir.empty()) {
        CCLog("DEFAULTS: no Documents directory; values are kept in memory only");
        return;
    }
    m_strPath = strDir + "/" + kFileName;
    std::string strData;
    // The path is already set, so a later synchronize can create the file.
    if (!CCAtomicFile::read(m_strPath, strData)) return;  // nothing saved yet
    CCPlistNode oRoot;
    // A root that is not a dictionary is treated like a parse failure; the file is left as it is
    // until the next successful synchronize overwrites it.
    if (!CCPlistReader::parse(strData.data(), strData.size(), oRoot, m_strPath.c_str()) ||
        oRoot.eKind != CCPlistNode::kDict) {
        CCLog("DEFAULTS: [%s] unreadable; starting empty", m_strPath.c_str());
        return;
    }
    // Entries are moved out of the parsed root; if a key appears twice, the later entry wins.
    for (auto& entry : oRoot.vecEntries) m_mapValues[entry.first] = std::move(entry.second);
}

const CCPlistNode* CCDefaultsStore::findLocked(const std::string& strKey) {
    loadLocked();
    auto it = m_mapValues.find(strKey);
    // The pointer is into the map and is only good while the lock is held and the key is not
    // removed.
    return it == m_mapValues.end() ? nullptr : &it->second;
}

bool CCDefaultsStore::hasKey(const std::string& strKey) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    return findLocked(strKey) != nullptr;
}

bool CCDefaultsStore::boolForKey(const std::string& strKey, bool bDefault) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    const CCPlistNode* p = findLocked(strKey);
    if (p == nullptr) return bDefault;
    // A string goes through textBool, and every other kind is true when non-zero. So the string
    // "0.5" is false, but the real 0.5 is true.
    return p->eKind == CCPlistNode::kString ? textBool(p->strValue) : numberOf(*p) != 0.0;
}

int CCDefaultsStore::intForKey(const std::string& strKey, int nDefault) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    const CCPlistNode* p = findLocked(strKey);
    if (p == nullptr) return nDefault;
    // atoi reads a leading integer: "12abc" gives 12.
    if (p->eKind == CCPlistNode::kString) return std::atoi(p->strValue.c_str());
    if (p->eKind == CCPlistNode::kInteger) return static_cast<int>(p->nInteger);
    double d = numberOf(*p);
    // Reals and bools are clamped to the int range, then truncated toward zero: 3e9 gives
    // 2147483647, and -2.7 gives -2.
    return d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(d);
}

float CCDefaultsStore::floatForKey(const std::string& strKey, float fDefault) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    const CCPlistNode* p = findLocked(strKey);
    return p == nullptr ? fDefault : static_cast<float>(numberOf(*p));
}

double CCDefaultsStore::doubleForKey(const std::string& strKey, double dDefault) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    const CCPlistNode* p = findLocked(strKey);
    return p == nullptr ? dDefault : numberOf(*p);
}

std::string CCDefaultsStore::stringForKey(const std::string& strKey, const std::string& strDefault) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    const CCPlistNode* p = findLocked(strKey);
    if (p == nullptr) return strDefault;
    // Non-string values are turned into text by numberText.
    return p->eKind == CCPlistNode::kString ? p->strValue : p->numberText();
}

void CCDefaultsStore::set(const std::string& strKey, CCPlistNode oValue) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    loadLocked();
    // The new node replaces the old one whole, kind included, so setInt after setString changes
    // the stored type.
    m_mapValues[strKey] = std::move(oValue);
    m_bDirty = true;
}

void CCDefaultsStore::setBool(const std::string& strKey, bool bValue) { set(strKey, CCPlistNode::makeBool(bValue)); }

void CCDefaultsStore::setInt(const std::string& strKey, int nValue) { set(strKey, CCPlistNode::makeInteger(nValue)); }

void CCDefaultsStore::setFloat(const std::string& strKey, float fValue) {
    set(strKey, CCPlistNode::makeReal(static_cast<double>(fValue)));
}

void CCDefaultsStore::setDouble(const std::string& strKey, double dValue) {
    set(strKey, CCPlistNode::makeReal(dValue));
}

void CCDefaultsStore::setString(const std::string& strKey, const std::string& strValue) {
    set(strKey, CCPlistNode::makeString(strValue));
}

void CCDefaultsStore::remove(const std::string& strKey) {
    std::lock_guard<std::mutex> oLock(m_mutex);
    loadLocked();
    // The store becomes dirty only when a key was actually erased; removing an absent key leaves
    // it as it was.
    m_bDirty = m_mapValues.erase(strKey) > 0 || m_bDirty;
}

bool CCDefaultsStore::synchronize() {
    std::lock_guard<std::mutex> oLock(m_mutex);
    loadLocked();
    // An unchanged store answers true without touching the file, even when there is no path.
    if (!m_bDirty) return true;
    if (m_strPath.empty()) return false;
    CCPlistNode oRoot;
    oRoot.eKind = CCPlistNode::kDict;
    // The map iterates in key order, so the file lists its entries sorted by key.
    for (const auto& entry : m_mapValues) oRoot.vecEntries.emplace_back(entry.first, entry.second);
    if (!CCPlistWriter::writeNode(oRoot, m_strPath)) return false;
    // Dirty is cleared only after a successful write, so a failed write is tried again by the next
    // synchronize.
    m_bDirty = false;
    return true;
}

}  // namespace e2d
