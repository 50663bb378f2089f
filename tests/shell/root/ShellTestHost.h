// Test host standing in for the platform: builds a resource bundle (script and table
// packages made with the project's builders) and a Documents directory in a temporary
// folder, fills the init record, starts the shell through IEnvAdapter, registers
// recording reflect handlers, and puts every process-wide piece back at the end.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "CTableBuilder.h"
#include "FrameworkTestEnv.h"
#include "LogCapture.h"
#include "TEvent.h"
#include "TableDbFixture.h"
#include "TempDir.h"
#include "VxLog.h"
#include "lua/CVxLua.h"
#include "misc/CRelayEvent.h"
#include "net/NetFrame.h"
#include "platform/CCCommon.h"
#include "root/CEnvRoot.h"
#include "system/CReflectSystem.h"
#include "system/CVariableSystem.h"

namespace rztest {

// A reflect handler of the test host: records each request's id and text and answers
// a fixed value.
class HostHandler : public VxEvtFuncImpl<HostHandler> {
public:
    HostHandler(std::vector<std::string>* pLog, int nAnswer) : m_pLog(pLog), m_nAnswer(nAnswer) {}
    int Invoke(VxEvtArgs& args) override {
        m_pLog->push_back(std::to_string(args.GetEvtType()) + ":" + static_cast<VxReflectEvtArgs&>(args).strArg);
        return m_nAnswer;
    }

private:
    std::vector<std::string>* m_pLog;
    int m_nAnswer;
};

class ShellTestHost : public testing::Test {
protected:
    void SetUp() override {
        EnsureFramework();
        ASSERT_TRUE(IEnvAdapter::CreateInstance());
        m_files["script/EnvConfig.lua"] = "-- no tables of the game\n";
        m_files["script/GameConfig.lua"] = "-- nothing more\n";
    }
    void TearDown() override {
        if (m_bStarted) Root().Release();
        IEnvAdapter::ReleaseInstance();
        e2d::CCSetLogHook(nullptr);
        SetLogPath(EnsureFramework().c_str());
        CVxLua::SetPatchPath("");
        NetFrame::SetMaxFrameSize(0);
    }

    // ===== the bundle =====

    void File(const std::string& strRel, const std::string& strBytes) { m_files[strRel] = strBytes; }
    void Table(const std::string& strName, const CTableBuilder& b) { File("db/" + strName + ".sql", b.Build()); }
    // Writes one package per top-level directory and the package list.
    void BuildBundle() {
        std::map<std::string, CPackBuilder> packs;
        std::string strError;
        for (const auto& f : m_files) {
            std::string strTop = f.first.substr(0, f.first.find('/'));
            ASSERT_TRUE(packs[strTop].AddFile(f.first, f.second, &strError)) << strError;
        }
        std::string strList;
        for (const auto& p : packs) {
            m_dir.write("res/" + p.first + ".pak", "");
            ASSERT_TRUE(p.second.Write(m_dir / ("res/" + p.first + ".pak"), &strError)) << strError;
            strList += p.first + ".pak\n";
        }
        m_dir.write("res/ini/data.ini", strList);
    }

    // The record the platform fills (paths end with "/").
    ENV_INIT_INFO Info(int nVersion = 3) const {
        ENV_INIT_INFO info;
        info.nWidth = 640;
        info.nHeight = 1136;
        info.strResPath = m_dir.path() + "/res/";
        info.strDocPath = DocPath();
        info.strPatchPath = DocPath() + "Patch/";
        info.strDeviceName = "iPhone9,1";
        info.nVersion = nVersion;
        info.strUniqueId = " \tUUID-1234\r";
        info.strVersionName = "1.2.3";
        info.strOperatorPath = "op/";
        info.strPkgIdentifier = "com.example.game";
        info.strIdfa = "IDFA-1";
        info.strDeviceVer = "16.1";
        info.nExeVer = 3;
        info.strIdfv = "IDFV-1";
        info.strMacAddr = "02:00:00:00:00:00";
        return info;
    }
    std::string DocPath() const { return m_dir.path() + "/Documents/"; }

    // Builds the bundle, starts the shell and registers the host's reflect handlers.
    bool Start(const ENV_INIT_INFO& info) {
        m_bStarted = true;
        bool bOk = Root().Init(info);
        if (bOk) RegisterHandlers();
        return bOk;
    }
    bool Start() {
        BuildBundle();
        return Start(Info());
    }
    virtual void RegisterHandlers() { Root().RegisterReflect(REFLECT_EVENT_OPEN_URL, HostHandler(&m_vecReflect, 1)); }

    // ===== driving =====

    CEnvRoot& Root() { return SINGLETON(CEnvRoot); }
    lua_State* L() { return SINGLETON(CVxLua).GetLuaState(); }
    void Run(const std::string& src) {
        ASSERT_EQ(0, luaL_dostring(L(), src.c_str())) << lua_tostring(L(), -1);
        lua_settop(L(), 0);
    }
    std::string Eval(const std::string& expr) {
        std::string src = "return tostring(" + expr + ")";
        if (luaL_dostring(L(), src.c_str()) != 0) {
            std::string e = std::string("error: ") + lua_tostring(L(), -1);
            lua_settop(L(), 0);
            return e;
        }
        size_t uLen = 0;
        const char* p = lua_tolstring(L(), -1, &uLen);
        std::string s(p, uLen);
        lua_settop(L(), 0);
        return s;
    }
    void Post(int nType, int p1 = 0, int p2 = 0, const char* pszText = "") {
        Root().GetRelayEvent()->Post(VxRelayEvtArgs(nType, p1, p2, pszText));
    }
    // Every line of every log file in the Documents directory.
    std::string LogText() const {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(DocPath())) {
            if (e.path().extension() == ".log") all += TempDir::read(e.path());
        }
        return all;
    }
    std::string DocFile(const std::string& strRel) const { return TempDir::read(DocPath() + strRel); }

    TempDir m_dir;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_vecReflect;
    bool m_bStarted = false;
};

}  // namespace rztest
