// Test helper: writes zip archives with minizip's writer, entries in the given order.
#pragma once
#include <zip.h>
#include <string>
#include <vector>

namespace rztest {

struct ZipItem {
    std::string strName;  // a name ending in "/" is a directory entry
    std::string strData;
    unsigned uUnixMode = 0;  // when set, the entry is marked as made on Unix with this mode
};

const unsigned kZipSymlinkMode = 0120777;  // a symbolic link entry: its data is the link's target

// Writes the archive; nLevel 0 stores, otherwise deflates. False on a writer error.
inline bool WriteZip(const std::string& strPath, const std::vector<ZipItem>& items,
                     int nLevel = Z_DEFAULT_COMPRESSION) {
    zipFile zf = zipOpen64(strPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool bOk = true;
    for (const ZipItem& item : items) {
        zip_fileinfo zi = {};
        zi.external_fa = (uLong)item.uUnixMode << 16;
        const uLong uMadeBy = item.uUnixMode ? (3u << 8) | 30u : 0;  // Unix, version 3.0
        bool bDir = !item.strName.empty() && item.strName.back() == '/';
        bOk = bOk && zipOpenNewFileInZip4_64(zf, item.strName.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                             bDir || nLevel == 0 ? 0 : Z_DEFLATED, nLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                             Z_DEFAULT_STRATEGY, nullptr, 0, uMadeBy, 0, 0) == ZIP_OK;
        if (bOk && !item.strData.empty())
            bOk = zipWriteInFileInZip(zf, item.strData.data(), (unsigned)item.strData.size()) == ZIP_OK;
        bOk = bOk && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && bOk;
}

}  // namespace rztest
