// Writer of resource package files and of a bundle (one package per top-level
// directory plus the "ini/data.ini" list); also reads a package's raw index back.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>
#include "VxPackFormat.h"

class CPackBuilder {
public:
    // Adds one resource; the path is normalised, and a later add of the same path
    // (in any letter case) replaces the earlier one. False with a message for a
    // path that is empty, climbs with "..", or collides by hash with another path.
    bool AddFile(const std::string& strPath, const std::string& strBytes, std::string* pstrError);
    // Adds every regular file below strDir as "<strPrefix>/<relative path>"
    // (just the relative path when the prefix is empty).
    bool AddTree(const std::string& strDir, const std::string& strPrefix, std::string* pstrError);
    // Writes header, data and the index sorted by hash; false with a message on failure.
    bool Write(const std::string& strFile, std::string* pstrError) const;

    size_t GetCount() const { return m_mapEntries.size(); }
    void Clear() { m_mapEntries.clear(); }

    // Word 0 of every package this builder writes ("VXPK").
    static constexpr uint32_t kMagic = 0x4B505856u;

private:
    struct Entry {
        std::string strPath;    // as normalised
        std::string strBytes;   // content, or empty with strSource set
        std::string strSource;  // disk file read at write time
    };
    bool AddEntry(const std::string& strPath, Entry entry, std::string* pstrError);

    std::map<uint32_t, Entry> m_mapEntries;  // by name hash
};

// Builds a resource directory from a source tree: each top-level directory D becomes
// the package "<D><strExt>" (serving the paths "D/..."), each name in vecLoose and each
// top-level file is copied as it is, and "ini/data.ini" lists the packages in name order.
bool BuildBundle(const std::string& strSrc, const std::string& strOut, const std::string& strExt,
                 const std::vector<std::string>& vecLoose, std::vector<std::string>* pvecPackages,
                 std::string* pstrError);

// Reads a package's header and every raw index entry (in file order, unchecked).
bool ReadPackageIndex(const std::string& strFile, CPackHeader& header, std::vector<CFileBlockInfo>& vecEntries,
                      uint64_t& uFileSize, std::string* pstrError);
