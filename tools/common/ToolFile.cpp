// Whole-file reads and complete-or-nothing outputs for the builders and their tools.
#include "ToolFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {

// Builds "WHAT FILE: reason" from the errno value passed in rather than reading errno here,
// because callers must capture it before close or unlink can change it. Always returns false so a
// caller can return the result directly; with a null pstrError the message is dropped.
bool FailWith(std::string* pstrError, const char* szWhat, const std::string& strFile, int nErrno) {
    if (pstrError) *pstrError = std::string(szWhat) + " " + strFile + ": " + strerror(nErrno);
    return false;
}

// write and pwrite may accept fewer bytes than asked, so this loops and advances the pointer, the
// remaining size and the offset by each accepted count. bAt selects pwrite at nOffset, which
// leaves the file position alone, over write at the current position. EINTR is retried. A
// zero-byte return is turned into EIO so the caller's errno-based message still has a reason. A
// zero uSize returns true without any call.
bool WriteAll(int nFd, const char* p, size_t uSize, off_t nOffset, bool bAt) {
    while (uSize > 0) {
        ssize_t n = bAt ? pwrite(nFd, p, uSize, nOffset) : write(nFd, p, uSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        uSize -= (size_t)n;
        nOffset += n;
    }
    return true;
}

}  // namespace

// An fstat failure or a directory sets nErr, so the read loop is skipped but the descriptor is
// still closed. The loop ends at end of file (read returns 0) or on an error. strOut is cleared
// only after open succeeds, so an open failure leaves it as it was, while a later failure can
// leave partial bytes in it.
bool ToolReadFile(const std::string& strFile, std::string& strOut, std::string* pstrError) {
    int nFd = open(strFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0) return FailWith(pstrError, "cannot read", strFile, errno);
    struct stat st;
    int nErr = 0;
    if (fstat(nFd, &st) != 0) nErr = errno;
    else if (S_ISDIR(st.st_mode)) nErr = EISDIR;
    strOut.clear();
    char buf[65536];
    while (nErr == 0) {
        ssize_t n = read(nFd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) nErr = errno;
        if (n <= 0) break;
        strOut.append(buf, (size_t)n);
    }
    close(nFd);
    // nErr, not errno, is reported because close may have changed errno.
    return nErr == 0 || FailWith(pstrError, "cannot read", strFile, nErr);
}

// The backslash is escaped as well, so every backslash in the result starts an escape. For
// example, "a\b" followed by a newline becomes a\x5Cb\x0A. The "..." is added only when input was
// actually cut.
std::string ToolPrintable(const std::string& strBytes, size_t uMax) {
    std::string strOut;
    for (size_t i = 0; i < strBytes.size() && i < uMax; ++i) {
        unsigned char ch = (unsigned char)strBytes[i];
        if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
            strOut.push_back((char)ch);
        } else {
            char esc[8];
            snprintf(esc, sizeof(esc), "\\x%02X", ch);
            strOut += esc;
        }
    }
    if (strBytes.size() > uMax) strOut += "...";
    return strOut;
}

// After a successful Commit the descriptor is -1 and the temporary name is empty, so nothing is
// removed.
CToolOutputFile::~CToolOutputFile() { Discard(); }

// Returns the object to its closed, empty state; a second call finds nothing to close or unlink.
void CToolOutputFile::Discard() {
    if (m_nFd >= 0) close(m_nFd);
    if (!m_strTemp.empty()) unlink(m_strTemp.c_str());
    m_nFd = -1;
    m_strTemp.clear();
}

// errno is saved first because Discard's close and unlink can overwrite it.
bool CToolOutputFile::Fail(const char* szWhat, std::string* pstrError) {
    const int nErrno = errno;
    Discard();
    return FailWith(pstrError, szWhat, m_strFile, nErrno);
}

// The process id keeps temporary names apart across processes, and the counter keeps them apart
// across repeated opens and threads in one process. O_EXCL makes the open fail rather than reuse
// an existing file. The stat only refuses a directory; an existing regular file of the final name
// is replaced later by the rename in Commit.
bool CToolOutputFile::Open(const std::string& strFile, std::string* pstrError) {
    static std::atomic<unsigned> s_uCounter{0};
    Discard();
    m_strFile = strFile;
    struct stat st;
    if (stat(strFile.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail("cannot create", pstrError);
    }
    m_strTemp = strFile + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(s_uCounter++);
    m_nFd = open(m_strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_nFd < 0) {
        // Cleared so that Discard does not unlink a file of that name which this call did not
        // create.
        m_strTemp.clear();
        return Fail("cannot create", pstrError);
    }
    return true;
}

// Before Open, after Commit or after any failure the descriptor is -1, and the call reports EBADF.
// A failed write discards the temporary file, so the object must be opened again.
bool CToolOutputFile::Write(const void* pData, size_t uSize, std::string* pstrError) {
    if (m_nFd < 0) {
        errno = EBADF;
        return Fail("cannot write", pstrError);
    }
    return WriteAll(m_nFd, static_cast<const char*>(pData), uSize, 0, false) || Fail("cannot write", pstrError);
}

// pwrite leaves the position that Write appends at unchanged, so appending can continue after a
// patch.
bool CToolOutputFile::WriteAt(uint64_t uOffset, const void* pData, size_t uSize, std::string* pstrError) {
    if (m_nFd < 0) {
        errno = EBADF;
        return Fail("cannot write", pstrError);
    }
    return WriteAll(m_nFd, static_cast<const char*>(pData), uSize, (off_t)uOffset, true) ||
           Fail("cannot write", pstrError);
}

// The descriptor is cleared before close, so a failing close is not closed a second time by
// Discard; the temporary file is still unlinked on that path. After the rename succeeds, the
// temporary name is cleared so the destructor leaves the final file in place.
bool CToolOutputFile::Commit(std::string* pstrError) {
    if (m_nFd < 0) {
        errno = EBADF;
        return Fail("cannot write", pstrError);
    }
    const int nFd = m_nFd;
    m_nFd = -1;
    if (close(nFd) != 0) return Fail("cannot write", pstrError);
    if (rename(m_strTemp.c_str(), m_strFile.c_str()) != 0) return Fail("cannot write", pstrError);
    m_strTemp.clear();
    return true;
}
