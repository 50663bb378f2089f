// Overlay directory listings (see CVxDiskListing.h).
#include "CVxDiskListing.h"
#include <dirent.h>
#include <errno.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kMaxDepth = 64;
// Every change to what a directory holds; a directory's own removal or move.
const uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// A path the listing answers for: no "." component, no empty one, no trailing slash
// (stat() would resolve those to another spelling of a listed name).
bool IsPlainPath(const StringT<char>& strPath) {
    if (strPath.empty() || strPath.back() == '/') return false;
    size_t uStart = 0;
    while (uStart <= strPath.size()) {
        size_t uEnd = strPath.find('/', uStart);
        if (uEnd == StringT<char>::npos) uEnd = strPath.size();
        if (uEnd == uStart || (uEnd - uStart == 1 && strPath[uStart] == '.')) return false;
        uStart = uEnd + 1;
    }
    return true;
}

}  // namespace

CVxDiskListing::CVxDiskListing(const StringT<char>& strFirst, const StringT<char>& strSecond) {
    m_roots[0].pDir = &strFirst;
    m_roots[1].pDir = &strSecond;
}

CVxDiskListing::~CVxDiskListing() {
    if (m_nNotify >= 0) close(m_nNotify);
}

unsigned CVxDiskListing::MayHold(const StringT<char>& strPath) {
    if (!IsPlainPath(strPath)) return 3;
    std::lock_guard<std::mutex> lock(m_lock);
    // The key's buffer is kept: a lookup allocates nothing once it has grown.
    m_strKey.assign(strPath.data(), strPath.size());
    if (!IsCurrent()) Rebuild();
    return (Holds(m_roots[0], m_strKey) ? 1u : 0u) | (Holds(m_roots[1], m_strKey) ? 2u : 0u);
}

bool CVxDiskListing::IsCurrent() {
    int nPending = 0;
    if (!m_bBuilt || m_nNotify < 0 || ioctl(m_nNotify, FIONREAD, &nPending) != 0 || nPending > 0) return false;
    for (const Root& root : m_roots) {
        if (root.strListed.compare(root.pDir->c_str()) != 0) return false;
    }
    return true;
}

bool CVxDiskListing::Holds(const Root& root, const std::string& strPath) {
    for (const std::string& strPrefix : root.vecOpaque) {
        if (strPath.compare(0, strPrefix.size(), strPrefix) == 0) return true;
    }
    return root.setEntries.count(strPath) != 0;
}

void CVxDiskListing::Rebuild() {
    // A new descriptor drops the old watches and their pending events at once.
    if (m_nNotify >= 0) close(m_nNotify);
    m_nNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_bBuilt = true;
    for (Root& root : m_roots) {
        root.setEntries.clear();
        root.vecOpaque.clear();
        root.strListed.assign(root.pDir->c_str(), root.pDir->size());
        if (root.strListed.empty()) continue;  // nothing is resolved against an empty directory
        std::string strDisk = root.strListed;
        if (strDisk.back() != '/') strDisk += '/';
        if (m_nNotify < 0 || !Scan(root, strDisk, "", 0)) root.vecOpaque.assign(1, std::string());
    }
}

bool CVxDiskListing::Scan(Root& root, const std::string& strDisk, const std::string& strRel, int nDepth) {
    // Watched before it is read: nothing made in between goes unseen.
    if (nDepth >= kMaxDepth || inotify_add_watch(m_nNotify, strDisk.c_str(), kWatchMask) < 0) return false;
    DIR* pDir = opendir(strDisk.c_str());
    if (pDir == nullptr) return false;
    std::vector<std::string> vecSubdirs;
    while (dirent* pEntry = readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName == "." || strName == "..") continue;
        unsigned char uType = pEntry->d_type;
        if (uType == DT_UNKNOWN) {
            struct stat st;
            uType = lstat((strDisk + strName).c_str(), &st) != 0 ? DT_LNK
                    : S_ISDIR(st.st_mode)                        ? DT_DIR
                    : S_ISLNK(st.st_mode)                        ? DT_LNK
                                                                 : DT_REG;
        }
        if (uType == DT_DIR) {
            vecSubdirs.push_back(strName);
            continue;
        }
        root.setEntries.insert(strRel + strName);
        // A link may name a directory, whose contents are not watched here.
        if (uType == DT_LNK) root.vecOpaque.push_back(strRel + strName + "/");
    }
    closedir(pDir);
    for (const std::string& strName : vecSubdirs) {
        const std::string strSubRel = strRel + strName + "/";
        if (!Scan(root, strDisk + strName + "/", strSubRel, nDepth + 1)) root.vecOpaque.push_back(strSubRel);
    }
    return true;
}
