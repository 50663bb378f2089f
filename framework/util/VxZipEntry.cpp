// The zip extractor's work on one entry: name checks, directories, and the copy.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "VxLog.h"
#include "VxZipExtract.h"
#include "util/VxZipInternal.h"

namespace {

const unsigned kCopyBufferSize = 8192;

bool IsSep(char c) { return c == '/' || c == '\\'; }

bool Exists(const std::string& strPath) {
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& strBase, const std::string& strRel) {
    if (strBase.empty()) return strRel;
    return IsSep(strBase.back()) ? strBase + strRel : strBase + "/" + strRel;
}

// Opens the target for writing without following a link planted at its place.
FILE* OpenTarget(const std::string& strPath) {
    int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    FILE* fp = fdopen(fd, "wb");
    if (!fp) close(fd);
    return fp;
}

// Reads the current entry's information and its full name (no truncation, cut at a
// zero byte inside the name).
int ReadEntryInfo(unzFile uf, unz_file_info64& info, std::string& strName) {
    int err = unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (err == UNZ_OK) {
        std::vector<char> vecName(info.size_filename + 1, '\0');
        err = unzGetCurrentFileInfo64(uf, &info, vecName.data(), (uLong)vecName.size(),
                                      nullptr, 0, nullptr, 0);
        strName.assign(vecName.data());
    }
    if (err != UNZ_OK) VxZipSay("error %d with zipfile in unzGetCurrentFileInfo\n", err);
    return err;
}

// Copies the open entry into fp within the byte limit; 0, the library's read error,
// VXZIP_WRITE_ERROR or VXZIP_TOO_LARGE.
int CopyEntry(unzFile uf, FILE* fp, char* pBuffer, VxZipProgress& progress) {
    for (;;) {
        int nRead = unzReadCurrentFile(uf, pBuffer, kCopyBufferSize);
        if (nRead < 0) {
            VxZipSay("error %d with zipfile in unzReadCurrentFile\n", nRead);
            return nRead;
        }
        if (nRead == 0) return 0;
        if ((unsigned long long)nRead > progress.uBytesLeft) {
            VxZipSay("error: archive expands beyond %llu bytes\n", VxZipMaxTotalBytes());
            return VXZIP_TOO_LARGE;
        }
        progress.uBytesLeft -= (unsigned long long)nRead;
        if (std::fwrite(pBuffer, 1, (size_t)nRead, fp) != (size_t)nRead) {
            VxZipSay("error in writing extracted file");
            return VXZIP_WRITE_ERROR;
        }
    }
}

// Opens the target (making its directories when needed), copies the entry into it and
// removes a partly written file when the copy failed. Returns the copy's result and
// the path written in strWritten.
int WriteTarget(unzFile uf, const std::string& strDest, const std::string& strRel,
                bool bKeepPaths, const VxZipOptions& opts, char* pBuffer,
                VxZipProgress& progress, std::string& strWritten) {
    const std::string strTarget = JoinPath(strDest, strRel);
    if (!opts.bOverwrite && Exists(strTarget)) {
        VxZipSay("file %s exists, kept\n", strTarget.c_str());
        return 0;
    }
    FILE* fp = OpenTarget(strTarget);
    size_t uSep = strRel.find_last_of("/\\");
    if (!fp && bKeepPaths && uSep != std::string::npos) {
        VxZipMakeDirs(strDest, strRel.substr(0, uSep));
        fp = OpenTarget(strTarget);
    }
    if (!fp) {
        VxZipSay("error opening %s\n", strTarget.c_str());
        return 0;
    }
    VxZipSay(" extracting: %s\n", strTarget.c_str());
    int err = CopyEntry(uf, fp, pBuffer, progress);
    if (std::fclose(fp) != 0 && err == 0) {
        VxZipSay("error in writing extracted file");
        err = VXZIP_WRITE_ERROR;
    }
    if (err != 0) unlink(strTarget.c_str());
    else strWritten = strTarget;
    return err;
}

}  // namespace

void VxZipSay(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
}

bool VxZipNameIsSafe(const std::string& strName) {
    if (strName.empty() || IsSep(strName[0])) return false;
    if (strName.size() >= 2 && strName[1] == ':') return false;  // "C:..."
    size_t uStart = 0;
    while (uStart <= strName.size()) {
        size_t uEnd = uStart;
        while (uEnd < strName.size() && !IsSep(strName[uEnd])) ++uEnd;
        if (strName.compare(uStart, uEnd - uStart, "..") == 0) return false;
        uStart = uEnd + 1;
    }
    return true;
}

bool VxZipMakeDirs(const std::string& strBase, const std::string& strRel) {
    if (strRel.empty()) return false;
    if (mkdir(JoinPath(strBase, strRel).c_str(), 0775) == 0) return true;
    for (size_t i = 1; i <= strRel.size(); ++i) {
        if (i < strRel.size() && !IsSep(strRel[i])) continue;
        const std::string strLevel = JoinPath(strBase, strRel.substr(0, i));
        if (mkdir(strLevel.c_str(), 0775) != 0 && errno == ENOENT) {
            VxZipSay("couldn't create directory %s\n", strLevel.c_str());
            return false;
        }
    }
    return true;
}

int VxZipExtractCurrent(unzFile uf, const VxZipOptions& opts, const std::string& strDest,
                        VxZipProgress& progress) {
    unz_file_info64 info;
    std::string strName;
    int err = ReadEntryInfo(uf, info, strName);
    if (err != UNZ_OK) return err;
    if (!VxZipNameIsSafe(strName)) {
        WriteLog("VxUnzip: refused entry \"%s\" (absolute or climbing out of %s)",
                 strName.c_str(), strDest.c_str());
        progress.bRefused = true;
        return 0;
    }
    size_t uSep = strName.find_last_of("/\\");
    const std::string strFilePart = (uSep == std::string::npos) ? strName : strName.substr(uSep + 1);
    if (strFilePart.empty()) {
        if (!opts.bNoPaths) {
            VxZipSay("creating directory: %s\n", strName.c_str());
            VxZipMakeDirs(strDest, strName.substr(0, strName.size() - 1));
        }
        return 0;
    }
    char* pBuffer = (char*)std::malloc(kCopyBufferSize);
    if (!pBuffer) {
        VxZipSay("Error allocating memory");
        return VXZIP_NO_MEMORY;
    }
    std::string strWritten;
    err = unzOpenCurrentFilePassword(uf, opts.szPassword);
    if (err != UNZ_OK) {
        VxZipSay("error %d with zipfile in unzOpenCurrentFilePassword\n", err);
    } else {
        err = WriteTarget(uf, strDest, opts.bNoPaths ? strFilePart : strName, !opts.bNoPaths,
                          opts, pBuffer, progress, strWritten);
    }
    int errClose = unzCloseCurrentFile(uf);
    if (err == 0 && errClose != UNZ_OK) {
        // A checksum mismatch shows only now: do not leave the damaged file behind.
        VxZipSay("error %d with zipfile in unzCloseCurrentFile\n", errClose);
        if (!strWritten.empty()) unlink(strWritten.c_str());
        err = errClose;
    }
    std::free(pBuffer);
    return err;
}
