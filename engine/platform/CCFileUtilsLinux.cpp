// CCFileUtilsLinux: existence tests on disk and in the bundle, the writable
// path, and the property-list entry points.
#include "platform/CCFileUtilsLinux.h"

#include <sys/stat.h>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "platform/CCCommon.h"
#include "platform/CCHostConfig.h"
#include "support/CCDictMaker.h"
#include "support/CCPlistReader.h"
#include "support/CCPlistWriter.h"

namespace e2d {

// The instance is created lazily on first call and init runs once, right after construction.
CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (s_sharedFileUtils == nullptr) {
        s_sharedFileUtils = new CCFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

namespace {

// stat follows symbolic links, and S_ISREG rejects directories and other non-regular entries, so
// only regular files count as existing.
bool isRegularFile(const std::string& strPath) {
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when a relative resource path would climb out of the bundle.
bool climbsOut(const std::string& strPath) {
    // Walks the slash-separated segments. For example, "a/../b" yields "a" and then "..", which
    // returns true, while "a/..b" yields "..b", whose length is 3. The loop condition lets an
    // empty final segment after a trailing slash be visited, and stepping past the string's end
    // stops the loop.
    size_t nStart = 0;
    while (nStart <= strPath.size()) {
        size_t nEnd = strPath.find('/', nStart);
        if (nEnd == std::string::npos) {
            nEnd = strPath.size();
        }
        if (strPath.compare(nStart, nEnd - nStart, "..") == 0 && nEnd - nStart == 2) {
            return true;
        }
        nStart = nEnd + 1;
    }
    return false;
}

}  // namespace

std::string CCFileUtilsLinux::getWritablePath() {
    std::string strDir = CCHost::documentsDir();
    // No slash is added to an empty directory, so callers can test for "" to tell that no writable
    // path exists.
    return strDir.empty() ? strDir : strDir + "/";
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath) {
    if (strFilePath.empty()) {
        return false;
    }
    // A delegate answers every non-empty path on its own, absolute or relative.
    if (m_pDelegate != nullptr) {
        return m_pDelegate->isFileExist(strFilePath.c_str());
    }
    if (strFilePath[0] == '/') {
        return isRegularFile(strFilePath);
    }
    // Splits at the last slash: "img/a.png" gives the directory "img/" and the file "a.png". A
    // path without a slash looks at the bundle root.
    size_t nSlash = strFilePath.find_last_of('/');
    if (nSlash == std::string::npos) {
        return !bundlePath("", strFilePath).empty();
    }
    return !bundlePath(strFilePath.substr(0, nSlash + 1), strFilePath.substr(nSlash + 1)).empty();
}

bool CCFileUtilsLinux::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename) {
    // An absolute directory is joined to the file name as given, with no separator added, and is
    // checked on disk instead of in the bundle.
    if (!strDirectory.empty() && strDirectory[0] == '/') {
        std::string strPath = strDirectory + strFilename;
        return isRegularFile(strPath) ? strPath : "";
    }
    return bundlePath(strDirectory, strFilename);
}

std::string CCFileUtilsLinux::bundlePath(const std::string& strDirectory, const std::string& strFilename) {
    // An empty file name never resolves, whatever the directory.
    if (strFilename.empty()) {
        return "";
    }
    std::string strRelative = strDirectory;
    if (!strRelative.empty() && strRelative.back() != '/') {
        strRelative += '/';
    }
    strRelative += strFilename;
    // The check runs on the joined relative path, before the resource root is prefixed, so only
    // ".." segments supplied by the caller are refused.
    if (climbsOut(strRelative)) {
        CCLog("FILE: [%s] refused: the path climbs out of the bundle", strRelative.c_str());
        return "";
    }
    std::string strRoot = CCHost::resourceDir();
    // When the host gives no resource directory, the relative path is tested against the process's
    // current directory.
    std::string strPath = strRoot.empty() ? strRelative : strRoot + "/" + strRelative;
    return isRegularFile(strPath) ? strPath : "";
}

// ===== property lists =====

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename) {
    // The full path is resolved first but is only used by the fallback reader; the builder is
    // handed the name as passed in.
    std::string strFull = fullPathForFilename(filename.c_str());
    CCDictMaker oMaker;
    CCDictionary* pDict = oMaker.dictionaryWithContentsOfFile(filename.c_str());
    if (pDict != nullptr) {
        return pDict;
    }
    return CCPlistReader::dictionaryWithContentsOfPath(strFull);
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath) {
    return CCPlistWriter::writeDictionary(dict, fullPath);
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename) {
    std::string strFull = fullPathForFilename(filename.c_str());
    CCArray* pArray = CCPlistReader::arrayWithContentsOfPath(strFull);
    // Never returns null: a missing or unreadable file gives a freshly allocated empty array.
    return pArray != nullptr ? pArray : new CCArray();
}

}  // namespace e2d
