// The zip extractor's targets: every level of an entry's path is opened beneath the
// destination's descriptor, one component at a time, never following a symbolic link.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "util/VxZipInternal.h"

namespace {

// Opens the directory strName beneath nParent without following a link; with bCreate a
// missing one is made first (0775). -1 on failure (errno set).
int OpenLevel(int nParent, const std::string& strName, bool bCreate) {
    const int nFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(nParent, strName.c_str(), nFlags);
    if (fd >= 0 || errno != ENOENT || !bCreate) return fd;
    if (mkdirat(nParent, strName.c_str(), 0775) != 0 && errno != EEXIST) return -1;
    // Opened again with the same flags: whatever now sits at the name must be a real directory.
    return openat(nParent, strName.c_str(), nFlags);
}

}  // namespace

CVxZipFd::~CVxZipFd() { Reset(-1); }

void CVxZipFd::Reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
}

int VxZipOpenDest(const std::string& strDest) { return open(strDest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

std::string VxZipJoin(const std::string& strBase, const std::string& strRel) {
    if (strBase.empty()) return strRel;
    return VxZipIsSep(strBase.back()) ? strBase + strRel : strBase + "/" + strRel;
}

int VxZipOpenDir(const VxZipDest& dest, const std::string& strRel, bool bCreate) {
    CVxZipFd level(fcntl(dest.nFd, F_DUPFD_CLOEXEC, 0));
    size_t uStart = 0;
    while (level.Get() >= 0 && uStart < strRel.size()) {
        size_t uEnd = uStart;
        while (uEnd < strRel.size() && strRel[uEnd] != '/') ++uEnd;
        const std::string strName = strRel.substr(uStart, uEnd - uStart);
        if (!strName.empty() && strName != ".") {
            int fd = OpenLevel(level.Get(), strName, bCreate);
            if (fd < 0) {
                VxZipSay("couldn't create directory %s\n", VxZipJoin(dest.strName, strRel.substr(0, uEnd)).c_str());
                return -1;
            }
            level.Reset(fd);
        }
        uStart = uEnd + 1;
    }
    return level.Release();
}

int VxZipOpenFile(int nDirFd, const std::string& strLeaf, bool bOverwrite) {
    const int nFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (bOverwrite ? O_TRUNC : O_EXCL);
    return openat(nDirFd, strLeaf.c_str(), nFlags, 0644);
}
