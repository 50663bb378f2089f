// The script API's test host: the live Lua host, the harness table and the singletons
// the scripts ask for, released in reverse order at the end.
#include "LuaApiHost.h"

#include <tolua++.h>

#include <unistd.h>

#include <functional>

#include "CVxUtil.h"
#include "IVxHttp.h"
#include "LuaEval.h"
#include "LuaSuite.h"
#include "TEvent.h"
#include "api/CAnalyticsAgents.h"
#include "engine/CEngineDelegate.h"
#include "lua/CVxLua.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "root/CEnvRoot.h"
#include "system/CReflectSystem.h"
#include "system/CVariableSystem.h"

namespace rztest {
namespace {

const TempDir* s_pDir = nullptr;
const LogCapture* s_pLog = nullptr;
std::vector<std::function<void()>> s_vecRelease;
int s_nHandlerCalls = 0;

// A handler made for the scripts: counts its calls and answers 7.
class CountingHandler : public VxEvtFuncImpl<CountingHandler> {
public:
    int Invoke(VxEvtArgs&) override { return ++s_nHandlerCalls, 7; }
};

template <class T>
bool createSingleton() {
    if (T::PeekSingleton() != nullptr) return true;
    if (!T::CreateSingleton()) return false;
    s_vecRelease.push_back([] { T::ReleaseSingleton(); });
    return true;
}

// T.create(name): makes the named service (once); true when it exists.
int hostCreate(lua_State* L) {
    std::string strName = luaL_checkstring(L, 1);
    bool bOk = false;
    if (strName == "CVxUtil") bOk = createSingleton<CVxUtil>() && SINGLETON(CVxUtil).Init();
    else if (strName == "CVariableSystem") {
        bOk = createSingleton<CVariableSystem>() && SINGLETON(CVariableSystem).Init((s_pDir->path() + "/").c_str());
    } else if (strName == "CNetMgr") bOk = createSingleton<CNetMgr>() && SINGLETON(CNetMgr).Init();
    else if (strName == "CReflectSystem") bOk = createSingleton<CReflectSystem>();
    else if (strName == "CRelayEvent") bOk = createSingleton<CRelayEvent>();
    else if (strName == "CEnvRoot") bOk = createSingleton<CEnvRoot>();
    else if (strName == "CEngineDelegate") bOk = createSingleton<CEngineDelegate>();
    else return luaL_error(L, "no service %s", strName.c_str());
    lua_pushboolean(L, bOk);
    return 1;
}

// T.log(): the log's messages so far.
int hostLog(lua_State* L) {
    lua_newtable(L);
    int i = 0;
    for (const std::string& s : s_pLog->Messages()) {
        lua_pushlstring(L, s.data(), s.size());
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

// T.handler(): a new handler object (the caller hands it to an owner).
int hostHandler(lua_State* L) {
    tolua_pushusertype(L, VX_NEW(CountingHandler), "VxEvtFunc");
    return 1;
}

int hostHandlerCalls(lua_State* L) {
    lua_pushinteger(L, s_nHandlerCalls);
    return 1;
}

// T.reports(): the analytics reports so far, as tables.
int hostReports(lua_State* L) {
    lua_newtable(L);
    int i = 0;
    for (const AnalyticsReport& r : GetAnalyticsRecorder().Reports()) {
        lua_newtable(L);
        const std::pair<const char*, const VxString*> fields[] = {
            {"service", &r.strService},       {"op", &r.strOperation}, {"id", &r.strEventId},
            {"attributes", &r.strAttributes}, {"label", &r.strLabel},  {"key", &r.strKey}};
        for (const auto& f : fields) {
            lua_pushstring(L, f.second->c_str());
            lua_setfield(L, -2, f.first);
        }
        lua_pushinteger(L, r.nValue);
        lua_setfield(L, -2, "value");
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

// T.progress(id, total, received): the HTTP client's progress record for the id, as a
// running download would set it.
int hostProgress(lua_State* L) {
    if (IVxHttp* pHttp = IVxHttp::GetInstance())
        pHttp->SetDownloadInfo((unsigned)luaL_checkinteger(L, 1), (int)luaL_checkinteger(L, 2),
                               (int)luaL_checkinteger(L, 3));
    return 0;
}

int hostCustomEvent(lua_State* L) {
    GetAnalyticsRecorder().AddCustomEvent((int)luaL_checkinteger(L, 1));
    return 0;
}

// The scripts' folder, beside the executable.
std::string ScriptDir() { return DirBesideExe("api_lua"); }

void installHarness(lua_State* L, const std::string& strDir) {
    const luaL_Reg fns[] = {{"create", hostCreate},      {"log", hostLog},         {"handler", hostHandler},
                            {"calls", hostHandlerCalls}, {"reports", hostReports}, {"custom_event", hostCustomEvent},
                            {"progress", hostProgress},  {nullptr, nullptr}};
    lua_newtable(L);
    for (const luaL_Reg* p = fns; p->name; ++p) {
        lua_pushcfunction(L, p->func);
        lua_setfield(L, -2, p->name);
    }
    lua_pushstring(L, (strDir + "/").c_str());
    lua_setfield(L, -2, "dir");
    lua_setglobal(L, "T");
}

}  // namespace

void LuaApiHost::SetUp() {
    s_pDir = &m_dir;
    s_pLog = &m_log;
    s_nHandlerCalls = 0;
    GetAnalyticsRecorder().Clear();
    ASSERT_TRUE(CVxLua::CreateSingleton());
    ASSERT_TRUE(SINGLETON(CVxLua).Init());
    L = SINGLETON(CVxLua).GetLuaState();
    installHarness(L, m_dir.path());
}

void LuaApiHost::TearDown() {
    if (CVxLua::PeekSingleton() != nullptr) CVxLua::ReleaseSingleton();
    L = nullptr;
    IVxHttp::ReleaseInstance();
    for (auto it = s_vecRelease.rbegin(); it != s_vecRelease.rend(); ++it) (*it)();
    s_vecRelease.clear();
    s_pDir = nullptr;
    s_pLog = nullptr;
}

void LuaApiHost::RunFile(const std::string& strName) { RunLuaSuiteFile(L, ScriptDir(), strName); }

void LuaApiHost::RunCases() { RunLuaCases(L); }

std::string LuaApiHost::Eval(const std::string& expr) { return LuaEval(L, expr); }

}  // namespace rztest
