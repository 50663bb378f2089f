// Test helpers for the table database: a resource bundle of table files and config
// scripts built in a temporary folder and mounted, with the log captured.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "CTableBuilder.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "VxPackages.h"
#include "gtest/gtest.h"

namespace rztest {

// "System" table with one record: the six flags and rates, then uMaxLeaveTime.
inline CTableBuilder SystemTable(int nLogicRate, int nMaxRender, unsigned uMaxLeave) {
    CTableBuilder b;
    const char* const names[] = {"ucFontAnti",         "ucFrameRate",          "ucNetThruput",
                                 "ucProcessFrameRate", "ucMinRenderFrameRate", "ucMaxRenderFrameRate"};
    for (const char* n : names) b.AddField(T_UCHAR, n);
    b.AddField(T_UINT, "uMaxLeaveTime");
    b.AddRecord({1, 0, 0, nLogicRate, 10, nMaxRender, uMaxLeave}, nullptr);
    return b;
}

// "SpriteMap" table of (sprite, sheet) pairs, sorted by sprite name.
inline CTableBuilder SpriteMapTable(const std::vector<std::pair<std::string, std::string>>& pairs) {
    CTableBuilder b;
    b.AddField(T_LPCSTR, "file");
    b.AddField(T_LPCSTR, "plist");
    for (const auto& p : pairs) b.AddRecord({p.first, p.second}, nullptr);
    b.SortByKey();
    return b;
}

// Files under top-level directories become packages "<dir>.pak"; Mount() builds the
// bundle and mounts it; loose files can be dropped into the resource directory.
class DbBundle {
public:
    DbBundle() {}
    ~DbBundle() {
        if (m_bMounted) VxPackagesRemove(nullptr);
    }

    void File(const std::string& strRel, const std::string& strBytes) { m_mapFiles[strRel] = strBytes; }
    void Table(const std::string& strName, const CTableBuilder& b) { File("db/" + strName + ".sql", b.Build()); }
    void Script(const std::string& strRel, const std::string& strText) { File("script/" + strRel, strText); }
    // A file on disk in the resource directory, which overrides the packages.
    void Loose(const std::string& strRel, const std::string& strBytes) { m_dir.write("res/" + strRel, strBytes); }

    std::string ResPath() const { return m_dir.path() + "/res/"; }
    const LogCapture& Log() const { return m_log; }

    void Mount() {
        std::map<std::string, CPackBuilder> mapPacks;
        std::string strError;
        m_dir.write("patch/.keep", "");
        m_dir.write("res/ini/data.ini", "");
        for (const auto& f : m_mapFiles) {
            const std::string strTop = f.first.substr(0, f.first.find('/'));
            ASSERT_TRUE(mapPacks[strTop].AddFile(f.first, f.second, &strError)) << strError;
        }
        std::string strList;
        for (const auto& p : mapPacks) {
            m_dir.write("res/" + p.first + ".pak", "");
            ASSERT_TRUE(p.second.Write(m_dir / ("res/" + p.first + ".pak"), &strError)) << strError;
            strList += p.first + ".pak\n";
        }
        // Empty packages keep "db/" and "script/" resolvable for loose files too.
        for (const char* lpszTop : {"db", "script"}) {
            if (mapPacks.count(lpszTop)) continue;
            CPackBuilder empty;
            ASSERT_TRUE(empty.AddFile(std::string(lpszTop) + "/.keep", "", &strError)) << strError;
            ASSERT_TRUE(empty.Write(m_dir / ("res/" + std::string(lpszTop) + ".pak"), &strError)) << strError;
            strList += std::string(lpszTop) + ".pak\n";
        }
        m_dir.write("res/ini/data.ini", strList);
        m_dir.write("patch/.keep", "");
        m_bMounted = true;
        ASSERT_EQ(0u, VxPackagesInit(ResPath().c_str(), (m_dir.path() + "/patch/").c_str()));
    }

    // Log messages containing the text.
    int Count(const std::string& strText) const {
        int n = 0;
        for (const std::string& m : m_log.Messages()) n += m.find(strText) != std::string::npos;
        return n;
    }
    std::string AllMessages() const {
        std::string s;
        for (const std::string& m : m_log.Messages()) s += m + "\n";
        return s;
    }

private:
    LogCapture m_log;
    TempDir m_dir;
    std::map<std::string, std::string> m_mapFiles;
    bool m_bMounted = false;
};

}  // namespace rztest
