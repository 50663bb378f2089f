// Resource access for the whole program: mount the packages named in "ini/data.ini",
// then test, read whole files or open handles, with the patch and resource directories
// overriding the packages. CVxFilePack gives the two whole-file reads most callers use.
#pragma once
#include <vector>
#include "StringT.h"

// Result codes of every package call (the manager and the package reader share them).
enum {
    VXR_OK = 0,            // success
    VXR_BAD_PATH = 1,      // path NULL, empty or refused, or a package name without a dot
    VXR_OUT_OF_RANGE = 2,  // read beyond the end of a package entry
    VXR_NOT_FOUND = 3,     // neither the disk overlay nor a package has the path, or none is mounted
    VXR_OPEN_FAILED = 4,   // a disk file or package file cannot be opened
    VXR_READ_FAILED = 5,   // fewer bytes read than expected, or a damaged package
    VXR_NO_MEMORY = 17     // a buffer cannot be allocated
};

// Where a lookup searches.
enum {
    VX_WHERE_ALL = 0,     // patch directory, resource directory, then the package
    VX_WHERE_DISK = 1,    // patch directory, then resource directory
    VX_WHERE_PACKAGE = 2  // package only
};

class CVxFileHandle;  // one open resource; opaque to callers

// Short name of a result code ("VXR_NOT_FOUND"); "VXR_UNKNOWN" for other values.
const char* VxPackagesResultText(unsigned uResult);

// Creates the package manager and mounts every package listed in "<res>/ini/data.ini".
// Both directories end with a slash. Returns VXR_OK (also when the list is missing).
unsigned VxPackagesInit(const char* szResPath, const char* szPatchPath);
// Mounts one package file of the resource directory ("script.pak" serves "script/...").
unsigned VxPackagesAdd(const char* szName);
// Unmounts one package; NULL unmounts every package and releases the manager. VXR_OK.
unsigned VxPackagesRemove(const char* szName);
// 1 when the path resolves with the where mode (VX_WHERE_*), else 0.
int VxPackagesExists(const char* szPath, int nWhere);
// Whole file (where mode 0) into a new buffer freed with VxPackagesFreeBuffer;
// outputs are written only on VXR_OK.
unsigned VxPackagesReadFile(const char* szPath, unsigned char** ppBuffer, unsigned* puSize);
// Frees a buffer of VxPackagesReadFile; NULL allowed. Returns 0.
int VxPackagesFreeBuffer(void* pBuffer);
// Opens a handle (disk overlay first, then the package); the output is set on VXR_OK.
unsigned VxPackagesOpen(const char* szPath, CVxFileHandle** ppHandle);
// Closes and destroys a handle: VXR_OK; 1 for NULL or a handle without owning slot.
unsigned VxPackagesClose(CVxFileHandle* pHandle);
// fread-like: reads uSize * uCount bytes; returns whole elements read, or the underlying
// 0 or -1 when nothing was read. A package handle reads all or nothing (-1).
int VxPackagesRead(void* pBuffer, unsigned uSize, unsigned uCount, CVxFileHandle* pHandle);
// Size of the handle's file in bytes; -1 for NULL.
int VxPackagesSize(CVxFileHandle* pHandle);

// Whole-file reads over the handle functions.
class CVxFilePack {
public:
    // Reads a resource into vecBytes (replaced); nFlag 1 appends one zero byte.
    // False when the resource cannot be opened, is empty or cannot be read.
    static bool Read(const StringT<char>& strPath, std::vector<char>& vecBytes, int nFlag);
    // The whole resource, zero bytes kept; empty when missing, empty or unreadable.
    static StringT<char> Open(const StringT<char>& strPath);
};
