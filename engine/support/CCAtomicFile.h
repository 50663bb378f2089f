// CCAtomicFile: whole-file reads from disk, and replacement of a file's
// contents all at once (a temporary file in the same directory, flushed to
// disk, then renamed over the target), so a crash at any point leaves either
// the old file or the new one.
#pragma once

#include <string>

namespace e2d {

class CCAtomicFile {
public:
    // False (and a log line naming the path and the reason) when any step fails;
    // the target is then unchanged and the temporary file removed.
    static bool write(const std::string& strPath, const void* pData, size_t nLength);
    static bool write(const std::string& strPath, const std::string& strData) {
        return write(strPath, strData.data(), strData.size());
    }
    // The whole file at the path (not through the file delegate); false when
    // it cannot be opened or read.
    static bool read(const std::string& strPath, std::string& strOut);
};

}  // namespace e2d
