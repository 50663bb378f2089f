// CCFileUtilsLinux: the platform file utilities: the bundle is the host's
// resource directory, the writable path its Documents directory, and property
// lists are read by the engine's SAX builder first, then by the plist reader.
#pragma once

#include "support/CCFileUtils.h"

namespace e2d {

class CCFileUtilsLinux : public CCFileUtils {
public:
    // The Documents directory followed by "/"; "" when the host gave none.
    std::string getWritablePath() override;
    // Delegate first; absolute paths on disk; relative ones in the bundle.
    bool isFileExist(const std::string& strFilePath) override;
    bool isAbsolutePath(const std::string& strPath) override;
    // Absolute directory: directory + file when it exists; else the bundle's
    // file in that directory, or "".
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;
    // +1 dictionary: the SAX builder over the name, then the plist reader over
    // the full path; null when neither gives a dictionary.
    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
    // Writes an XML plist atomically; false (and a log line) when it cannot.
    bool writeToFile(CCDictionary* dict, const std::string& fullPath) override;
    // +1 array read by the plist reader; empty when the file gives none.
    CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;

protected:
    friend class CCFileUtils;
    CCFileUtilsLinux() = default;

private:
    // The bundle path of a relative resource, or "" when it is not there.
    std::string bundlePath(const std::string& strDirectory, const std::string& strFilename);
};

}  // namespace e2d
