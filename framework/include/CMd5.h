// MD5 message digest (RFC 1321) of a text or a file, read as 32 lower-case hex digits.
// A plain record: trivially destructible, so the script binding may free it without
// running a destructor.
#pragma once
#include <cstddef>
#include <cstdint>
#include "StringT.h"

class CMd5 {
public:
    enum { MD5_FROM_PACKAGES = 1 };  // path mode: read through the resource packages

    // Digests the string's bytes.
    explicit CMd5(const StringT<char>& strText);
    // Mode MD5_FROM_PACKAGES digests a resource file; any other mode a plain file of the
    // device. A file that cannot be read digests as empty input.
    CMd5(const StringT<char>& strPath, int nMode);

    // The digest as 32 lower-case hexadecimal digits; the first call finishes it.
    StringT<char> GetResult();

    // Streaming use: feed bytes, then read GetResult.
    void Update(const void* pData, size_t uLen);

private:
    void Init();
    void Transform(const uint8_t* pBlock);
    void Finish();
    void DigestFile(const StringT<char>& strPath);
    // Resource-package read of a file's whole content: false when it cannot be read.
    bool DigestResource(const StringT<char>& strPath);

    uint32_t m_uState[4];
    uint64_t m_uBitCount;
    uint8_t m_ucBuffer[64];
    uint8_t m_ucDigest[16];
    bool m_bFinal;
};
