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

// Wraps a descriptor opened for writing in a stream; closes it when that fails.
FILE* StreamOf(int fd) {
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
        err = unzGetCurrentFileInfo64(uf, &info, vecName.data(), (uLong)vecName.size(), nullptr, 0, nullptr, 0);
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

// Closes the open entry; a close error (a checksum mismatch shows only now) becomes the
// result when there was none before.
int CloseEntry(unzFile uf, int err) {
    int errClose = unzCloseCurrentFile(uf);
    if (err != 0 || errClose == UNZ_OK) return err;
    VxZipSay("error %d with zipfile in unzCloseCurrentFile\n", errClose);
    return errClose;
}

// Opens the target beneath the destination (making its directories), copies the entry
// into it and removes a partly written file when the copy failed. A target that cannot
// be opened is skipped (noted in progress); an existing one is kept without -o. Closes
// the entry itself (bEntryClosed) once it was copied.
int WriteTarget(unzFile uf, const VxZipDest& dest, const std::string& strRel, const VxZipOptions& opts, char* pBuffer,
                VxZipProgress& progress, bool& bEntryClosed) {
    const std::string strTarget = VxZipJoin(dest.strName, strRel);
    const size_t uSep = strRel.find_last_of('/');  // a backslash belongs to the name here
    const std::string strLeaf = uSep == std::string::npos ? strRel : strRel.substr(uSep + 1);
    CVxZipFd dir(VxZipOpenDir(dest, uSep == std::string::npos ? std::string() : strRel.substr(0, uSep), true));
    const int fd = dir.Get() >= 0 ? VxZipOpenFile(dir.Get(), strLeaf, opts.bOverwrite) : -1;
    const bool bKept = fd < 0 && dir.Get() >= 0 && !opts.bOverwrite && errno == EEXIST;
    FILE* fp = StreamOf(fd);
    if (bKept) {
        VxZipSay("file %s exists, kept\n", strTarget.c_str());
        return 0;
    }
    if (!fp) {
        VxZipSay("error opening %s\n", strTarget.c_str());
        progress.bSkipped = true;
        return 0;
    }
    VxZipSay(" extracting: %s\n", strTarget.c_str());
    int err = CopyEntry(uf, fp, pBuffer, progress);
    if (std::fclose(fp) != 0 && err == 0) {
        VxZipSay("error in writing extracted file");
        err = VXZIP_WRITE_ERROR;
    }
    err = CloseEntry(uf, err);  // before the file is kept: it may fail its checksum
    bEntryClosed = true;
    if (err != 0) unlinkat(dir.Get(), strLeaf.c_str(), 0);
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
    if (strName.empty() || VxZipIsSep(strName[0])) return false;
    if (strName.size() >= 2 && strName[1] == ':') return false;  // "C:..."
    size_t uStart = 0;
    while (uStart <= strName.size()) {
        size_t uEnd = uStart;
        while (uEnd < strName.size() && !VxZipIsSep(strName[uEnd])) ++uEnd;
        if (strName.compare(uStart, uEnd - uStart, "..") == 0) return false;
        uStart = uEnd + 1;
    }
    return true;
}

int VxZipExtractCurrent(unzFile uf, const VxZipOptions& opts, const VxZipDest& dest, VxZipProgress& progress) {
    unz_file_info64 info;
    std::string strName;
    int err = ReadEntryInfo(uf, info, strName);
    if (err != UNZ_OK) return err;
    if (!VxZipNameIsSafe(strName)) {
        WriteLog("VxUnzip: refused entry \"%s\" (absolute or climbing out of %s)", strName.c_str(),
                 dest.strName.c_str());
        progress.bRefused = true;
        return 0;
    }
    size_t uSep = strName.find_last_of("/\\");
    const std::string strFilePart = (uSep == std::string::npos) ? strName : strName.substr(uSep + 1);
    if (strFilePart.empty()) {
        if (!opts.bNoPaths) {
            VxZipSay("creating directory: %s\n", strName.c_str());
            CVxZipFd dir(VxZipOpenDir(dest, strName, true));
            if (dir.Get() < 0) progress.bSkipped = true;
        }
        return 0;
    }
    char* pBuffer = (char*)std::malloc(kCopyBufferSize);
    if (!pBuffer) {
        VxZipSay("Error allocating memory");
        return VXZIP_NO_MEMORY;
    }
    bool bEntryClosed = false;
    err = unzOpenCurrentFilePassword(uf, opts.szPassword);
    if (err != UNZ_OK) {
        VxZipSay("error %d with zipfile in unzOpenCurrentFilePassword\n", err);
    } else {
        err = WriteTarget(uf, dest, opts.bNoPaths ? strFilePart : strName, opts, pBuffer, progress, bEntryClosed);
    }
    if (!bEntryClosed) err = CloseEntry(uf, err);
    std::free(pBuffer);
    return err;
}
