// Shared pieces of the zip extractor: options, messages, safe target paths.
#pragma once
#include <string>
#include <unzip.h>

struct VxZipOptions {
    bool bOverwrite = false;            // -o
    bool bNoPaths = false;              // -e
    bool bList = false;                 // -l / -v
    const char* szArchive = nullptr;
    const char* szEntry = nullptr;      // the single entry to extract
    const char* szDir = nullptr;        // -d
    const char* szPassword = nullptr;   // -p
};

// What one call has used and seen so far.
struct VxZipProgress {
    unsigned long long uBytesLeft;  // of the byte limit
    bool bRefused = false;          // an unsafe entry name was refused
};

// printf to the standard output (the extractor's own channel).
void VxZipSay(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// False for an absolute name, a drive prefix or a ".." component ("/" or "\" separated).
bool VxZipNameIsSafe(const std::string& strName);

// Creates strRel below strBase (which exists) with all missing parents, 0775.
// False, with "couldn't create directory" printed, when a level cannot be made.
bool VxZipMakeDirs(const std::string& strBase, const std::string& strRel);

// Extracts the archive's current entry below strDest. Returns 0 or an error code;
// a refused name (nothing written) is noted in progress and is not an error.
int VxZipExtractCurrent(unzFile uf, const VxZipOptions& opts, const std::string& strDest,
                        VxZipProgress& progress);

// The byte limit of one call (VxZipSetMaxTotalBytes).
unsigned long long VxZipMaxTotalBytes();

// Prints the table of the archive's entries.
void VxZipList(unzFile uf);
