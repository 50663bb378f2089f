// Test helper: a host configuration over a fresh temporary tree (bundle "res",
// "Documents", "Caches", "tmp"), fresh file utilities and autorelease pools;
// everything is put back at scope end.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "base/CCAutoreleasePool.h"
#include "platform/CCHostConfig.h"
#include "support/CCFileUtils.h"

namespace rztest {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        e2d::CCPoolManager::purgePoolManager();
        e2d::CCFileUtils::purgeFileUtils();
        e2d::CCHostConfig oConfig;
        oConfig.strResourceDir = m_dir / "res";
        oConfig.strDocumentsDir = m_dir / "Documents";
        oConfig.strCachesDir = m_dir / "Caches";
        oConfig.strTempDir = m_dir / "tmp";
        for (const char* pszSub : {"res", "Documents", "Caches", "tmp"}) {
            m_dir.write(std::string(pszSub) + "/.keep", "");
        }
        e2d::CCHost::setConfig(oConfig);
    }
    void TearDown() override {
        e2d::CCFileUtils::purgeFileUtils();
        e2d::CCHost::resetConfig();
        e2d::CCPoolManager::purgePoolManager();
    }

    // Writes a bundle file and answers its full path.
    std::string bundleFile(const std::string& rel, const std::string& bytes) {
        return m_dir.write("res/" + rel, bytes);
    }
    std::string res(const std::string& rel) const { return m_dir / ("res/" + rel); }

    TempDir m_dir;
};

// Runs a Python 3 program (given as text); true when it exits 0.
inline bool RunPython(const std::string& strProgram, const TempDir& dir) {
    const std::string strScript = dir.write("prog.py", strProgram);
    return std::system(("python3 " + strScript + " >/dev/null 2>&1").c_str()) == 0;
}

// Writes a property list with Python's plistlib: value is a Python expression,
// fmt "FMT_BINARY" or "FMT_XML".
inline bool WritePlistWithPython(const std::string& strValue, const std::string& strPath, const char* pszFmt,
                                 const TempDir& dir) {
    return RunPython(
        "import plistlib, datetime\n"
        "value = " +
            strValue +
            "\n"
            "with open(r'''" +
            strPath +
            "''', 'wb') as f:\n"
            "    plistlib.dump(value, f, fmt=plistlib." +
            pszFmt + ", sort_keys=False)\n",
        dir);
}

}  // namespace rztest
