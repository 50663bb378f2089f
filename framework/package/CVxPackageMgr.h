// CVxPackageMgr: the mounted package slots in mount order and the two overlay
// directories; answers every resource lookup of the package API.
#pragma once
#include <stdint.h>
#include <memory>
#include <vector>
#include "StringT.h"
#include "TSingleton.h"

class CVxDiskListing;
class CVxFile;
class CVxFileHandle;

class CVxPackageMgr : public TSingleton<CVxPackageMgr> {
public:
    CVxPackageMgr();
    ~CVxPackageMgr();  // unmounts what is still mounted (not virtual: nothing derives from it)
    CVxPackageMgr(const CVxPackageMgr&) = delete;
    CVxPackageMgr& operator=(const CVxPackageMgr&) = delete;

    // True while an instance exists (a check that does not log).
    static bool Exists() { return s_nLive > 0; }

    // Stores both directories (NULL is empty) and mounts the packages of "ini/data.ini". VXR_OK.
    unsigned Init(const char* szResPath, const char* szPatchPath);
    unsigned AddPackage(const char* szName);
    unsigned RemovePackage(const char* szName);  // NULL: RemoveAll
    void RemoveAll();

    bool Exists(const char* szPath, int nWhere) const;
    unsigned ReadFile(const char* szPath, unsigned char** ppBuffer, unsigned* puSize) const;
    unsigned OpenFile(const char* szPath, CVxFileHandle** ppHandle) const;
    // The first slot whose key is the hash of the path's first directory, or NULL.
    CVxFile* FindPackage(const StringT<char>& strPath) const;

    const StringT<char>& GetResPath() const { return m_strResPath; }
    const StringT<char>& GetPatchPath() const { return m_strPatchPath; }
    size_t GetPackageCount() const { return m_vecSlots.size(); }

private:
    // Normalises and checks a caller's path; VXR_OK or VXR_BAD_PATH.
    static unsigned PreparePath(const char* szPath, StringT<char>& strOut);
    // FindPackage, falling back to the first slot; NULL when nothing is mounted.
    CVxFile* SlotForRead(const StringT<char>& strPath) const;
    void ReadPackageList();

    std::vector<CVxFile*> m_vecSlots;
    StringT<char> m_strResPath;
    StringT<char> m_strPatchPath;
    // What the patch and resource directories hold, shared by every slot.
    std::unique_ptr<CVxDiskListing> m_pListing;

    static int s_nLive;
};
