// CCFileUtils: full-path search with cache and lookup dictionary, whole-file
// reads, and the search-path lists. Platform classes add existence tests,
// the writable path and property lists.
#include "support/CCFileUtils.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <new>
#include <typeinfo>

#include <unzip.h>

#include "base/CCDictionary.h"
#include "base/CCString.h"

namespace e2d {

// Null until sharedFileUtils builds the instance; purgeFileUtils sets it back to null.
CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;

namespace {
// Shared by every instance; nothing in this file consults it.
bool s_bPopupNotify = true;

// Adds a trailing slash so a file name can be joined straight on: 'res' gives 'res/', and an empty
// path stays empty.
void appendSlash(std::string& path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
}
}  // namespace

// Deleting through the base pointer runs the virtual destructor, so a platform subclass cleans up
// too.
void CCFileUtils::purgeFileUtils() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

CCFileUtils::CCFileUtils() : m_pFilenameLookupDict(nullptr), m_pDelegate(nullptr) {}

CCFileUtils::~CCFileUtils() { CC_SAFE_RELEASE_NULL(m_pFilenameLookupDict); }

// The value is computed once, on the first call, by hashing the dynamic type's name with each
// character upper-cased; every later call returns that stored value.
unsigned int CCFileUtils::getClassTypeInfo() {
    static unsigned int s_uId = 0;
    if (s_uId == 0) {
        unsigned int uHash = 0;
        for (const char* p = typeid(*this).name(); *p != '\0'; ++p) {
            uHash = (uHash * 16777619u) ^ static_cast<unsigned int>(std::toupper(static_cast<unsigned char>(*p)));
        }
        s_uId = uHash;
    }
    return s_uId;
}

// Each list starts with one entry, so fullPathForFilename tries at least the default root with no
// resolution directory.
bool CCFileUtils::init() {
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

void CCFileUtils::purgeCachedEntries() {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    m_fullPathCache.clear();
}

// ===== reading =====

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) {
    // When a delegate is set it answers the whole request; nothing below runs, including the
    // zeroing of pSize.
    if (m_pDelegate != nullptr) {
        return m_pDelegate->getFileData(pszFileName, pszMode, pSize);
    }
    if (pSize != nullptr) {
        *pSize = 0;
    }
    if (pszFileName == nullptr || pszMode == nullptr) {
        return nullptr;
    }
    // The name is resolved through the search paths first, so a relative resource name reads
    // whatever file fullPathForFilename finds.
    std::string strPath = fullPathForFilename(pszFileName);
    FILE* fp = std::fopen(strPath.c_str(), pszMode);
    if (fp == nullptr) {
        return nullptr;
    }
    // Only a regular file has a size to read: a directory opens, but its end lies at
    // the largest offset there is.
    struct stat oStat;
    if (fstat(fileno(fp), &oStat) != 0 || !S_ISREG(oStat.st_mode)) {
        std::fclose(fp);
        return nullptr;
    }
    unsigned char* pBuffer = nullptr;
    long nLen = -1;
    // ftell at the end gives the length. If a seek fails, pBuffer stays null and only the file is
    // closed.
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        nLen = std::ftell(fp);
    }
    if (nLen >= 0 && std::fseek(fp, 0, SEEK_SET) == 0) {
        // One byte more than the length is allocated. With nothrow, a failed allocation returns
        // null instead of throwing.
        pBuffer = new (std::nothrow) unsigned char[static_cast<size_t>(nLen) + 1];
        if (pBuffer != nullptr) {
            // The size reported is what fread delivered, which can be less than nLen; the buffer
            // is returned either way.
            size_t nRead = std::fread(pBuffer, 1, static_cast<size_t>(nLen), fp);
            if (pSize != nullptr) {
                *pSize = static_cast<unsigned long>(nRead);
            }
        }
    }
    std::fclose(fp);
    return pBuffer;
}

namespace {

// Reads the open member whole; null unless exactly the declared size arrives.
unsigned char* readZipMember(unzFile pZip, unsigned long nDeclared, unsigned long* pSize) {
    // The buffer is sized from the declared uncompressed size plus one byte, before any data is
    // read.
    unsigned char* pBuffer = new (std::nothrow) unsigned char[nDeclared + 1];
    if (pBuffer == nullptr) {
        return nullptr;
    }
    unsigned long nRead = 0;
    while (nRead < nDeclared) {
        unsigned long nLeft = nDeclared - nRead;
        // Each request is capped at 0x40000000 bytes, so its count stays inside the positive range
        // of the int the call returns. A member of 0x50000000 bytes is asked for as 0x40000000
        // first and then the rest.
        unsigned int nChunk = nLeft > 0x40000000UL ? 0x40000000U : static_cast<unsigned int>(nLeft);
        int n = unzReadCurrentFile(pZip, pBuffer + nRead, nChunk);
        // 0 means no more data and a negative value means an error. Both stop the loop, and the
        // size check below decides the result.
        if (n <= 0) {
            break;
        }
        nRead += static_cast<unsigned long>(n);
    }
    if (nRead != nDeclared) {
        delete[] pBuffer;
        return nullptr;
    }
    if (pSize != nullptr) {
        *pSize = nDeclared;
    }
    return pBuffer;
}

}  // namespace

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize) {
    if (pSize != nullptr) {
        *pSize = 0;
    }
    if (pszZipFilePath == nullptr || pszFileName == nullptr || *pszZipFilePath == '\0') {
        return nullptr;
    }
    unzFile pZip = unzOpen(pszZipFilePath);
    if (pZip == nullptr) {
        return nullptr;
    }
    unsigned char* pBuffer = nullptr;
    char szName[260];
    unz_file_info oInfo;
    // The chain stops at the first failing step, so unzCloseCurrentFile runs only for a member
    // that was opened.
    if (unzLocateFile(pZip, pszFileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(pZip, &oInfo, szName, sizeof(szName), nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(pZip) == UNZ_OK) {
        // After a short read, readZipMember has already freed its buffer and left pSize at 0.
        pBuffer = readZipMember(pZip, oInfo.uncompressed_size, pSize);
        // A member read to its end whose checksum does not match is refused.
        if (unzCloseCurrentFile(pZip) != UNZ_OK && pBuffer != nullptr) {
            delete[] pBuffer;
            pBuffer = nullptr;
            if (pSize != nullptr) {
                *pSize = 0;
            }
        }
    }
    // Every path that opened the archive reaches this close.
    unzClose(pZip);
    return pBuffer;
}

// ===== full paths =====

std::string CCFileUtils::fullPathForFilename(const char* pszFileName) {
    if (pszFileName == nullptr) {
        return "";
    }
    // The delegate's answer is returned without caching, and a null answer becomes "".
    if (m_pDelegate != nullptr) {
        const char* pszPath = m_pDelegate->fullPathForFilename(pszFileName);
        return pszPath != nullptr ? pszPath : "";
    }
    // Absolute names skip both the lookup dictionary and the cache.
    if (isAbsolutePath(pszFileName)) {
        return pszFileName;
    }
    // The lock covers the cache lookup, the search and the insert, so a search never sees the
    // lists change partway.
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    // The cache is keyed by the name as given, before the lookup dictionary renames it.
    auto cached = m_fullPathCache.find(pszFileName);
    if (cached != m_fullPathCache.end()) {
        return cached->second;
    }
    std::string strNewName = getNewFilename(pszFileName);
    // Search paths form the outer loop, so every resolution of the first path is tried before the
    // second path. With paths {"/r/"} and orders {"hd/", ""}, "img/a.png" tries "/r/img/hd/a.png"
    // and then "/r/img/a.png".
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string strFull = getPathForFilename(strNewName, resolution, searchPath);
            if (!strFull.empty()) {
                m_fullPathCache.insert(std::make_pair(pszFileName, strFull));
                return strFull;
            }
        }
    }
    // Misses are not cached, so a missing name is searched again on every call and comes back
    // unchanged.
    return pszFileName;
}

std::string CCFileUtils::getNewFilename(const char* pszFileName) {
    if (m_pFilenameLookupDict != nullptr) {
        // Only a non-empty CCString entry replaces the name; a missing key, another type or an
        // empty string leaves it as is.
        CCString* pNew = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(std::string(pszFileName)));
        if (pNew != nullptr && pNew->length() > 0) {
            return pNew->m_sString;
        }
    }
    return pszFileName;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    std::string strFile = filename;
    std::string strPath;
    // The resolution directory goes between the name's own directory and its file part: "a/b.png"
    // with "hd/" becomes searchPath + "a/hd/b.png".
    size_t nSlash = filename.find_last_of('/');
    if (nSlash != std::string::npos) {
        strPath = filename.substr(0, nSlash + 1);
        strFile = filename.substr(nSlash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + strPath + resolutionDirectory, strFile);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename) {
    std::string strRet = strDirectory + strFilename;
    // Existence is decided by the platform's isFileExist.
    return isFileExist(strRet) ? strRet : "";
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    // A null relative file acts like one without a directory, so the result is just the looked-up
    // name.
    std::string strRelative = pszRelativeFile != nullptr ? pszRelativeFile : "";
    size_t nSlash = strRelative.find_last_of('/');
    std::string strDir = nSlash != std::string::npos ? strRelative.substr(0, nSlash + 1) : "";
    // Only the file name goes through the lookup dictionary, and the directory is copied as is:
    // "ui/menu.plist" with "btn.png" gives "ui/" plus the lookup of "btn.png".
    return CCString::create(strDir + getNewFilename(pszFilename != nullptr ? pszFilename : ""))->getCString();
}

// Only a leading '/' marks a path as absolute.
bool CCFileUtils::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

// ===== lookup dictionary =====

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    m_fullPathCache.clear();
    // Retaining before releasing means passing the current dictionary again does not free it. The
    // cache was cleared because cached paths may come from the old names.
    CC_SAFE_RETAIN(pFilenameLookupDict);
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = pFilenameLookupDict;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    // The lookup file is itself found through the search paths, using whatever lookup dictionary
    // is in place at that moment.
    std::string strFull = fullPathForFilename(filename);
    if (strFull.empty()) {
        return;
    }
    CCDictionary* pDict = CCDictionary::createWithContentsOfFile(strFull.c_str());
    if (pDict == nullptr) {
        return;
    }
    CCDictionary* pMeta = dynamic_cast<CCDictionary*>(pDict->objectForKey(std::string("metadata")));
    // Only a file whose metadata dictionary has version 1 is accepted; anything else leaves the
    // current lookup dictionary in place.
    if (pMeta == nullptr || pMeta->valueForKey(std::string("version"))->intValue() != 1) {
        return;
    }
    // A missing or non-dictionary "filenames" entry passes null, which clears the lookup
    // dictionary.
    setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(pDict->objectForKey(std::string("filenames"))));
}

// ===== search lists =====

std::string CCFileUtils::normalizeSearchPath(const std::string& path) {
    // A relative path is put under the default resource root: "dlc" with root "/res/" becomes
    // "/res/dlc/".
    std::string strPath = isAbsolutePath(path) ? path : m_strDefaultResRootPath + path;
    appendSlash(strPath);
    return strPath;
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool bHasEmpty = false;
    // Each order is copied so appendSlash can change it; "" stays "" because appendSlash leaves
    // empty strings alone.
    for (std::string strOrder : searchResolutionsOrder) {
        bHasEmpty = bHasEmpty || strOrder.empty();
        appendSlash(strOrder);
        m_searchResolutionsOrderArray.push_back(strOrder);
    }
    // If no empty entry was given, one is appended last, so the name without a resolution
    // directory is tried after all listed ones.
    if (!bHasEmpty) {
        m_searchResolutionsOrderArray.push_back("");
    }
}

void CCFileUtils::addSearchResolutionsOrder(const char* order) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    // The order is stored exactly as given, and the path cache is left as it is.
    m_searchResolutionsOrderArray.push_back(order != nullptr ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() { return m_searchResolutionsOrderArray; }

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    bool bHasRoot = false;
    for (const std::string& path : searchPaths) {
        std::string strPath = normalizeSearchPath(path);
        // When no given path normalizes to the default root, the root is appended at the end and
        // so is searched last.
        bHasRoot = bHasRoot || strPath == m_strDefaultResRootPath;
        m_searchPathArray.push_back(strPath);
    }
    if (!bHasRoot) {
        m_searchPathArray.push_back(m_strDefaultResRootPath);
    }
}

void CCFileUtils::addSearchPath(const char* path) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    // The new path goes after all existing ones and is searched last; the path cache is not
    // emptied.
    m_searchPathArray.push_back(normalizeSearchPath(path != nullptr ? path : ""));
}

void CCFileUtils::removeSearchPath(const char* path) {
    std::lock_guard<std::recursive_mutex> oLock(m_oPathLock);
    std::string strPath = normalizeSearchPath(path != nullptr ? path : "");
    // Only the first equal entry is removed; any later duplicates stay.
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == strPath) {
            m_searchPathArray.erase(it);
            return;
        }
    }
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return m_searchPathArray; }

void CCFileUtils::setPopupNotify(bool bNotify) { s_bPopupNotify = bNotify; }

bool CCFileUtils::isPopupNotify() { return s_bPopupNotify; }

// ===== property lists (platform classes) =====

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string&) { return nullptr; }

// The base version writes nothing and reports failure.
bool CCFileUtils::writeToFile(CCDictionary*, const std::string&) { return false; }

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string&) { return nullptr; }

}  // namespace e2d
