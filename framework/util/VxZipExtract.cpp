// The zip extractor's entry: options, opening the archive, listing, and the loop over
// the entries. Targets are built under the destination; the working directory stays.
#include "VxZipExtract.h"
#include <atomic>
#include <cctype>
#include <string>
#include <vector>
#include "CVxUtil.h"
#include "util/VxZipInternal.h"

namespace {

// The byte limit that each run starts from. It is atomic, so VxZipSetMaxTotalBytes and
// VxZipMaxTotalBytes can be called from different threads without a data race.
std::atomic<unsigned long long> s_uMaxTotalBytes(kVxZipMaxTotalBytesDefault);

// Parses options and names; false when no archive is named.
bool ParseArgs(int argc, const char* const argv[], VxZipOptions& opts) {
    // Names are gathered first and assigned afterwards, so options may sit anywhere. For "a.zip -o
    // x.txt", bOverwrite is set, a.zip becomes the archive and x.txt becomes the entry.
    std::vector<const char*> vecNames;
    for (int i = 1; i < argc; ++i) {
        // A null argv slot counts as an empty name, not an option.
        const char* szArg = argv[i] ? argv[i] : "";
        if (szArg[0] != '-') {
            vecNames.push_back(szArg);
            continue;
        }
        // Letters after one dash combine and are read case-insensitively, so "-oE" sets both
        // bOverwrite and bNoPaths. Unknown letters are ignored.
        for (const char* p = szArg + 1; *p; ++p) {
            switch (std::tolower((unsigned char)*p)) {
                case 'l':
                case 'v': opts.bList = true; break;
                case 'o': opts.bOverwrite = true; break;
                case 'e': opts.bNoPaths = true; break;
                case 'd':
                    // The value is the next argument, which is consumed by advancing i. In "-dp a
                    // b", d takes "a" and p takes "b". When there is no next argument, the letter
                    // has no effect.
                    if (i + 1 < argc && argv[i + 1]) opts.szDir = argv[++i];
                    break;
                case 'p':
                    if (i + 1 < argc && argv[i + 1]) opts.szPassword = argv[++i];
                    break;
                default: break;
            }
        }
    }
    if (vecNames.empty()) return false;
    opts.szArchive = vecNames[0];
    // A second name selects a single entry, but only without -d. With -d, every name after the
    // archive is ignored.
    if (vecNames.size() > 1 && !opts.szDir) opts.szEntry = vecNames[1];
    return true;
}

unzFile OpenArchive(const char* szName) {
    unzFile uf = unzOpen64(szName);
    if (uf) return uf;
    // Retries with ".zip" appended, after cutting the name to 255 characters.
    std::string strAlt = std::string(szName).substr(0, 255) + ".zip";
    uf = unzOpen64(strAlt.c_str());
    if (!uf) VxZipSay("Cannot open %s or %s\n", szName, strAlt.c_str());
    return uf;
}

// The result of a run that reached its end: an entry refused or skipped makes it partial.
int PartialResult(const VxZipProgress& progress) {
    // A refused name outranks skipped entries in the result.
    if (progress.bRefused) return VXZIP_REFUSED;
    return progress.bSkipped ? VXZIP_PARTIAL : VXZIP_OK;
}

int ExtractAll(unzFile uf, const VxZipOptions& opts, const VxZipDest& dest) {
    unz_global_info64 gi;
    int err = unzGetGlobalInfo64(uf, &gi);
    if (err != UNZ_OK) {
        VxZipSay("error %d with zipfile in unzGetGlobalInfo \n", err);
        return err;
    }
    // The limit is read once per run, so changing it affects only later runs.
    VxZipProgress progress{VxZipMaxTotalBytes()};
    for (ZPOS64_T i = 0; i < gi.number_entry; ++i) {
        err = VxZipExtractCurrent(uf, opts, dest, progress);
        // Only an error code stops the loop. Refused or skipped entries are recorded and the run
        // goes on.
        if (err != 0) return err;
        // The step past the last entry is never taken, because there is nothing left to move to.
        if (i + 1 < gi.number_entry) {
            // A damaged directory record ends the run: the entries after it are lost.
            err = unzGoToNextFile(uf);
            if (err != UNZ_OK) {
                VxZipSay("error %d with zipfile in unzGoToNextFile\n", err);
                return err;
            }
        }
    }
    return PartialResult(progress);
}

int ExtractOne(unzFile uf, const VxZipOptions& opts, const VxZipDest& dest) {
    if (unzLocateFile(uf, opts.szEntry, 0) != UNZ_OK) {
        VxZipSay("file %s not found in the zipfile\n", opts.szEntry);
        return VXZIP_NOT_FOUND;
    }
    VxZipProgress progress{VxZipMaxTotalBytes()};
    int err = VxZipExtractCurrent(uf, opts, dest, progress);
    if (progress.bRefused) return VXZIP_REFUSED;
    // In single-entry mode, any error or skip is reported as VXZIP_BAD_ARGS, so the library's own
    // code is not returned.
    return (err != 0 || progress.bSkipped) ? VXZIP_BAD_ARGS : VXZIP_OK;
}

}  // namespace

int VxZipExtract(int argc, const char* const argv[]) {
    // With nothing but the program name, nothing is done and the call succeeds.
    if (argc == 1) return VXZIP_OK;
    if (argc < 1 || !argv) return VXZIP_BAD_ARGS;
    VxZipOptions opts;
    if (!ParseArgs(argc, argv, opts)) return VXZIP_BAD_ARGS;
    unzFile uf = OpenArchive(opts.szArchive);
    if (!uf) return VXZIP_BAD_ARGS;
    int nResult = VXZIP_OK;
    if (opts.bList) {
        VxZipList(uf);
    } else {
        // With no -d, both the descriptor and the message name refer to ".".
        const VxZipDest dest = {VxZipOpenDest(opts.szDir ? opts.szDir : "."), opts.szDir ? opts.szDir : "."};
        // Closes the destination descriptor when this block ends. A failed open leaves -1, which
        // is not closed.
        CVxZipFd destFd(dest.nFd);
        if (dest.nFd < 0) {
            VxZipSay("Error changing into %s, aborting\n", dest.strName.c_str());
            nResult = VXZIP_BAD_ARGS;
        } else {
            nResult = opts.szEntry ? ExtractOne(uf, opts, dest) : ExtractAll(uf, opts, dest);
        }
    }
    // Reached after listing and after extraction; a listing always yields VXZIP_OK.
    unzClose(uf);
    return nResult;
}

void VxZipSetMaxTotalBytes(unsigned long long uMax) { s_uMaxTotalBytes = uMax; }
unsigned long long VxZipMaxTotalBytes() { return s_uMaxTotalBytes; }

int VxUnzip(const char* szZipFile, const char* szDestDir) {
    // Extraction always overwrites. A null archive or destination becomes an empty string, so
    // opening the archive or the destination fails.
    const char* argv[] = {"", "-o", szZipFile ? szZipFile : "", "-d", szDestDir ? szDestDir : ""};
    return VxZipExtract(5, argv);
}
