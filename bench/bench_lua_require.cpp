// require of 200 small modules: the host's package searcher reading them from a
// resource package, against Lua's own file searcher reading the same files loose.
#include <benchmark/benchmark.h>

#include <stdio.h>

#include <filesystem>
#include <string>

#include <lua.hpp>

#include "BenchResourceTree.h"
#include "RatioReporter.h"
#include "lua/CVxLua.h"

namespace {

const int kModules = 200;

std::string ModuleSource(int i) {
    // Each module builds and returns a fresh table holding its id and one function, so running it
    // has a small but real cost.
    return "local M = {} M.id = " + std::to_string(i) + "\nfunction M.twice(x) return x * 2 end\nreturn M\n";
}

// Requires every module afresh: the loaded entries are dropped first.
void RequireAll(lua_State* L) {
    // Setting each package.loaded entry to nil makes the next require search for, load and run
    // that module again.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    for (int i = 0; i < kModules; ++i) {
        lua_pushnil(L);
        lua_setfield(L, -2, ("bench.m" + std::to_string(i)).c_str());
    }
    // Drops package and loaded, so every require below starts on an empty stack.
    lua_settop(L, 0);
    for (int i = 0; i < kModules; ++i) {
        lua_getglobal(L, "require");
        lua_pushstring(L, ("bench.m" + std::to_string(i)).c_str());
        // A failed require leaves its error message, which is popped so the stack stays empty.
        if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
    }
}

struct RequireState {
    RequireState() : tree("lua-require") {
        // The same modules as a package ("script/bench/mN.lua") and loose files.
        CPackBuilder builder;
        std::string strError;
        for (int i = 0; i < kModules; ++i) {
            std::string strRel = "script/bench/m" + std::to_string(i) + ".lua";
            builder.AddFile(strRel, ModuleSource(i), &strError);
            std::filesystem::create_directories(tree.Root() + "/loose/bench");
            FILE* fp = fopen((tree.Root() + "/loose/bench/m" + std::to_string(i) + ".lua").c_str(), "wb");
            if (fp) {
                fputs(ModuleSource(i).c_str(), fp);
                fclose(fp);
            }
        }
        tree.MountPackage(builder, "script.pak");
        CVxLua::CreateSingleton();
        SINGLETON(CVxLua).Init();
        hostL = SINGLETON(CVxLua).GetLuaState();

        plainL = luaL_newstate();
        luaL_openlibs(plainL);
        lua_getglobal(plainL, "package");
        // Lua's file searcher turns "bench.m5" into "bench/m5" and puts it in place of "?", giving
        // <root>/loose/bench/m5.lua; this is the only Lua path entry.
        lua_pushstring(plainL, (tree.Root() + "/loose/?.lua").c_str());
        lua_setfield(plainL, -2, "path");
        lua_settop(plainL, 0);
    }
    rzbench::CBenchResourceTree tree;
    lua_State* hostL;
    lua_State* plainL;
};

RequireState& State() {
    // Built once, before the first timing loop; both benchmarks share the files, the package and
    // the two states.
    static RequireState s_state;
    return s_state;
}

void Require_Reference_LuaFileSearcher(benchmark::State& state) {
    lua_State* L = State().plainL;
    for (auto _ : state) RequireAll(L);
}

void Require_PackageSearcher(benchmark::State& state) {
    lua_State* L = State().hostL;
    for (auto _ : state) RequireAll(L);
}

// Wall-clock time is measured, since reading files can wait outside the process's CPU time; the
// run names then end in "/real_time", which the summary uses.
BENCHMARK(Require_Reference_LuaFileSearcher)->UseRealTime();
BENCHMARK(Require_PackageSearcher)->UseRealTime();

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Require_PackageSearcher/real_time", "Require_Reference_LuaFileSearcher/real_time", "(aim <= 1)");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
