// The package API: plain functions over the package manager singleton, the handle
// functions, and the whole-file reads of CVxFilePack.
#include "VxPackages.h"
#include <limits.h>
#include <stdlib.h>
#include "CVxFile.h"
#include "CVxFileHandle.h"
#include "CVxPackageMgr.h"
#include "VxLog.h"

// Used in log lines; any code not listed gives "VXR_UNKNOWN".
const char* VxPackagesResultText(unsigned uResult) {
    switch (uResult) {
        case VXR_OK: return "VXR_OK";
        case VXR_BAD_PATH: return "VXR_BAD_PATH";
        case VXR_OUT_OF_RANGE: return "VXR_OUT_OF_RANGE";
        case VXR_NOT_FOUND: return "VXR_NOT_FOUND";
        case VXR_OPEN_FAILED: return "VXR_OPEN_FAILED";
        case VXR_READ_FAILED: return "VXR_READ_FAILED";
        case VXR_NO_MEMORY: return "VXR_NO_MEMORY";
        default: return "VXR_UNKNOWN";
    }
}

// ---- mounting ---------------------------------------------------------------------

unsigned VxPackagesInit(const char* szResPath, const char* szPatchPath) {
    if (CVxPackageMgr::Exists()) {
        // A second init would orphan the mounted packages: start again from nothing.
        WriteLog("PKG: package manager initialised twice; remounting");
        // A NULL remove unmounts everything and releases the singleton, so CreateSingleton below
        // builds a fresh manager.
        VxPackagesRemove(nullptr);
    }
    if (!CVxPackageMgr::CreateSingleton()) return VXR_NO_MEMORY;
    // Init always returns VXR_OK; failures of single packages appear only in the log.
    return SINGLETON(CVxPackageMgr).Init(szResPath, szPatchPath);
}

unsigned VxPackagesAdd(const char* szName) {
    CVxPackageMgr* pMgr = CVxPackageMgr::GetSingletonPtr();
    return pMgr ? pMgr->AddPackage(szName) : (unsigned)VXR_NOT_FOUND;
}

unsigned VxPackagesRemove(const char* szName) {
    CVxPackageMgr* pMgr = CVxPackageMgr::GetSingletonPtr();
    // Removing with no manager succeeds, and RemovePackage's result is not passed on.
    if (!pMgr) return VXR_OK;
    pMgr->RemovePackage(szName);
    // Only a NULL name releases the manager; a named remove leaves it alive even with no slots.
    if (!szName) CVxPackageMgr::ReleaseSingleton();
    return VXR_OK;
}

// ---- whole files ------------------------------------------------------------------

int VxPackagesExists(const char* szPath, int nWhere) {
    CVxPackageMgr* pMgr = CVxPackageMgr::GetSingletonPtr();
    return (pMgr && pMgr->Exists(szPath, nWhere)) ? 1 : 0;
}

unsigned VxPackagesReadFile(const char* szPath, unsigned char** ppBuffer, unsigned* puSize) {
    CVxPackageMgr* pMgr = CVxPackageMgr::GetSingletonPtr();
    if (!pMgr) return VXR_NOT_FOUND;
    unsigned char* pBuffer = nullptr;
    unsigned uSize = 0;
    unsigned uResult = pMgr->ReadFile(szPath, &pBuffer, &uSize);
    if (uResult != VXR_OK) return uResult;
    // With ppBuffer NULL the bytes are freed at once, so the call serves as a check for existence
    // and size.
    if (ppBuffer) *ppBuffer = pBuffer;
    else free(pBuffer);
    if (puSize) *puSize = uSize;
    return VXR_OK;
}

int VxPackagesFreeBuffer(void* pBuffer) {
    free(pBuffer);
    return 0;
}

// ---- handles ----------------------------------------------------------------------

unsigned VxPackagesOpen(const char* szPath, CVxFileHandle** ppHandle) {
    // A NULL out-pointer is reported as VXR_BAD_PATH.
    if (!ppHandle) return VXR_BAD_PATH;
    CVxPackageMgr* pMgr = CVxPackageMgr::GetSingletonPtr();
    if (!pMgr) return VXR_NOT_FOUND;
    return pMgr->OpenFile(szPath, ppHandle);
}

unsigned VxPackagesClose(CVxFileHandle* pHandle) {
    // Returns 1 for a NULL handle or one without an owner, otherwise the owner's result.
    if (!pHandle || !pHandle->m_pOwner) return 1;
    return pHandle->m_pOwner->CloseHandle(pHandle);
}

int VxPackagesRead(void* pBuffer, unsigned uSize, unsigned uCount, CVxFileHandle* pHandle) {
    if (!pHandle || !pHandle->m_pOwner) return -1;
    // The product is taken in 64 bits so it cannot wrap: uSize 4 with uCount 0x40000000 is 2^32,
    // which is over INT_MAX, so the call fails.
    unsigned long long uBytes = (unsigned long long)uSize * uCount;
    if (uBytes > (unsigned long long)INT_MAX) return -1;
    int nRead = pHandle->m_pOwner->Read(pHandle, pBuffer, (unsigned)uBytes);
    // Whole items only: 10 bytes read with uSize 4 gives 2. Zero and negative results pass through
    // unchanged.
    return nRead > 0 ? (int)((unsigned)nRead / uSize) : nRead;
}

int VxPackagesSize(CVxFileHandle* pHandle) { return pHandle ? (int)pHandle->m_uSize : -1; }

// ---- CVxFilePack ------------------------------------------------------------------

bool CVxFilePack::Read(const StringT<char>& strPath, std::vector<char>& vecBytes, int nFlag) {
    CVxFileHandle* pHandle = nullptr;
    if (VxPackagesOpen(strPath.c_str(), &pHandle) != VXR_OK || !pHandle) return false;
    int nSize = VxPackagesSize(pHandle);
    bool bOk = false;
    // An empty entry counts as a failure and leaves vecBytes as it was.
    if (nSize >= 1) {
        vecBytes.clear();
        vecBytes.resize((size_t)nSize);
        int nRead = VxPackagesRead(vecBytes.data(), 1, (unsigned)nSize, pHandle);
        bOk = nRead > 0;
        if (bOk) vecBytes.resize((size_t)nRead);  // a disk file that shrank since open
        // Flag 1 appends a terminating NUL after the bytes read.
        if (nFlag == 1) vecBytes.push_back('\0');
    }
    VxPackagesClose(pHandle);
    return bOk;
}

StringT<char> CVxFilePack::Open(const StringT<char>& strPath) {
    std::vector<char> vecBytes;
    // An empty result stands for a failed read and for an empty entry alike.
    if (!Read(strPath, vecBytes, 0)) return StringT<char>();
    return StringT<char>(vecBytes.data(), vecBytes.size());
}
