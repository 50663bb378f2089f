// CCFileUtilsDefault: the stand-in platform file utilities until the Linux
// class lands: plain files on disk, no property lists, no writable path.
#pragma once

#include "support/CCFileUtils.h"

namespace e2d {

class CCFileUtilsDefault : public CCFileUtils {
public:
    // "" : nothing here is writable yet.
    std::string getWritablePath() override;
    // True for a regular file (relative paths from the working directory).
    bool isFileExist(const std::string& strFilePath) override;

protected:
    friend class CCFileUtils;
    CCFileUtilsDefault() = default;
};

}  // namespace e2d
