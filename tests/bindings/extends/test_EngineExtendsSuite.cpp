// The extension module's Lua suites: one test per file of extends_lua/, each case run
// in the live Lua engine (both binding modules open) on a headless director. Besides
// the core host's harness: T.scene(name) writes the proxy scene into the test's
// folder under that name (its nested document beside it as name .. "_nested.ccbi",
// named in it by its whole path) and returns the path; T.sheet(name, nodes,
// callbacks) writes a sheet of nodes with callbacks; T.stdout(fn) calls fn and
// returns what it wrote on standard output (the engine's log lines).
#include <fstream>
#include <string>

#include "EngineBindingHost.h"
#include "ccb/CCBScriptDocuments.h"

namespace rztest {
namespace {

std::string s_strDir;

std::string writeDocument(const std::string& strName, const CCBBytes& bytes) {
    const std::string strPath = s_strDir + "/" + strName;
    std::ofstream out(strPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return strPath;
}

int hostScene(lua_State* L) {
    const std::string strName = luaL_checkstring(L, 1);
    const std::string strNested = strName + "_nested.ccbi";
    const std::string strNestedPath = writeDocument(strNested, proxyNestedDocument());
    lua_pushstring(L, writeDocument(strName, proxySceneDocument(strNestedPath)).c_str());
    return 1;
}

int hostSheet(lua_State* L) {
    const std::string strName = luaL_checkstring(L, 1);
    const int nNodes = static_cast<int>(luaL_checkinteger(L, 2));
    const int nCallbacks = static_cast<int>(luaL_checkinteger(L, 3));
    lua_pushstring(L, writeDocument(strName, callbackSheetDocument(nNodes, nCallbacks)).c_str());
    return 1;
}

int hostStdout(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    testing::internal::CaptureStdout();
    const int nStatus = lua_pcall(L, 0, 0, 0);
    const std::string strOut = testing::internal::GetCapturedStdout();
    if (nStatus != 0) return lua_error(L);
    lua_pushlstring(L, strOut.data(), strOut.size());
    return 1;
}

}  // namespace

class EngineExtendsSuite : public EngineBindingHost, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineBindingHost::SetUp();
        if (IsSkipped()) return;
        s_strDir = m_dir.path();
        lua_getglobal(L, "T");
        lua_pushcfunction(L, hostScene);
        lua_setfield(L, -2, "scene");
        lua_pushcfunction(L, hostSheet);
        lua_setfield(L, -2, "sheet");
        lua_pushcfunction(L, hostStdout);
        lua_setfield(L, -2, "stdout");
        lua_pop(L, 1);
    }
};

TEST_P(EngineExtendsSuite, Script) {
    RunFile(GetParam());
    if (HasFatalFailure()) return;
    RunCases();
}

INSTANTIATE_TEST_SUITE_P(Extends, EngineExtendsSuite, testing::ValuesIn(EngineBindingHost::SuiteNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace rztest
