// CVxFileHandle: one open resource, either a loose disk file or a package entry.
#pragma once
#include <stdio.h>
#include "StringT.h"
#include "VxPackFormat.h"

class CVxFile;

class CVxFileHandle {
public:
    enum { KIND_DISK = 1, KIND_PACKAGE = 2 };

    CVxFileHandle(const StringT<char>& strPath, unsigned uSize, int nKind, CVxFile* pOwner)
        : m_pStream(nullptr),
          m_strPath(strPath),
          m_uSize(uSize),
          m_uPos(0),
          m_nKind(nKind),
          m_pOwner(pOwner),
          m_pBlock(nullptr) {}
    virtual ~CVxFileHandle() {
        if (m_pStream) fclose(m_pStream);
    }
    CVxFileHandle(const CVxFileHandle&) = delete;
    CVxFileHandle& operator=(const CVxFileHandle&) = delete;

    FILE* m_pStream;                 // disk handles only
    StringT<char> m_strPath;         // the resource path as normalised
    unsigned m_uSize;                // file size at open time, or the entry's size
    unsigned m_uPos;                 // read position of a package handle
    int m_nKind;                     // KIND_DISK or KIND_PACKAGE
    CVxFile* m_pOwner;               // the slot that opened it
    const CFileBlockInfo* m_pBlock;  // the package entry, looked up once at open
};
