// CVxPackage: one open resource package file, its hashed index and positioned reads.
#pragma once
#include <stdint.h>
#include <vector>
#include "StringT.h"
#include "VxPackFormat.h"

class CVxPackage {
public:
    CVxPackage();
    virtual ~CVxPackage();  // closes the package
    CVxPackage(const CVxPackage&) = delete;
    CVxPackage& operator=(const CVxPackage&) = delete;

    // Opens "<szDir>/<szName>" and reads its index; a VXR_* code. A damaged header or an
    // index outside the file is refused; entries past its end are logged and kept (the
    // later of equal hashes still wins), and their reads fail with VXR_READ_FAILED.
    unsigned Open(const char* szDir, const char* szName);
    void Close();  // closes the file and forgets the index

    // 1 with the entry's size in *puSize (may be NULL) when the path has an entry, else 0.
    int Find(const char* szPath, unsigned* puSize) const;
    // The entry for the path, or NULL.
    const CFileBlockInfo* GetBlockInfo(const char* szPath) const;
    // Reads uLength bytes from the start of the path's entry; a VXR_* code.
    unsigned Read(const char* szPath, void* pBuffer, unsigned uLength) const;
    // Reads uLength bytes at uPosition inside the path's entry; a VXR_* code.
    unsigned ReadAt(const char* szPath, void* pBuffer, unsigned uLength, unsigned uPosition) const;
    // The same on an entry already looked up (one of this package's entries).
    unsigned ReadBlock(const CFileBlockInfo* pBlock, void* pBuffer, unsigned uLength, unsigned uPosition) const;
    // Whether the entry (one of this package's) lies inside the file.
    bool BlockFits(const CFileBlockInfo* pBlock) const;

    const StringT<char>& GetPath() const { return m_strPath; }
    // The entries that win their hash, in ascending hash order.
    size_t GetEntryCount() const { return m_vecLookup.size(); }
    const CFileBlockInfo* GetEntry(size_t i) const { return i < m_vecLookup.size() ? m_vecLookup[i] : nullptr; }

private:
    const CFileBlockInfo* Lookup(uint32_t uHash) const;
    unsigned ReadIndex(uint64_t uFileSize);
    void BuildLookup();

    StringT<char> m_strPath;
    int m_nFd;                 // positioned reads: no shared offset, no lock needed
    CFileBlockInfo* m_pIndex;  // the entries as read from the file
    unsigned m_uCount;
    uint64_t m_uFileSize;                            // at open time
    std::vector<const CFileBlockInfo*> m_vecLookup;  // sorted by hash; the later of equal hashes kept
};
