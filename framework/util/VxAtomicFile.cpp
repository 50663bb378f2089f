// Whole-file writes through a temporary file and a rename.
#include "VxAtomicFile.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <string>
#include "VxLog.h"

namespace {

// Shared by every thread; the atomic increment gives each temporary name in this process its own
// suffix.
std::atomic<unsigned> s_uSerial(0);

// Creates a temporary file beside strPath (never one that exists); -1 on failure.
int CreateTemp(const std::string& strPath, std::string& strTemp) {
    // Only EEXIST leads to another try, at most 16 of them. Any other open error returns -1 at
    // once, with errno still set for the caller's log.
    for (int nTry = 0; nTry < 16; ++nTry) {
        strTemp = strPath + ".tmp" + std::to_string(getpid()) + "." + std::to_string(s_uSerial++);
        // O_EXCL ensures an existing file is never opened or truncated.
        int fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Loops over partial writes and retries EINTR. A zero-byte write counts as failure, so the loop
// cannot spin forever.
bool WriteAll(int fd, const char* p, size_t uSize) {
    while (uSize > 0) {
        ssize_t n = write(fd, p, uSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        uSize -= (size_t)n;
    }
    return true;
}

}  // namespace

bool VxWriteFileAtomic(const char* szPath, const void* pData, size_t uSize) {
    if (!szPath || !*szPath || (!pData && uSize > 0)) return false;
    const std::string strPath = szPath;
    std::string strTemp;
    int fd = CreateTemp(strPath, strTemp);
    if (fd < 0) {
        WriteLog("VxFile: cannot create a temporary file for %s (errno %d)", szPath, errno);
        return false;
    }
    struct stat st;
    // The permission bits of an existing target are copied to the temporary file. When the target
    // does not exist, stat fails and the file keeps 0666 as reduced by the umask.
    bool bOk = stat(szPath, &st) != 0 || fchmod(fd, st.st_mode & 07777) == 0;
    // fsync runs before the rename, so the new name never points at unwritten data.
    bOk = bOk && WriteAll(fd, static_cast<const char*>(pData), uSize) && fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is never leaked. A failed close also
    // fails the save.
    bOk = (close(fd) == 0) && bOk;
    bOk = bOk && rename(strTemp.c_str(), szPath) == 0;
    // The target is untouched on any failure because the rename is the last step. The errno that
    // gets logged comes from whichever call last set it.
    if (!bOk) {
        WriteLog("VxFile: writing %s failed (errno %d)", szPath, errno);
        unlink(strTemp.c_str());
    }
    return bOk;
}
