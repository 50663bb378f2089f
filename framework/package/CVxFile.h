// CVxFile: one mounted package slot with its disk overlay (patch directory, then
// resource directory) and the handles opened through it.
#pragma once
#include <stdint.h>
#include <set>
#include "CVxLock.h"
#include "StringT.h"

class CVxPackage;
class CVxFileHandle;
class CVxDiskListing;

class CVxFile {
public:
    // The slot reads its two overlay directories from these strings, and skips a
    // directory the listing (of the patch, then the resource directory) says lacks the
    // path (all owned by the manager; without a listing every candidate is statted).
    CVxFile(const StringT<char>& strResPath, const StringT<char>& strPatchPath, CVxDiskListing* pListing = nullptr);
    virtual ~CVxFile();  // destroys the package and every handle still open
    CVxFile(const CVxFile&) = delete;
    CVxFile& operator=(const CVxFile&) = delete;

    // Names the slot (name up to its last dot), keys it and opens its package; a VXR_* code.
    unsigned Open(const StringT<char>& strName);
    uint32_t GetKey() const { return m_uKey; }
    const StringT<char>& GetName() const { return m_strName; }

    // True when the normalised path is found with the where mode; a disk hit fills
    // *pstrDisk (may be NULL), any hit fills *puSize (may be NULL).
    bool Resolve(int nWhere, const StringT<char>& strPath, StringT<char>* pstrDisk, unsigned* puSize) const;

    unsigned OpenHandle(const StringT<char>& strPath, CVxFileHandle** ppHandle);
    unsigned CloseHandle(CVxFileHandle* pHandle);
    void CloseAllHandles();
    // Bytes read, or -1 (a package handle reads all or nothing).
    int Read(CVxFileHandle* pHandle, void* pBuffer, unsigned uLength);

    // Whole-file reads into a malloc'd buffer; outputs written only on VXR_OK.
    unsigned ReadFile(const StringT<char>& strPath, unsigned char** ppBuffer, unsigned* puSize, int nWhere);
    static unsigned ReadDiskFile(const StringT<char>& strDisk, unsigned char** ppBuffer, unsigned* puSize);
    unsigned ReadPackageFile(const StringT<char>& strPath, unsigned char** ppBuffer, unsigned* puSize);

private:
    bool ResolveDisk(const StringT<char>& strPath, StringT<char>* pstrDisk, unsigned* puSize) const;
    bool ResolvePackage(const StringT<char>& strPath, unsigned* puSize) const;

    uint32_t m_uKey;
    StringT<char> m_strName;
    CVxPackage* m_pPackage;
    std::set<CVxFileHandle*> m_setHandles;
    CVxLock m_lock;  // guards m_setHandles
    const StringT<char>& m_strResPath;
    const StringT<char>& m_strPatchPath;
    CVxDiskListing* m_pListing;
};
