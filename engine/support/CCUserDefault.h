// CCUserDefault: the scripts' small persistent key-value store (booleans,
// integers, floats, doubles, strings). Values live in the durable defaults
// store; a legacy "UserDefault.xml" in the Caches directory is still searched
// first and each key found there moves to the store at its first use.
#pragma once

#include <string>

namespace e2d {

class CCUserDefault {
public:
    ~CCUserDefault() = default;

    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    float getFloatForKey(const char* pKey);
    float getFloatForKey(const char* pKey, float defaultValue);
    double getDoubleForKey(const char* pKey);
    double getDoubleForKey(const char* pKey, double defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    // Setters drop the key from the legacy file first; they do not write the store.
    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setFloatForKey(const char* pKey, float value);
    void setDoubleForKey(const char* pKey, double value);
    void setStringForKey(const char* pKey, const std::string& value);

    // Writes the store to disk.
    void flush();

    // The one instance, made on first use (the legacy path is computed then).
    static CCUserDefault* sharedUserDefault();
    // Forgets the instance; the legacy path stays.
    static void purgeSharedUserDefault();
    // The legacy file's path.
    static const std::string& getXMLFilePath();
    // True when the legacy file opens for reading.
    static bool isXMLFileExist();

private:
    CCUserDefault() = default;
    static void initXMLFilePath();
    // The text of the key's legacy element and whether one was found with a
    // first child; an element without one is removed.
    static bool takeLegacyValue(const char* pKey, std::string& strValue);
    // A getter: the legacy value moved to the store, else the store's value.
    template <typename T, typename Convert, typename Set, typename Read>
    T getValue(const char* pKey, T tDefault, Convert convert, Set set, Read read);
    // A setter: drops the legacy key, then stores through the callable.
    template <typename Store>
    void setValue(const char* pKey, Store store);
    // Removes the key's legacy element when it is there.
    static void dropLegacyKey(const char* pKey);

    static CCUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
};

}  // namespace e2d
