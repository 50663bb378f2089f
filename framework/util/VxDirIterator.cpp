// Directory entry walk over opendir/readdir.
#include <sys/stat.h>
#include "CVxDirUtils.h"

// A separator is appended unless one already ends the path. An empty path therefore becomes "/".
CVxDirIterator::CVxDirIterator(const StringT<char>& strDir) : m_strDir(strDir), m_pDir(nullptr), m_bOpened(false) {
    const char last = m_strDir.empty() ? '\0' : m_strDir[m_strDir.size() - 1];
    if (last != '/' && last != '\\') m_strDir += '/';
}

CVxDirIterator::~CVxDirIterator() {
    if (m_pDir) closedir(m_pDir);
}

// The directory is opened on the first call only. If opendir fails, every call returns false.
bool CVxDirIterator::Next(StringT<char>& strPath, bool& bIsFile) {
    if (!m_bOpened) {
        m_bOpened = true;
        m_pDir = opendir(m_strDir.c_str());
    }
    if (!m_pDir) return false;
    const dirent* entry = readdir(m_pDir);
    if (!entry) return false;
    const char* name = entry->d_name;
    // "." and ".." return true with an empty path and count as directories; callers such as
    // ListTree skip them.
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
        strPath.clear();
        bIsFile = false;
        return true;
    }
    strPath = m_strDir + name;
    if (entry->d_type != DT_UNKNOWN) {
        bIsFile = entry->d_type != DT_DIR;
    } else {
        struct stat st;
        bIsFile = lstat(strPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
    }
    return true;
}
