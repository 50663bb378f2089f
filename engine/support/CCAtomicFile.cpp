// CCAtomicFile: write to a temporary sibling, fsync, rename, fsync the directory.
#include "support/CCAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Loops because write may take fewer bytes than asked. EINTR retries the same write; any other
// error returns false, leaving errno for the caller to report.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t nDone = ::write(fd, p, n);
        if (nDone < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += nDone;
        n -= static_cast<size_t>(nDone);
    }
    return true;
}

void syncDirectory(const std::string& strPath) {
    size_t nSlash = strPath.find_last_of('/');
    // The directory holding the target is '.' for a bare name and '/' for a file in the root;
    // 'a/b/c.dat' gives 'a/b'.
    std::string strDir = nSlash == std::string::npos ? "." : (nSlash == 0 ? "/" : strPath.substr(0, nSlash));
    // Syncing the directory makes the rename itself durable. A failure here is ignored because the
    // new contents are already in place.
    int fd = ::open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool CCAtomicFile::read(const std::string& strPath, std::string& strOut) {
    strOut.clear();
    if (strPath.empty()) {
        return false;
    }
    FILE* fp = std::fopen(strPath.c_str(), "rb");
    if (fp == nullptr) {
        return false;
    }
    char szBuf[65536];
    // Reads 64 KiB blocks until fread returns 0, which happens both at end of file and on error;
    // ferror then tells the two apart.
    for (size_t n; (n = std::fread(szBuf, 1, sizeof(szBuf), fp)) > 0;) {
        strOut.append(szBuf, n);
    }
    bool bOk = std::ferror(fp) == 0;
    std::fclose(fp);
    return bOk;
}

bool CCAtomicFile::write(const std::string& strPath, const void* pData, size_t nLength) {
    if (strPath.empty()) {
        CCLog("FILE: [] cannot write: empty path");
        return false;
    }
    // The temporary file sits next to the target so the rename stays within one directory. mkstemp
    // rewrites the six X's in place, which is why strTemp's own buffer is passed.
    std::string strTemp = strPath + ".tmp-XXXXXX";
    int fd = ::mkstemp(&strTemp[0]);
    if (fd < 0) {
        CCLog("FILE: [%s] cannot write: %s", strPath.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool bOk = writeAll(fd, static_cast<const char*>(pData), nLength) && ::fsync(fd) == 0;
    // errno is saved straight away, before close can change it, so the log names the first
    // failure's reason.
    int nErr = errno;
    if (::close(fd) != 0 && bOk) {
        bOk = false;
        nErr = errno;
    }
    // rename runs only after the data is fsynced, so the target never names a partly written file.
    if (bOk && ::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        bOk = false;
        nErr = errno;
    }
    if (!bOk) {
        ::unlink(strTemp.c_str());
        CCLog("FILE: [%s] cannot write: %s", strPath.c_str(), std::strerror(nErr));
        return false;
    }
    syncDirectory(strPath);
    return true;
}

}  // namespace e2d
