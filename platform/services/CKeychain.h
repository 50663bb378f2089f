// CKeychain: the keychain of the Linux host: items (key to value) per access group,
// kept in one owner-only file under the Documents directory and written whole and
// atomically. Values are secrets: they are never logged.
#pragma once

#include <map>
#include <string>

class CKeychain {
public:
    // strFile: the store's path; its directory must exist.
    explicit CKeychain(const std::string& strFile);

    // The value stored under the group and key; false when there is none.
    bool Get(const std::string& strGroup, const std::string& strKey, std::string& strValue);
    // Stores the value and writes the file; false (the item not kept) when the file
    // cannot be written.
    bool Set(const std::string& strGroup, const std::string& strKey, const std::string& strValue);
    const std::string& File() const { return m_strFile; }

    // The store's file name in the Documents directory.
    static const char* FileName() { return "Keychain.dat"; }

private:
    // Reads the file once; a missing file is an empty store, an unreadable one is
    // logged (without its content) and read as empty.
    void Load();
    bool Save(const std::map<std::string, std::map<std::string, std::string>>& items) const;

    std::string m_strFile;
    bool m_bLoaded = false;
    std::map<std::string, std::map<std::string, std::string>> m_items;
};

// Writes the bytes as the whole file, owner-only (0600), through a temporary file
// renamed over the target; false when any step fails (the target is then unchanged).
bool WriteOwnerOnlyFileAtomic(const std::string& strPath, const std::string& strBytes);
