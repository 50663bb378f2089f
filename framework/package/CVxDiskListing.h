// CVxDiskListing: what the overlay directories hold, so that a lookup skips the stat()
// of a candidate a directory surely lacks. The listing is made at the first lookup and
// kept while the kernel reports no change in any listed directory (one inotify
// descriptor for all of them); the first lookup after a change lists again. Without
// inotify every lookup stats.
#pragma once
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>
#include "StringT.h"

class CVxDiskListing {
public:
    // Lists the directories the strings name at the time of each lookup (owned by the
    // caller; an empty one holds nothing).
    CVxDiskListing(const StringT<char>& strFirst, const StringT<char>& strSecond);
    ~CVxDiskListing();
    CVxDiskListing(const CVxDiskListing&) = delete;
    CVxDiskListing& operator=(const CVxDiskListing&) = delete;

    // Bit i set (1 the first directory, 2 the second) unless directory i surely holds
    // nothing but a directory at the normalised path; a set bit sends the caller to
    // stat() as before.
    unsigned MayHold(const StringT<char>& strPath);

private:
    struct Root {
        const StringT<char>* pDir;
        std::string strListed;                       // the directory listed below
        std::unordered_set<std::string> setEntries;  // every entry that is not a real directory
        std::vector<std::string> vecOpaque;          // "dir/" prefixes not listed ("" for all)
    };
    bool IsCurrent();
    void Rebuild();
    // Watches and lists one directory level; false when it could not be done whole.
    bool Scan(Root& root, const std::string& strDisk, const std::string& strRel, int nDepth);
    static bool Holds(const Root& root, const std::string& strPath);

    std::mutex m_lock;
    bool m_bBuilt = false;
    int m_nNotify = -1;  // inotify descriptor of the listings below
    std::string m_strKey;  // the path being looked up
    Root m_roots[2];
};
