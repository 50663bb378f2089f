// Variable store: the set rule with delayed values, saving and loading the saved
// variables as root attributes, user files, and failures of the file.
#include <gtest/gtest.h>

#include "CVxXmlDoc.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "system/CVariableSystem.h"

using rztest::TempDir;

namespace {

// A store initialised on a temporary Documents directory.
class VariableSystemTest : public ::testing::Test {
protected:
    void SetUp() override { m_store.Init(DocPath()); }
    std::string DocPath() const { return m_dir.path() + "/"; }
    std::string VarFile(const std::string& strName) const { return m_dir / ("var/" + strName); }

    // Attributes of the file's root, "name=value;" in file order, with the root name first.
    std::string Attributes(const std::string& strName) const {
        CVxXmlDoc doc;
        CVxXmlNode* pRoot = doc.LoadFile(VarFile(strName), 0);
        if (!pRoot) return "<none>";
        std::string out = pRoot->m_strName + ":";
        for (const auto& a : pRoot->m_vecAttributes) out += a.first + "=" + a.second + ";";
        return out;
    }

    rztest::LogCapture m_log;
    TempDir m_dir;
    CVariableSystem m_store;
};

}  // namespace

TEST_F(VariableSystemTest, SetRuleKeepsTheFirstValueOfDelayedVariables) {
    struct Case {
        int nId;
        const char* lpszFirst;
        const char* lpszSecond;
        const char* lpszCurrent;  // after both sets
        const char* lpszDelay;    // "" when there is none
    };
    const Case cases[] = {
        {GV_SCREENWIDTH, "640", "1136", "640", "1136"},
        {GV_PATCHPATH, "/a/", "/b/", "/a/", "/b/"},
        {GV_OPERATORPATH, "/a/", "/b/", "/b/", ""},
        {GV_VERSION, "5", "6", "6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        m_store.SetSysVariable(c.nId, c.lpszFirst);
        m_store.SetSysVariable(c.nId, c.lpszSecond);
        EXPECT_EQ(c.lpszCurrent, m_store.GetSysVariable(c.nId));
        EXPECT_EQ(c.lpszDelay, m_store.GetSysVarDelay(c.nId));
    }
    EXPECT_EQ(DocPath(), m_store.GetSysVariable(GV_DOCPATH));  // fixed by Init
    m_store.SetSysVariable(GV_DOCPATH, "/elsewhere/");
    EXPECT_EQ(DocPath(), m_store.GetSysVariable(GV_DOCPATH));

    // Ids outside the tables change nothing and have no value.
    VxString strOut = "untouched";
    m_store.SetSysVariable(27, "x");
    m_store.SetUsrVariable(4, "x");
    m_store.SetSysVariable(-1, "x");
    EXPECT_FALSE(m_store.GetSysVariable(27, strOut));
    EXPECT_FALSE(m_store.GetUsrVariable(4, strOut));
    EXPECT_FALSE(m_store.GetSysVariable(GV_MISC, strOut));
    EXPECT_EQ("untouched", strOut);
    EXPECT_EQ("", m_store.GetSysVariable(GV_MISC));
    // Delay setters take any id; the id wraps as an 8-bit key.
    m_store.SetSysVarDelay(256 + GV_MISC, "wrapped");
    EXPECT_EQ("wrapped", m_store.GetSysVarDelay(GV_MISC));
}

TEST_F(VariableSystemTest, SavesDelayValuesInPlaceOfCurrentOnes) {
    m_store.SetSysVariable(GV_VERSION, "5");
    m_store.SetSysVarDelay(GV_VERSION, "6");
    m_store.SetSysVariable(GV_SOUNDVAL, "80");
    m_store.SetSysVariable(GV_LOGIN_SERVER, "");        // saved even when empty
    m_store.SetSysVarDelay(GV_MUSICVAL, "only delay");  // no current value: not written
    m_store.SetSysVariable(GV_DEVICE_NAME, "phone");    // not a saved variable
    m_store.SetSysVariable(GV_SCREENWIDTH, "640");      // not a saved variable
    EXPECT_EQ(1, m_store.SaveSysVariable());
    EXPECT_EQ("Con:GV_Version=6;GV_Login_Sever=;GV_SOUNDVAL=80;", Attributes("Variable.xml"));
    EXPECT_EQ("5", m_store.GetSysVariable(GV_VERSION));

    // Loading gives the delayed value; empty attributes keep what was set before.
    CVariableSystem next;
    next.SetSysVariable(GV_LOGIN_SERVER, "set before");
    next.Init(DocPath());
    EXPECT_EQ("6", next.GetSysVariable(GV_VERSION));
    EXPECT_EQ("80", next.GetSysVariable(GV_SOUNDVAL));
    EXPECT_EQ("set before", next.GetSysVariable(GV_LOGIN_SERVER));
    EXPECT_EQ("", next.GetSysVariable(GV_MUSICVAL));
}

TEST_F(VariableSystemTest, RewritingKeepsTheRootNameAndChildren) {
    m_dir.write("var/Variable.xml", "<Settings GV_MISC=\"old\" Extra=\"dropped\"><Keep>text</Keep></Settings>");
    ASSERT_EQ(1, m_store.LoadSysVariable());
    EXPECT_EQ("old", m_store.GetSysVariable(GV_MISC));
    m_store.SetSysVariable(GV_APP_ORDER, "3 & <4>");
    EXPECT_EQ(1, m_store.SaveSysVariable());
    EXPECT_EQ("Settings:GV_APP_ORDER=3 & <4>;GV_MISC=old;", Attributes("Variable.xml"));
    const std::string text = TempDir::read(VarFile("Variable.xml"));
    EXPECT_NE(std::string::npos, text.find("<Keep>text</Keep>")) << text;
}

TEST_F(VariableSystemTest, UserFilesAreNamedByTheScripts) {
    m_store.SetUsrVariable(UV_GUIDE, "7");
    m_store.SetUsrVariable(UV_MISC, "m");
    m_store.SetUsrVarDelay(UV_MISC, "later");
    EXPECT_EQ(1, m_store.SaveUsrVariable(""));  // no name: nothing written
    EXPECT_EQ(1, m_store.SaveUsrVariable("user42.xml"));
    EXPECT_EQ("Con:UV_GUIDE=7;UV_MISC=later;", Attributes("user42.xml"));

    m_store.Reset();
    EXPECT_EQ("", m_store.GetUsrVariable(UV_GUIDE));
    EXPECT_EQ("", m_store.GetUsrVarDelay(UV_MISC));
    EXPECT_EQ(1, m_store.LoadUsrVariable("user42.xml"));
    EXPECT_EQ("7", m_store.GetUsrVariable(UV_GUIDE));
    EXPECT_EQ("later", m_store.GetUsrVariable(UV_MISC));
    EXPECT_EQ(1, m_store.LoadUsrVariable("nobody.xml"));  // missing: the table stays
    EXPECT_EQ("7", m_store.GetUsrVariable(UV_GUIDE));
}

TEST_F(VariableSystemTest, DamagedOrUnwritableFilesAreHandled) {
    m_store.SetSysVariable(GV_MISC, "kept");
    m_dir.write("var/Variable.xml", "<Con GV_MISC=\"broken");
    EXPECT_EQ(1, m_store.LoadSysVariable());
    EXPECT_EQ("kept", m_store.GetSysVariable(GV_MISC));
    EXPECT_EQ(1, m_store.SaveSysVariable());  // a damaged file is replaced by a fresh one
    EXPECT_EQ("Con:GV_MISC=kept;", Attributes("Variable.xml"));

    rztest::LogCapture log;
    EXPECT_EQ(0, m_store.SaveUsrVariable("no/such/dir.xml"));
    bool bLogged = false;
    for (const std::string& m : log.Messages()) bLogged |= m.find("CVariableSystem : Save ") == 0;
    EXPECT_TRUE(bLogged);
}

TEST(VariableSystem, ReleaseSavesTheSystemTable) {
    rztest::LogCapture log;
    TempDir dir;
    ASSERT_TRUE(CVariableSystem::CreateSingleton());
    SINGLETON(CVariableSystem).Init(dir.path() + "/");
    SINGLETON(CVariableSystem).SetSysVariable(GV_DEVICE_TOKENID, "token");
    CVariableSystem::ReleaseSingleton();
    CVxXmlDoc doc;
    CVxXmlNode* pRoot = doc.LoadFile(dir / "var/Variable.xml", 0);
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ("token", pRoot->GetAttribute("GV_DEVICE_TOKENID"));
}
