// CVxPackage: opens a package file, checks its header and index against the file's
// size, and serves entry reads with positioned reads that several threads may share.
#include "CVxPackage.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include "IVxMemery.h"
#include "VxLog.h"
#include "VxPackages.h"

namespace {

// Open refuses a joined "dir/name" path longer than this many characters.
const size_t kMaxPackagePath = 511;

// Reads exactly uLength bytes at uOffset; false on a short read or an error.
bool ReadFully(int fd, void* pBuffer, size_t uLength, uint64_t uOffset) {
    unsigned char* p = static_cast<unsigned char*>(pBuffer);
    while (uLength > 0) {
        // pread uses no shared file offset, so several threads can read through the same
        // descriptor at once.
        ssize_t n = ::pread(fd, p, uLength, (off_t)uOffset);
        if (n < 0 && errno == EINTR) continue;
        // End of file (0) or any error other than EINTR returns false, so a truncated file fails
        // instead of looping.
        if (n <= 0) return false;
        p += n;
        uLength -= (size_t)n;
        uOffset += (uint64_t)n;
    }
    return true;
}

}  // namespace

CVxPackage::CVxPackage() : m_nFd(-1), m_pIndex(nullptr), m_uCount(0), m_uFileSize(0) {}

CVxPackage::~CVxPackage() { Close(); }

unsigned CVxPackage::Open(const char* szDir, const char* szName) {
    // A null part becomes an empty string, and the slash is always inserted between the two parts.
    m_strPath.Format("%s/%s", szDir ? szDir : "", szName ? szName : "");
    if (m_strPath.size() > kMaxPackagePath) {
        WriteLog("PKG: [%s] package path too long", m_strPath.c_str());
        return VXR_BAD_PATH;
    }
    m_nFd = ::open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_nFd < 0) return VXR_OPEN_FAILED;
    struct stat st;
    if (::fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        WriteLog("PKG: [%s] not a regular file", m_strPath.c_str());
        // The descriptor stays open here; Close, which the destructor runs, releases it.
        return VXR_OPEN_FAILED;
    }
    // The file size bounds every later check, both for the index and for each entry.
    m_uFileSize = (uint64_t)st.st_size;
    unsigned uResult = ReadIndex(m_uFileSize);
    // The lookup is built only from a fully decoded index; with zero entries it stays empty and
    // every lookup misses.
    if (uResult == VXR_OK) BuildLookup();
    return uResult;
}

unsigned CVxPackage::ReadIndex(uint64_t uFileSize) {
    unsigned char head[VX_PACK_HEADER_SIZE];
    if (!ReadFully(m_nFd, head, sizeof(head), 0)) {
        WriteLog("PKG: [%s] header truncated (%llu bytes)", m_strPath.c_str(), (unsigned long long)uFileSize);
        return VXR_READ_FAILED;
    }
    CPackHeader header = VxDecodePackHeader(head);
    // A zero count is an empty package, not an error; m_uCount stays 0.
    if (header.uCount == 0) return VXR_OK;
    // The product is taken in 64 bits so a large count cannot wrap; e.g. 1000 entries of 16 bytes
    // need 16000 bytes, which must end inside the file.
    uint64_t uIndexBytes = (uint64_t)header.uCount * VX_PACK_ENTRY_SIZE;
    if (header.uIndexOffset + uIndexBytes > uFileSize) {
        WriteLog("PKG: [%s] index of %u entries at %u past end of file (%llu bytes)", m_strPath.c_str(), header.uCount,
                 header.uIndexOffset, (unsigned long long)uFileSize);
        return VXR_READ_FAILED;
    }
    if (uIndexBytes > UINT32_MAX) {  // the allocator counts in 32 bits: no index of 4 GB or more
        WriteLog("PKG: [%s] index of %u entries too large", m_strPath.c_str(), header.uCount);
        return VXR_NO_MEMORY;
    }
    IVxMemery* pMem = IVxMemery::GetInstance();
    // The index comes from the framework allocator and Close frees it there; if a later step
    // fails, m_pIndex stays set until Close.
    m_pIndex = pMem ? static_cast<CFileBlockInfo*>(pMem->Alloc((unsigned)uIndexBytes, __FILE__, __LINE__)) : nullptr;
    if (!m_pIndex) return VXR_NO_MEMORY;
    if (!ReadFully(m_nFd, m_pIndex, (size_t)uIndexBytes, header.uIndexOffset)) {
        WriteLog("PKG: [%s] index read failed", m_strPath.c_str());
        return VXR_READ_FAILED;
    }
    // Decode in place: each entry's 16 raw bytes are taken before they are overwritten.
    for (unsigned i = 0; i < header.uCount; ++i) {
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        memcpy(raw, &m_pIndex[i], sizeof(raw));
        m_pIndex[i] = VxDecodeBlockInfo(raw);
    }
    // The count is set only after decoding, so a failed open leaves it at 0.
    m_uCount = header.uCount;
    return VXR_OK;
}

void CVxPackage::BuildLookup() {
    // Damaged entries stay in the index: one that wins its hash must fail its reads rather
    // than let an earlier, stale entry of the same hash be served.
    unsigned uDamaged = 0;
    m_vecLookup.reserve(m_uCount);
    for (unsigned i = 0; i < m_uCount; ++i) {
        if (!BlockFits(&m_pIndex[i])) ++uDamaged;
        m_vecLookup.push_back(&m_pIndex[i]);
    }
    if (uDamaged) WriteLog("PKG: [%s] %u entries past end of file, their reads fail", m_strPath.c_str(), uDamaged);
    // Stable by hash, then keep the last of each run: the later index entry wins.
    std::stable_sort(m_vecLookup.begin(), m_vecLookup.end(),
                     [](const CFileBlockInfo* a, const CFileBlockInfo* b) { return a->uHash < b->uHash; });
    size_t uOut = 0;
    for (size_t i = 0; i < m_vecLookup.size(); ++i) {
        // A run of equal hashes keeps only its last pointer. The stable sort preserves index order
        // within a run, so if entries 3 and 7 share a hash, entry 7 is kept.
        if (i + 1 < m_vecLookup.size() && m_vecLookup[i + 1]->uHash == m_vecLookup[i]->uHash) continue;
        m_vecLookup[uOut++] = m_vecLookup[i];
    }
    m_vecLookup.resize(uOut);
}

void CVxPackage::Close() {
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
    // Every field is reset, so Close can run twice, as it does after an explicit Close and then
    // the destructor.
    if (m_pIndex) IVxMemery::GetInstance()->Free(m_pIndex);
    m_pIndex = nullptr;
    m_vecLookup.clear();
    m_uCount = 0;
    m_uFileSize = 0;
}

bool CVxPackage::BlockFits(const CFileBlockInfo* pBlock) const { return VxBlockFits(*pBlock, m_uFileSize); }

// This is a binary search over the sorted, de-duplicated hashes built by BuildLookup; a miss gives
// nullptr.
const CFileBlockInfo* CVxPackage::Lookup(uint32_t uHash) const {
    auto it = std::lower_bound(m_vecLookup.begin(), m_vecLookup.end(), uHash,
                               [](const CFileBlockInfo* e, uint32_t h) { return e->uHash < h; });
    return (it != m_vecLookup.end() && (*it)->uHash == uHash) ? *it : nullptr;
}

// Entries are matched by path hash alone, so two paths with the same hash resolve to the same
// entry.
const CFileBlockInfo* CVxPackage::GetBlockInfo(const char* szPath) const { return Lookup(HashPath(szPath)); }

int CVxPackage::Find(const char* szPath, unsigned* puSize) const {
    const CFileBlockInfo* pBlock = GetBlockInfo(szPath);
    if (!pBlock) return 0;
    if (puSize) *puSize = pBlock->uSize;
    return 1;
}

unsigned CVxPackage::Read(const char* szPath, void* pBuffer, unsigned uLength) const {
    return ReadAt(szPath, pBuffer, uLength, 0);
}

unsigned CVxPackage::ReadAt(const char* szPath, void* pBuffer, unsigned uLength, unsigned uPosition) const {
    const CFileBlockInfo* pBlock = GetBlockInfo(szPath);
    if (!pBlock) return VXR_NOT_FOUND;
    return ReadBlock(pBlock, pBuffer, uLength, uPosition);
}

unsigned CVxPackage::ReadBlock(const CFileBlockInfo* pBlock, void* pBuffer, unsigned uLength,
                               unsigned uPosition) const {
    // The range is checked against the entry's size first, in 64 bits: position 90 plus length 20
    // on a 100-byte entry gives VXR_OUT_OF_RANGE.
    if ((uint64_t)uPosition + uLength > pBlock->uSize) return VXR_OUT_OF_RANGE;
    if (!BlockFits(pBlock)) {
        WriteLog("PKG: [%s] entry %08x past end of file", m_strPath.c_str(), pBlock->uHash);
        return VXR_READ_FAILED;
    }
    // A zero-length read succeeds without touching the descriptor.
    if (uLength == 0) return VXR_OK;
    // The file offset is the entry's offset plus the position, summed in 64 bits.
    if (m_nFd < 0 || !ReadFully(m_nFd, pBuffer, uLength, (uint64_t)pBlock->uOffset + uPosition)) {
        WriteLog("PKG: [%s] entry %08x short read", m_strPath.c_str(), pBlock->uHash);
        return VXR_READ_FAILED;
    }
    return VXR_OK;
}
