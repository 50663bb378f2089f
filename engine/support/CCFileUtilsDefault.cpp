// CCFileUtilsDefault: existence tests on the local file system, and the
// creation of the shared file utilities.
#include "support/CCFileUtilsDefault.h"

#include <sys/stat.h>

namespace e2d {

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (s_sharedFileUtils == nullptr) {
        s_sharedFileUtils = new CCFileUtilsDefault();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

std::string CCFileUtilsDefault::getWritablePath() {
    return "";
}

bool CCFileUtilsDefault::isFileExist(const std::string& strFilePath) {
    if (strFilePath.empty()) {
        return false;
    }
    if (m_pDelegate != nullptr) {
        return m_pDelegate->isFileExist(strFilePath.c_str());
    }
    struct stat st;
    return ::stat(strFilePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace e2d
