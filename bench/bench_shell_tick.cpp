// The shell's logic tick with empty queues (touch, relay, Lua OnProcess, network pump)
// against calling the same Lua global OnProcess alone through lua_pcall in the same
// state: the shell's own cost per tick.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <filesystem>
#include <string>

#include "CPackBuilder.h"
#include "IVxMemery.h"
#include "RatioReporter.h"
#include "VxLog.h"
#include "lua/CVxLua.h"
#include "root/CEnvRoot.h"

namespace {

const char kHostAdapter[] = "ticks = 0 function OnProcess() ticks = ticks + 1 end function OnSysStartup() end";

// A shell started over a temporary bundle holding the start-up script.
struct ShellState {
    ShellState() {
        IVxMemery::CreateInstance("bench");
        char szTemplate[] = "/tmp/rzbench-XXXXXX";
        strDir = mkdtemp(szTemplate);
        std::filesystem::create_directories(strDir + "/res/ini");
        CPackBuilder pack;
        std::string strError;
        pack.AddFile("script/HostAdapter.lua", kHostAdapter, &strError);
        pack.AddFile("script/EnvConfig.lua", "", &strError);
        pack.AddFile("script/GameConfig.lua", "", &strError);
        pack.Write(strDir + "/res/script.pak", &strError);
        FILE* pList = fopen((strDir + "/res/ini/data.ini").c_str(), "w");
        fputs("script.pak\n", pList);
        fclose(pList);

        ENV_INIT_INFO info;
        info.strResPath = strDir + "/res/";
        info.strDocPath = strDir + "/Documents/";
        info.strPatchPath = strDir + "/Documents/Patch/";
        info.nVersion = 1;
        IEnvAdapter::CreateInstance();
        pRoot = IEnvAdapter::GetInstance();
        pRoot->Init(info);
        SINGLETON(CVxLua).StartUp();
        L = SINGLETON(CVxLua).GetLuaState();
    }
    ~ShellState() {
        pRoot->Release();
        IEnvAdapter::ReleaseInstance();
        std::filesystem::remove_all(strDir);
    }
    std::string strDir;
    IEnvAdapter* pRoot;
    lua_State* L;
};

ShellState& State() {
    static ShellState s_state;
    return s_state;
}

void Tick_Reference_LuaOnProcessAlone(benchmark::State& state) {
    lua_State* L = State().L;
    for (auto _ : state) {
        lua_getglobal(L, "OnProcess");
        lua_pcall(L, 0, 0, 0);
    }
}

// The Lua host's protected call of the same global (traceback handler, safe lookup).
void Tick_LuaHostOnProcess(benchmark::State& state) {
    CVxLua& lua = SINGLETON(CVxLua);
    for (auto _ : state) lua.OnProcess();
}

void Tick_ShellOnProcess(benchmark::State& state) {
    IEnvAdapter* pRoot = State().pRoot;
    for (auto _ : state) pRoot->OnProcess();
}

BENCHMARK(Tick_Reference_LuaOnProcessAlone);
BENCHMARK(Tick_LuaHostOnProcess);
BENCHMARK(Tick_ShellOnProcess);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Tick_ShellOnProcess", "Tick_Reference_LuaOnProcessAlone", "(aim <= 1.3)");
    r.TimeRatio("Tick_LuaHostOnProcess", "Tick_Reference_LuaOnProcessAlone", "(the protected call alone)");
}

}  // namespace

int main(int argc, char** argv) {
    State();
    return rzbench::RunWithRatios(argc, argv, PrintSummary);
}
