// Shared pieces of the zip extractor: options, messages, safe target paths.
#pragma once
#include <unzip.h>
#include <string>

struct VxZipOptions {
    bool bOverwrite = false;  // -o
    bool bNoPaths = false;    // -e
    bool bList = false;       // -l / -v
    const char* szArchive = nullptr;
    const char* szEntry = nullptr;     // the single entry to extract
    const char* szDir = nullptr;       // -d
    const char* szPassword = nullptr;  // -p
};

// What one call has used and seen so far.
struct VxZipProgress {
    unsigned long long uBytesLeft;  // of the byte limit
    bool bRefused = false;          // an unsafe entry name was refused
    bool bSkipped = false;          // an entry could not be written and was skipped
};

// The destination: its descriptor (every target is opened beneath it) and its name
// (for messages).
struct VxZipDest {
    int nFd;
    std::string strName;
};

// A descriptor closed at scope end.
class CVxZipFd {
public:
    explicit CVxZipFd(int fd = -1) : m_fd(fd) {}
    ~CVxZipFd();
    CVxZipFd(const CVxZipFd&) = delete;
    CVxZipFd& operator=(const CVxZipFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd);  // closes the held descriptor, then holds fd
    int Release() {      // hands the descriptor to the caller
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// printf to the standard output (the extractor's own channel).
void VxZipSay(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

inline bool VxZipIsSep(char c) { return c == '/' || c == '\\'; }

// False for an absolute name, a drive prefix or a ".." component ("/" or "\" separated).
bool VxZipNameIsSafe(const std::string& strName);

// Opens the destination directory; -1 when it is not one.
int VxZipOpenDest(const std::string& strDest);

// strBase and strRel joined by one "/" (for messages).
std::string VxZipJoin(const std::string& strBase, const std::string& strRel);

// Opens the directory strRel ("/" separated; a backslash is part of a name, as the file
// system reads it) beneath the destination, a level at a time, never following a
// symbolic link; with bCreate, missing levels are made (0775).
// A new descriptor (the caller closes it), or -1 with "couldn't create directory" printed.
int VxZipOpenDir(const VxZipDest& dest, const std::string& strRel, bool bCreate);

// Opens strLeaf in the directory nDirFd for writing without following a link at its
// place: truncated with bOverwrite, else only created (EEXIST when something is there).
int VxZipOpenFile(int nDirFd, const std::string& strLeaf, bool bOverwrite);

// Extracts the archive's current entry beneath the destination. Returns 0 or an error
// code; a refused name or a skipped entry (nothing written) is noted in progress.
int VxZipExtractCurrent(unzFile uf, const VxZipOptions& opts, const VxZipDest& dest, VxZipProgress& progress);

// The byte limit of one call (VxZipSetMaxTotalBytes).
unsigned long long VxZipMaxTotalBytes();

// Prints the table of the archive's entries.
void VxZipList(unzFile uf);
