// CVxPackageMgr: mounting from the package list, slot choice by first directory,
// and the lookups behind the package API.
#include "CVxPackageMgr.h"
#include <ctype.h>
#include <stdio.h>
#include "CVxDiskListing.h"
#include "CVxFile.h"
#include "CVxFileHandle.h"
#include "IVxMemery.h"
#include "VxLog.h"
#include "VxPackFormat.h"
#include "VxPackages.h"

namespace {

// The size is checked before each 4096-byte chunk is read, so the list text can grow to at most
// this limit plus one chunk less a byte.
const size_t kMaxListBytes = 1 << 20;  // the package list is a few names
// Longer names are logged and skipped, and the list's later names are still mounted.
const size_t kMaxListName = 1023;

}  // namespace

// Counts live instances, so the static Exists() can answer without touching the singleton.
int CVxPackageMgr::s_nLive = 0;

// m_pListing is declared after both path members, so they are already constructed when the listing
// receives them; Init fills them in later.
CVxPackageMgr::CVxPackageMgr() : m_pListing(new CVxDiskListing(m_strPatchPath, m_strResPath)) { ++s_nLive; }

CVxPackageMgr::~CVxPackageMgr() {
    // Every slot is deleted here, before the members are destroyed, so no slot outlives
    // m_pListing, the listing every slot was given.
    RemoveAll();
    --s_nLive;
}

// Earlier slots stay mounted, and a failed list entry is only logged, so this always returns
// VXR_OK.
unsigned CVxPackageMgr::Init(const char* szResPath, const char* szPatchPath) {
    m_strResPath = szResPath;
    m_strPatchPath = szPatchPath;
    ReadPackageList();
    return VXR_OK;
}

void CVxPackageMgr::ReadPackageList() {
    StringT<char> strList;
    strList.Format("%s/ini/data.ini", m_strResPath.c_str());
    FILE* fp = fopen(strList.c_str(), "rb");
    // A missing list file mounts nothing and logs nothing.
    if (!fp) return;
    StringT<char> strText;
    char chunk[4096];
    size_t n;
    while (strText.size() < kMaxListBytes && (n = fread(chunk, 1, sizeof(chunk), fp)) > 0) strText.append(chunk, n);
    fclose(fp);

    // The text is split on white space: "a.pak  b.pak\n" yields "a.pak" and then "b.pak".
    size_t pos = 0;
    while (pos < strText.size()) {
        while (pos < strText.size() && isspace((unsigned char)strText[pos])) ++pos;
        size_t end = pos;
        while (end < strText.size() && !isspace((unsigned char)strText[end])) ++end;
        // This happens only when the text ends in white space.
        if (end == pos) break;
        StringT<char> strName(strText.substr(pos, end - pos));
        pos = end;
        if (strName.size() > kMaxListName) {
            WriteLog("PKG: [%s] package name too long, skipped", strList.c_str());
            continue;
        }
        // Packages mount in list order, and a failure does not stop the remaining names.
        unsigned uResult = AddPackage(strName.c_str());
        if (uResult != VXR_OK) WriteLog("PKG: [%s] not mounted: %s", strName.c_str(), VxPackagesResultText(uResult));
    }
}

// The slot key is the case-folded hash of the file name without its last extension. "data/UI.pak"
// and "ui.pak" share a key, so the second returns VXR_OK without mounting. A name with no dot in
// its last part is VXR_BAD_PATH.
unsigned CVxPackageMgr::AddPackage(const char* szName) {
    StringT<char> strName, strBase;
    if (!szName || !NormalizePath(szName, strName) || strName.empty()) return VXR_BAD_PATH;
    if (HasParentRef(strName)) {
        WriteLog("PKG: [%s] package name climbs out of the resource directory", strName.c_str());
        return VXR_BAD_PATH;
    }
    if (!GetBaseName(strName, strBase)) return VXR_BAD_PATH;
    uint32_t uKey = HashName(strBase.c_str());
    for (CVxFile* pSlot : m_vecSlots)
        if (pSlot->GetKey() == uKey) return VXR_OK;

    CVxFile* pSlot = VX_NEW(CVxFile, m_strResPath, m_strPatchPath, m_pListing.get());
    if (!pSlot) return VXR_NO_MEMORY;
    // A slot that fails to open is deleted, so m_vecSlots holds only opened slots.
    unsigned uResult = pSlot->Open(strName);
    if (uResult != VXR_OK) {
        VX_DELETE(pSlot);
        return uResult;
    }
    m_vecSlots.push_back(pSlot);
    return VXR_OK;
}

// Malformed or unknown names still give VXR_OK. Every slot with the key is dropped, and the rest
// keep their mount order.
unsigned CVxPackageMgr::RemovePackage(const char* szName) {
    if (!szName) {
        RemoveAll();
        return VXR_OK;
    }
    StringT<char> strName, strBase;
    if (!NormalizePath(szName, strName) || !GetBaseName(strName, strBase)) return VXR_OK;
    uint32_t uKey = HashName(strBase.c_str());
    std::vector<CVxFile*> vecKeep;
    for (CVxFile* pSlot : m_vecSlots) {
        if (pSlot->GetKey() == uKey) VX_DELETE(pSlot);
        else vecKeep.push_back(pSlot);
    }
    m_vecSlots.swap(vecKeep);
    return VXR_OK;
}

void CVxPackageMgr::RemoveAll() {
    for (CVxFile* pSlot : m_vecSlots) VX_DELETE(pSlot);
    m_vecSlots.clear();
}

// ---- lookups ----------------------------------------------------------------------

unsigned CVxPackageMgr::PreparePath(const char* szPath, StringT<char>& strOut) {
    // Backslashes become slashes before the check, so "a\\..\\b" is refused while "a/..b" passes.
    if (!szPath || !*szPath || !NormalizePath(szPath, strOut)) return VXR_BAD_PATH;
    if (HasParentRef(strOut)) {
        WriteLog("PKG: [%s] path with '..' refused", strOut.c_str());
        return VXR_BAD_PATH;
    }
    return VXR_OK;
}

CVxFile* CVxPackageMgr::FindPackage(const StringT<char>& strPath) const {
    // "ui/img/x.png" hashes "ui" and so matches a slot mounted from "ui.pak".
    uint32_t uKey = HashFirstDir(strPath);
    for (CVxFile* pSlot : m_vecSlots)
        if (pSlot->GetKey() == uKey) return pSlot;
    return nullptr;
}

CVxFile* CVxPackageMgr::SlotForRead(const StringT<char>& strPath) const {
    CVxFile* pSlot = FindPackage(strPath);
    // Exists does not use this fallback, so it can report false for a path that ReadFile and
    // OpenFile still serve from the earliest mounted slot.
    if (!pSlot && !m_vecSlots.empty()) pSlot = m_vecSlots.front();
    return pSlot;
}

bool CVxPackageMgr::Exists(const char* szPath, int nWhere) const {
    StringT<char> strPath;
    if (PreparePath(szPath, strPath) != VXR_OK) return false;
    CVxFile* pSlot = FindPackage(strPath);
    return pSlot && pSlot->Resolve(nWhere, strPath, nullptr, nullptr);
}

unsigned CVxPackageMgr::ReadFile(const char* szPath, unsigned char** ppBuffer, unsigned* puSize) const {
    StringT<char> strPath;
    unsigned uResult = PreparePath(szPath, strPath);
    if (uResult != VXR_OK) return uResult;
    CVxFile* pSlot = SlotForRead(strPath);
    if (!pSlot) return VXR_NOT_FOUND;
    return pSlot->ReadFile(strPath, ppBuffer, puSize, VX_WHERE_ALL);
}

unsigned CVxPackageMgr::OpenFile(const char* szPath, CVxFileHandle** ppHandle) const {
    StringT<char> strPath;
    unsigned uResult = PreparePath(szPath, strPath);
    if (uResult != VXR_OK) return uResult;
    CVxFile* pSlot = SlotForRead(strPath);
    if (!pSlot) {
        *ppHandle = nullptr;
        return VXR_NOT_FOUND;
    }
    return pSlot->OpenHandle(strPath, ppHandle);
}
