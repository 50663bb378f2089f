// CCDefaultsStore: the durable key-value store behind the user defaults: typed
// numbers (bool, int, float, double) and strings under string keys, kept in
// memory and written to "UserDefaults.plist" in the Documents directory on
// synchronize, atomically, so the file is readable after a crash at any point.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "support/CCPlistNode.h"

namespace e2d {

class CCDefaultsStore {
public:
    static constexpr const char* kFileName = "UserDefaults.plist";

    // The process-wide store, loaded from the Documents directory on first use.
    static CCDefaultsStore& shared();
    // Forgets what is in memory; the next use loads the file again (tests).
    static void reset();

    bool hasKey(const std::string& strKey);
    // Conversions as the platform store makes them; the default when absent.
    bool boolForKey(const std::string& strKey, bool bDefault);
    int intForKey(const std::string& strKey, int nDefault);
    float floatForKey(const std::string& strKey, float fDefault);
    double doubleForKey(const std::string& strKey, double dDefault);
    std::string stringForKey(const std::string& strKey, const std::string& strDefault);

    void setBool(const std::string& strKey, bool bValue);
    void setInt(const std::string& strKey, int nValue);
    void setFloat(const std::string& strKey, float fValue);
    void setDouble(const std::string& strKey, double dValue);
    void setString(const std::string& strKey, const std::string& strValue);
    void remove(const std::string& strKey);

    // Writes the store when it changed; false (and a log line) when it cannot.
    bool synchronize();
    // The file the store lives in ("" without a Documents directory).
    std::string filePath();

private:
    CCDefaultsStore() = default;
    void loadLocked();
    void set(const std::string& strKey, CCPlistNode oValue);
    // The value under the key, or null; the lock must be held.
    const CCPlistNode* findLocked(const std::string& strKey);

    std::mutex m_mutex;
    bool m_bLoaded = false;
    bool m_bDirty = false;
    std::string m_strPath;
    std::map<std::string, CCPlistNode> m_mapValues;
};

}  // namespace e2d
