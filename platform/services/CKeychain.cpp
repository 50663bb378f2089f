// The host keychain: an owner-only JSON file of groups, keys and values.
#include "services/CKeychain.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "VxLog.h"
#include "services/JsonPayload.h"

bool WriteOwnerOnlyFileAtomic(const std::string& strPath, const std::string& strBytes) {
    std::string strTemp = strPath + ".XXXXXX";
    const int fd = mkostemp(&strTemp[0], O_CLOEXEC);  // created 0600
    if (fd < 0) return false;
    // The mode is set again through fchmod; if that fails, nothing is written and the temporary
    // file is removed.
    bool bOk = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // write may take fewer bytes than asked for, so the loop resumes at done until every byte is
    // written or a call fails.
    for (size_t done = 0; bOk && done < strBytes.size();) {
        const ssize_t n = write(fd, strBytes.data() + done, strBytes.size() - done);
        if (n < 0) bOk = false;
        else done += static_cast<size_t>(n);
    }
    // fsync and close stand left of && so they run even after a failed write, and the descriptor
    // is closed on every path past mkostemp.
    bOk = fsync(fd) == 0 && bOk;
    bOk = close(fd) == 0 && bOk;
    // The temporary file sits next to the target, so rename replaces the target in one step. On
    // any failure the temporary file is removed and the target keeps its old content.
    if (bOk) bOk = rename(strTemp.c_str(), strPath.c_str()) == 0;
    if (!bOk) unlink(strTemp.c_str());
    return bOk;
}

CKeychain::CKeychain(const std::string& strFile) : m_strFile(strFile) {}

void CKeychain::Load() {
    if (m_bLoaded) return;
    // Set before reading, so a missing or unreadable file is never read again; the next Set writes
    // the whole store from what was loaded.
    m_bLoaded = true;
    std::ifstream in(m_strFile, std::ios::binary);
    if (!in) return;
    const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json j;
    if (!ParseJsonObject(strText, j)) {
        WriteLog("Host: keychain [%s] unreadable; read as empty", m_strFile.c_str());
        return;
    }
    for (auto group = j.begin(); group != j.end(); ++group) {
        // Groups that are not objects and values that are not text are skipped.
        if (!group->is_object()) continue;
        for (auto item = group->begin(); item != group->end(); ++item)
            if (item->is_string()) m_items[group.key()][item.key()] = item->get<std::string>();
    }
}

bool CKeychain::Get(const std::string& strGroup, const std::string& strKey, std::string& strValue) {
    Load();
    auto group = m_items.find(strGroup);
    if (group == m_items.end()) return false;
    auto item = group->second.find(strKey);
    if (item == group->second.end()) return false;
    strValue = item->second;
    return true;
}

bool CKeychain::Set(const std::string& strGroup, const std::string& strKey, const std::string& strValue) {
    Load();
    // Changes a copy and swaps it in only after Save succeeds, so memory never holds an item the
    // file lacks.
    auto items = m_items;
    items[strGroup][strKey] = strValue;
    if (!Save(items)) {
        WriteLog("Host: keychain [%s] could not be written; item '%s' not stored", m_strFile.c_str(), strKey.c_str());
        return false;
    }
    m_items.swap(items);
    return true;
}

bool CKeychain::Save(const std::map<std::string, std::map<std::string, std::string>>& items) const {
    Json j = Json::object();
    for (const auto& group : items)
        for (const auto& item : group.second) j[group.first][item.first] = item.second;
    const std::string strText = JsonDump(j);
    // An empty dump counts as a failure, so an empty text never replaces the file.
    return !strText.empty() && WriteOwnerOnlyFileAtomic(m_strFile, strText);
}
