// Directory utilities: single-entry operations over POSIX calls, and the tree walks
// behind emptying a directory and merging one tree into another.
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include "CVxDirUtils.h"

namespace {

// A real directory, not a link to one: tree operations never leave the tree.
bool IsRealDir(const StringT<char>& strPath) {
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CVxDirUtils::MkDir(const StringT<char>& strPath) { return mkdir(strPath.c_str(), 0775) == 0; }

bool CVxDirUtils::RmDir(const StringT<char>& strPath) { return rmdir(strPath.c_str()) == 0; }

bool CVxDirUtils::DelFile(const StringT<char>& strPath) { return unlink(strPath.c_str()) == 0; }

bool CVxDirUtils::FileStat(const StringT<char>& strPath, unsigned& uSize) {
    struct stat st;
    if (stat(strPath.c_str(), &st) != 0) return false;
    uSize = (unsigned)(uint64_t)st.st_size;
    return true;
}

bool CVxDirUtils::DirStat(const StringT<char>& strPath) {
    StringT<char> strDir = strPath;
    if (!strDir.empty() && (strDir.back() == '/' || strDir.back() == '\\')) strDir.pop_back();
    if (strDir.empty()) return false;
    struct stat st;
    return stat(strDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CVxDirUtils::ListTree(const StringT<char>& strDir, std::vector<StringT<char>>& vecOut) {
    std::vector<StringT<char>> vecDirs;
    {
        CVxDirIterator it(strDir);
        StringT<char> strPath;
        bool bIsFile = false;
        while (it.Next(strPath, bIsFile)) {
            if (strPath.empty()) continue;
            vecOut.push_back(strPath);
            if (!bIsFile) vecDirs.push_back(strPath);
        }
    }
    for (size_t i = 0; i < vecDirs.size(); ++i) ListTree(vecDirs[i], vecOut);
}

bool CVxDirUtils::ClrContent(const StringT<char>& strDir) {
    std::vector<StringT<char>> vecPaths;
    ListTree(strDir, vecPaths);
    // Descending byte order puts every path before the directory that holds it.
    std::sort(vecPaths.begin(), vecPaths.end());
    std::reverse(vecPaths.begin(), vecPaths.end());
    for (size_t i = 0; i < vecPaths.size(); ++i) {
        if (IsRealDir(vecPaths[i])) {
            RmDir(vecPaths[i]);
        } else {
            DelFile(vecPaths[i]);
        }
    }
    return true;
}

bool CVxDirUtils::Rename(const StringT<char>& strFrom, const StringT<char>& strTo) {
    std::vector<StringT<char>> vecPaths;
    if (IsRealDir(strFrom)) {
        ListTree(strFrom, vecPaths);
        std::sort(vecPaths.begin(), vecPaths.end());  // parents before their contents
    } else {
        vecPaths.push_back(strFrom);
    }
    bool bOk = true;
    for (size_t i = 0; i < vecPaths.size(); ++i) {
        const StringT<char> strRel = vecPaths[i].substr(strFrom.size());
        const StringT<char> strSrc = strFrom + strRel;
        const StringT<char> strDst = strTo + strRel;
        if (IsRealDir(strSrc)) {
            if (!DirStat(strDst) && !MkDir(strDst)) bOk = false;
        } else if (rename(strSrc.c_str(), strDst.c_str()) != 0) {
            // rename() replaces an existing file in one step, so a destination is never
            // deleted ahead of a move that then fails (a missing source, another device).
            bOk = false;
        }
    }
    return bOk;
}
