// Resource package file layout, resource path normalisation and the name hash that
// keys every package entry. Shared by the package reader and the package builder.
#pragma once
#include <stdint.h>
#include "StringT.h"
#include "VxEndian.h"

// Layout: a 12-byte header (word 0 free, entry count, index offset), file data
// anywhere, and an index of 16-byte entries; all words unsigned 32-bit little-endian.
enum {
    VX_PACK_HEADER_SIZE = 12,
    VX_PACK_ENTRY_SIZE = 16,
    VX_PACK_HASH_TEXT = 256  // bytes of a name that enter the hash
};

// One index entry as decoded from the file.
struct CFileBlockInfo {
    uint32_t uHash;    // HashPath of the resource path
    uint32_t uOffset;  // absolute offset of the file's bytes
    uint32_t uSize;    // byte length of the file
    uint32_t uExtra;   // fourth word; the reader gives it no meaning
};

// The decoded 12-byte header.
struct CPackHeader {
    uint32_t uWord0;
    uint32_t uCount;
    uint32_t uIndexOffset;
};

inline CPackHeader VxDecodePackHeader(const unsigned char* p) {
    CPackHeader h = {VxReadLE32(p), VxReadLE32(p + 4), VxReadLE32(p + 8)};
    return h;
}
inline CFileBlockInfo VxDecodeBlockInfo(const unsigned char* p) {
    CFileBlockInfo e = {VxReadLE32(p), VxReadLE32(p + 4), VxReadLE32(p + 8), VxReadLE32(p + 12)};
    return e;
}
// True when the entry's bytes lie inside a file of uFileSize bytes.
inline bool VxBlockFits(const CFileBlockInfo& e, uint64_t uFileSize) {
    return (uint64_t)e.uOffset + e.uSize <= uFileSize;
}

// The constants of the name hash. They scramble, they do not protect: a build that
// wants other package keys sets them before anything is mounted or built.
struct VX_PACK_HASH_KEY {
    uint32_t uSeedB, uSeedC, uSeedD;  // starting state
    uint32_t uMask;                   // XOR applied to the rotating word
    uint32_t uTail0, uTail1;          // the two words appended to every name
};
// The key in force (the game's packages use the default).
const VX_PACK_HASH_KEY& VxGetPackHashKey();
// Replaces the key; NULL restores the default. Not for use while packages are mounted.
void VxSetPackHashKey(const VX_PACK_HASH_KEY* pKey);

// Backslashes to slashes, runs of slashes to one, leading slashes removed.
// False (output untouched) for an empty input.
bool NormalizePath(const StringT<char>& strIn, StringT<char>& strOut);
// The same for a NUL-terminated path; false for NULL.
bool NormalizePath(const char* szIn, StringT<char>& strOut);
// True when a normalised path has a ".." component.
bool HasParentRef(const StringT<char>& strPath);
// Case-folded hash of the first 256 bytes of a NUL-terminated name.
uint32_t HashName(const char* szName);
// HashName of the normalised path; 0 for NULL.
uint32_t HashPath(const char* szPath);
// Text between the last slash and the last dot; false when there is no dot.
bool GetBaseName(const StringT<char>& strPath, StringT<char>& strOut);
// Text before the first slash once leading slashes are gone; false without a slash.
bool GetFirstDir(const StringT<char>& strPath, StringT<char>& strOut);
// HashName of the first directory, 0 when there is none.
uint32_t HashFirstDir(const StringT<char>& strPath);
