// CVxFile: resolution of a resource path over the patch directory, the resource
// directory and the slot's package; whole-file reads and handle reads.
#include "CVxFile.h"
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include "CVxDiskListing.h"
#include "CVxFileHandle.h"
#include "CVxPackage.h"
#include "IVxMemery.h"
#include "VxLog.h"
#include "VxPackages.h"

namespace {

// A candidate counts when it is a regular file (a directory, FIFO or device never does).
bool StatRegular(const StringT<char>& strDisk, unsigned* puSize) {
    struct stat st;
    if (::stat(strDisk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (puSize) *puSize = (unsigned)st.st_size;
    return true;
}

}  // namespace

// The directory strings are held by reference, so a change the owner makes to them applies from
// the next resolution on; the listing is borrowed, never deleted here.
CVxFile::CVxFile(const StringT<char>& strResPath, const StringT<char>& strPatchPath, CVxDiskListing* pListing)
    : m_uKey(0), m_pPackage(nullptr), m_strResPath(strResPath), m_strPatchPath(strPatchPath), m_pListing(pListing) {}

CVxFile::~CVxFile() {
    CloseAllHandles();
    VX_DELETE(m_pPackage);
}

unsigned CVxFile::Open(const StringT<char>& strName) {
    size_t dot = strName.rfind('.');
    // The stem drops everything from the last dot: "ui.pak" gives "ui" and "a.b.pak" gives "a.b".
    // The key hashes that stem, while the package opens under the full name.
    m_strName = (dot == StringT<char>::npos) ? strName : StringT<char>(strName.substr(0, dot));
    m_uKey = HashPath(m_strName.c_str());
    m_pPackage = VX_NEW(CVxPackage);
    // If the package open fails, m_pPackage stays allocated and the destructor deletes it.
    if (!m_pPackage) return VXR_NO_MEMORY;
    return m_pPackage->Open(m_strResPath.c_str(), strName.c_str());
}

// ---- resolution -------------------------------------------------------------------

bool CVxFile::ResolveDisk(const StringT<char>& strPath, StringT<char>* pstrDisk, unsigned* puSize) const {
    // The patch directory comes first, so a patched file shadows the resource directory's copy.
    const StringT<char>* dirs[2] = {&m_strPatchPath, &m_strResPath};
    // Bit 0 of the mask stands for dirs[0] (patch) and bit 1 for dirs[1] (resource); with no
    // listing both bits are set and both candidates are statted.
    const unsigned uMay = m_pListing ? m_pListing->MayHold(strPath) : 3u;
    for (int i = 0; i < 2; ++i) {
        const StringT<char>* pDir = dirs[i];
        if (pDir->empty()) continue;  // never resolve against the working directory
        if (!(uMay & (1u << i))) continue;
        // The directory is joined to the path with no separator added, e.g. "res/" + "ui/a.png".
        StringT<char> strDisk = *pDir + strPath;
        if (StatRegular(strDisk, puSize)) {
            if (pstrDisk) *pstrDisk = strDisk;
            return true;
        }
    }
    return false;
}

bool CVxFile::ResolvePackage(const StringT<char>& strPath, unsigned* puSize) const {
    return m_pPackage && m_pPackage->Find(strPath.c_str(), puSize);
}

bool CVxFile::Resolve(int nWhere, const StringT<char>& strPath, StringT<char>* pstrDisk, unsigned* puSize) const {
    switch (nWhere) {
        // The package is searched only when neither directory holds a regular file at the path.
        case VX_WHERE_ALL: return ResolveDisk(strPath, pstrDisk, puSize) || ResolvePackage(strPath, puSize);
        case VX_WHERE_DISK: return ResolveDisk(strPath, pstrDisk, puSize);
        case VX_WHERE_PACKAGE: return ResolvePackage(strPath, puSize);
        default: return false;
    }
}

// ---- whole-file reads -------------------------------------------------------------

unsigned CVxFile::ReadFile(const StringT<char>& strPath, unsigned char** ppBuffer, unsigned* puSize, int nWhere) {
    StringT<char> strDisk;
    // Where 0 missing the disk reads the entry, whose own lookup answers not found.
    if (nWhere == VX_WHERE_ALL && !ResolveDisk(strPath, &strDisk, nullptr))
        return ReadPackageFile(strPath, ppBuffer, puSize);
    // With VX_WHERE_ALL, execution gets here only after a disk hit, so the disk is resolved a
    // second time. The other modes resolve once.
    if (!Resolve(nWhere, strPath, &strDisk, nullptr)) return VXR_NOT_FOUND;
    // A package-only resolve never fills strDisk, so an empty strDisk after success means the
    // package holds the entry.
    if (nWhere != VX_WHERE_PACKAGE && !strDisk.empty()) return ReadDiskFile(strDisk, ppBuffer, puSize);
    return ReadPackageFile(strPath, ppBuffer, puSize);
}

unsigned CVxFile::ReadDiskFile(const StringT<char>& strDisk, unsigned char** ppBuffer, unsigned* puSize) {
    FILE* fp = fopen(strDisk.c_str(), "rb");
    if (!fp) return VXR_OPEN_FAILED;
    // The size comes from seeking to the end. A failed seek or ftello gives -1, and a size above
    // UINT_MAX is refused because *puSize is unsigned.
    off_t size = (fseeko(fp, 0, SEEK_END) == 0) ? ftello(fp) : -1;
    if (size < 0 || size > (off_t)UINT_MAX || fseeko(fp, 0, SEEK_SET) != 0) {
        WriteLog("PKG: [%s] cannot take the size of the file", strDisk.c_str());
        fclose(fp);
        return VXR_READ_FAILED;
    }
    // An empty file gets a one-byte buffer, so a success always hands back a non-null pointer,
    // with a size of 0.
    unsigned char* pBuffer = static_cast<unsigned char*>(malloc(size > 0 ? (size_t)size : 1));
    if (!pBuffer) {
        fclose(fp);
        return VXR_NO_MEMORY;
    }
    // If the file shrinks after its size is taken, the read comes up short and fails instead of
    // returning part of the data.
    size_t uRead = fread(pBuffer, 1, (size_t)size, fp);
    fclose(fp);
    if (uRead != (size_t)size) {
        free(pBuffer);
        return VXR_READ_FAILED;
    }
    *ppBuffer = pBuffer;
    *puSize = (unsigned)size;
    return VXR_OK;
}

unsigned CVxFile::ReadPackageFile(const StringT<char>& strPath, unsigned char** ppBuffer, unsigned* puSize) {
    const CFileBlockInfo* pBlock = m_pPackage ? m_pPackage->GetBlockInfo(strPath.c_str()) : nullptr;
    if (!pBlock) return VXR_NOT_FOUND;
    // A damaged entry fails before a buffer of its claimed size is taken.
    if (!m_pPackage->BlockFits(pBlock)) {
        WriteLog("PKG: [%s] entry past end of package %s", strPath.c_str(), m_pPackage->GetPath().c_str());
        return VXR_READ_FAILED;
    }
    unsigned char* pBuffer = static_cast<unsigned char*>(malloc(pBlock->uSize ? pBlock->uSize : 1));
    if (!pBuffer) return VXR_NO_MEMORY;
    // ReadBlock checks the range and the file bounds again; on any failure the buffer is freed and
    // the outputs are left untouched.
    unsigned uResult = m_pPackage->ReadBlock(pBlock, pBuffer, pBlock->uSize, 0);
    if (uResult != VXR_OK) {
        free(pBuffer);
        return uResult;
    }
    *ppBuffer = pBuffer;
    *puSize = pBlock->uSize;
    return VXR_OK;
}

// ---- handles ----------------------------------------------------------------------

unsigned CVxFile::OpenHandle(const StringT<char>& strPath, CVxFileHandle** ppHandle) {
    StringT<char> strDisk;
    unsigned uSize = 0;
    int nKind = CVxFileHandle::KIND_DISK;
    const CFileBlockInfo* pBlock = nullptr;
    // The disk comes first, as in VX_WHERE_ALL. A package entry is looked up once and stored in
    // the handle, so reads skip the hash lookup.
    if (!ResolveDisk(strPath, &strDisk, &uSize)) {
        pBlock = m_pPackage ? m_pPackage->GetBlockInfo(strPath.c_str()) : nullptr;
        if (!pBlock) return VXR_NOT_FOUND;
        uSize = pBlock->uSize;
        nKind = CVxFileHandle::KIND_PACKAGE;
    }
    CVxFileHandle* pHandle = VX_NEW(CVxFileHandle, strPath, uSize, nKind, this);
    if (!pHandle) return VXR_NO_MEMORY;
    pHandle->m_pBlock = pBlock;
    if (nKind == CVxFileHandle::KIND_DISK) {
        // The stream opens after the stat, so a file removed in between gives VXR_OPEN_FAILED and
        // the handle is discarded.
        pHandle->m_pStream = fopen(strDisk.c_str(), "rb");
        if (!pHandle->m_pStream) {
            VX_DELETE(pHandle);
            return VXR_OPEN_FAILED;
        }
    }
    {
        // Once in the set, the handle belongs to the slot and is deleted by CloseHandle,
        // CloseAllHandles or the destructor.
        CVxAutoLock lock(m_lock);
        m_setHandles.insert(pHandle);
    }
    *ppHandle = pHandle;
    return VXR_OK;
}

unsigned CVxFile::CloseHandle(CVxFileHandle* pHandle) {
    CVxAutoLock lock(m_lock);
    // A pointer that is not in the set is left alone, and the call still returns VXR_OK.
    if (m_setHandles.erase(pHandle)) VX_DELETE(pHandle);
    return VXR_OK;
}

void CVxFile::CloseAllHandles() {
    CVxAutoLock lock(m_lock);
    // Every handle is deleted, so pointers that callers still hold are no longer valid afterwards.
    for (CVxFileHandle* pHandle : m_setHandles) VX_DELETE(pHandle);
    m_setHandles.clear();
}

int CVxFile::Read(CVxFileHandle* pHandle, void* pBuffer, unsigned uLength) {
    // Lengths above INT_MAX are refused because the byte count is returned as an int.
    if (uLength > (unsigned)INT_MAX) return -1;
    if (pHandle->m_nKind == CVxFileHandle::KIND_DISK) {
        if (!pHandle->m_pStream) return -1;
        // A disk read may return fewer bytes than asked near the end of the file, and 0 at the
        // end.
        return (int)fread(pBuffer, 1, uLength, pHandle->m_pStream);
    }
    if (pHandle->m_nKind != CVxFileHandle::KIND_PACKAGE || !pHandle->m_pBlock || !m_pPackage) return -1;
    // Package reads are all or nothing: with size 100, position 90 and length 20, 110 > 100 gives
    // -1 and the position stays 90. The sum is taken in 64 bits so it cannot wrap.
    if ((uint64_t)pHandle->m_uPos + uLength > pHandle->m_uSize) return -1;
    if (m_pPackage->ReadBlock(pHandle->m_pBlock, pBuffer, uLength, pHandle->m_uPos) != VXR_OK) return -1;
    // The position advances only after a complete read.
    pHandle->m_uPos += uLength;
    return (int)uLength;
}
