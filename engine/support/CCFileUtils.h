// CCFileUtils: the engine's one gateway to resource files (name to full path,
// whole-file reads, property lists), with a hook through which the framework
// answers path, existence and data questions first.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/CCTypeInfo.h"

namespace e2d {

class CCArray;
class CCDictionary;

// Installed by the framework; asked before the engine's own search logic.
class CCFileUtilsDelegate {
public:
    // A path the file operations accept for this name; never null.
    virtual const char* fullPathForFilename(const char* pszFileName) = 0;
    virtual bool isFileExist(const char* pszFilePath) = 0;
    // Buffer from new[] (caller delete[]s) and its size; null and size 0 on failure.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) = 0;

protected:
    ~CCFileUtilsDelegate() = default;
};

class CCFileUtils : public TypeInfo {
public:
    // The one instance, created and initialised on first use.
    static CCFileUtils* sharedFileUtils();
    // Deletes the instance; the next sharedFileUtils builds a fresh one.
    static void purgeFileUtils();

    unsigned int getClassTypeInfo() override;
    virtual ~CCFileUtils();

    // Empties the cache of found full paths.
    virtual void purgeCachedEntries();
    // Whole file; buffer from new[] (caller delete[]s), null and size 0 on failure.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // One member of a zip archive (case-sensitive name); buffer from new[], null
    // and size 0 on failure, a short read or a checksum mismatch.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);
    // The first existing candidate over search paths and resolution directories;
    // the name unchanged when none exists.
    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    // Retains the dictionary (null clears it) and empties the path cache.
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);
    // Directory of the relative file + the (looked-up) name; valid until the pool drains.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);
    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    virtual bool init();
    // The lookup dictionary's replacement for the name, or the name.
    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    // directory + name when it exists, else "".
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);
    // Property lists: +1 objects the caller releases; null here, read by the platform class.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

    // Stores the hook (not owned); null removes it.
    void setDelegate(CCFileUtilsDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CCFileUtilsDelegate* getDelegate() { return m_pDelegate; }

protected:
    CCFileUtils();
    // Trailing "/" and, for relative paths, the default resource root.
    std::string normalizeSearchPath(const std::string& path);

    CCDictionary* m_pFilenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;
    CCFileUtilsDelegate* m_pDelegate;
    // Guards the lists, the lookup dictionary and the cache: the texture loader
    // thread searches through getFileData while the main thread changes them.
    std::recursive_mutex m_oPathLock;

    static CCFileUtils* s_sharedFileUtils;
};

}  // namespace e2d
