// Directory and file operations on the device's file system, for the shell and the
// scripts: make, remove, query, empty a directory, move a file or merge a tree.
#pragma once
#include <dirent.h>
#include <vector>
#include "StringT.h"

// Walks the entries of one directory.
class CVxDirIterator {
public:
    // The path gets a trailing "/" unless it ends in "/" or "\".
    explicit CVxDirIterator(const StringT<char>& strDir);
    ~CVxDirIterator();
    CVxDirIterator(const CVxDirIterator&) = delete;
    CVxDirIterator& operator=(const CVxDirIterator&) = delete;

    // Next entry: false when the directory cannot be opened or has no more entries;
    // otherwise the full path and whether it is not a directory. For "." and ".." the
    // path is left empty. A symbolic link counts as a file (never followed).
    bool Next(StringT<char>& strPath, bool& bIsFile);

private:
    StringT<char> m_strDir;
    DIR* m_pDir;
    bool m_bOpened;
};

class CVxDirUtils {
public:
    static bool MkDir(const StringT<char>& strPath);    // one directory, mode 0775
    static bool RmDir(const StringT<char>& strPath);    // one empty directory
    static bool DelFile(const StringT<char>& strPath);  // one file
    // True when the path exists; then its size (low 32 bits) goes to uSize.
    static bool FileStat(const StringT<char>& strPath, unsigned& uSize);
    // True when the path names a directory (one trailing "/" or "\" ignored).
    static bool DirStat(const StringT<char>& strPath);
    // Deletes everything inside the directory, which stays. Returns true.
    static bool ClrContent(const StringT<char>& strDir);
    // Moves a file, or merges a directory tree into an existing destination directory;
    // true when every creation and every move succeeded.
    static bool Rename(const StringT<char>& strFrom, const StringT<char>& strTo);

    // Every path below the directory: its entries, then each subdirectory's in turn.
    static void ListTree(const StringT<char>& strDir, std::vector<StringT<char>>& vecOut);
};
