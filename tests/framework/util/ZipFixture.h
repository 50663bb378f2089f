// Test helper: writes zip archives with minizip's writer, entries in the given order.
#pragma once
#include <string>
#include <vector>
#include <zip.h>

namespace rztest {

struct ZipItem {
    std::string strName;  // a name ending in "/" is a directory entry
    std::string strData;
};

// Writes the archive; nLevel 0 stores, otherwise deflates. False on a writer error.
inline bool WriteZip(const std::string& strPath, const std::vector<ZipItem>& items,
                     int nLevel = Z_DEFAULT_COMPRESSION) {
    zipFile zf = zipOpen64(strPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool bOk = true;
    for (const ZipItem& item : items) {
        zip_fileinfo zi = {};
        bool bDir = !item.strName.empty() && item.strName.back() == '/';
        bOk = bOk && zipOpenNewFileInZip64(zf, item.strName.c_str(), &zi, nullptr, 0, nullptr, 0,
                                           nullptr, bDir || nLevel == 0 ? 0 : Z_DEFLATED,
                                           nLevel, 0) == ZIP_OK;
        if (bOk && !item.strData.empty())
            bOk = zipWriteInFileInZip(zf, item.strData.data(), (unsigned)item.strData.size()) == ZIP_OK;
        bOk = bOk && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && bOk;
}

}  // namespace rztest
