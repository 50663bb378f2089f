// The script API's cost at the border: a bound member call (VxPoint:Dist,
// CVariableSystem:GetSysVariable) against a plain lua_CFunction doing the same work
// with luaL_check*, and 100,000 VxPoint values made and collected against plain full
// userdata with a __gc.
#include <lua.hpp>

#include <math.h>

#include "IVxMemery.h"
#include "RatioReporter.h"
#include "api/LuaHostHelperAction.h"
#include "system/CVariableSystem.h"

namespace {

const int kCallsPerRun = 1000;
const int kValuesPerRun = 100000;

struct RefPoint {
    int x;
    int y;
};

int refDist(lua_State* L) {
    // luaL_checkudata raises a Lua error unless the argument is a userdata whose metatable is the
    // registry's "RefPoint".
    RefPoint* a = static_cast<RefPoint*>(luaL_checkudata(L, 1, "RefPoint"));
    RefPoint* b = static_cast<RefPoint*>(luaL_checkudata(L, 2, "RefPoint"));
    // Raises an error if a third argument is present, so the call takes exactly the two points.
    luaL_checktype(L, 3, LUA_TNONE);
    float dx = (float)(a->x - b->x);
    long long dy = (long long)(a->y - b->y);
    // The distance is rounded half away from zero: (0, 0) to (3, 4) gives 9 + 16 = 25, sqrt 5, and
    // 5 is pushed.
    double d = sqrt((double)(dx * dx + (float)(dy * dy)));
    lua_pushnumber(L, (int)(d > 0 ? d + 0.5 : d - 0.5));
    return 1;
}

int refGetSysVariable(lua_State* L) {
    luaL_checkudata(L, 1, "RefVars");
    int nId = (int)luaL_checkinteger(L, 2);
    luaL_checktype(L, 3, LUA_TNONE);
    VxString s = CVariableSystem::GetSingleton().GetSysVariable(nId);
    // Pushed with its length, so the Lua string keeps every byte of the value, zero bytes
    // included.
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

int refNewPoint(lua_State* L) {
    // The userdata is made before the arguments are checked; a failed check raises an error and
    // leaves the block for the collector.
    RefPoint* p = static_cast<RefPoint*>(lua_newuserdata(L, sizeof(RefPoint)));
    p->x = (int)luaL_checkinteger(L, 1);
    p->y = (int)luaL_checkinteger(L, 2);
    // Attaching the registry metatable gives the value its Dist method and its __gc.
    luaL_getmetatable(L, "RefPoint");
    lua_setmetatable(L, -2);
    return 1;
}

// Does nothing; its presence alone makes the collector finalise every RefPoint, the cost the
// Collect benchmarks compare.
int refGc(lua_State*) { return 0; }

void defineClass(lua_State* L, const char* pszName, const luaL_Reg* methods) {
    luaL_newmetatable(L, pszName);
    lua_newtable(L);
    // methods must end with a {nullptr, nullptr} entry, which stops the loop.
    for (const luaL_Reg* m = methods; m->name; ++m) {
        lua_pushcfunction(L, m->func);
        lua_setfield(L, -2, m->name);
    }
    // The method table becomes __index, so obj:Name(...) finds the function there.
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, refGc);
    lua_setfield(L, -2, "__gc");
    // Pops the metatable, leaving the stack as it was; the metatable stays reachable by its name
    // in the registry.
    lua_pop(L, 1);
}

// The chunk receives kCallsPerRun as N and returns a table of closures; each call closure loops N
// times, and the two points closures make M values and then force a full collection, so collecting
// them is timed too.
const char kChunks[] = R"(
    local N = ...
    local a, b = VxPoint(0, 0), VxPoint(3, 4)
    local ra, rb = RefPoint(0, 0), RefPoint(3, 4)
    local vars, refVars = CVariableSystem:GetSingleton(), RefVars
    local GV = GV_MISC
    return {
      dist = function() for i = 1, N do a:Dist(b) end end,
      refDist = function() for i = 1, N do ra:Dist(rb) end end,
      sysVar = function() for i = 1, N do vars:GetSysVariable(GV) end end,
      refSysVar = function() for i = 1, N do refVars:GetSysVariable(GV) end end,
      points = function(M) for i = 1, M do local p = VxPoint(i, i) end collectgarbage() end,
      refPoints = function(M) for i = 1, M do local p = RefPoint(i, i) end collectgarbage() end,
    }
)";

struct ApiState {
    ApiState() {
        IVxMemery::CreateInstance("bench");
        CVariableSystem::CreateSingleton();  // kept to the end of the process
        CVariableSystem::GetSingleton().SetSysVariable(GV_MISC, "misc value");
        L = luaL_newstate();
        luaL_openlibs(L);
        tolua_LuaExport_open(L);
        const luaL_Reg pointMethods[] = {{"Dist", refDist}, {nullptr, nullptr}};
        const luaL_Reg varMethods[] = {{"GetSysVariable", refGetSysVariable}, {nullptr, nullptr}};
        defineClass(L, "RefPoint", pointMethods);
        defineClass(L, "RefVars", varMethods);
        lua_register(L, "RefPoint", refNewPoint);
        // A 1-byte userdata carrying the RefVars metatable, stored as the global RefVars; it is
        // the self that refVars:GetSysVariable passes and luaL_checkudata accepts.
        lua_newuserdata(L, 1);
        luaL_getmetatable(L, "RefVars");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "RefVars");
        luaL_loadstring(L, kChunks);
        lua_pushinteger(L, kCallsPerRun);
        // Runs the chunk with one argument and one result, the closure table, which luaL_ref then
        // pops into the registry.
        lua_call(L, 1, 1);
        nTable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // Runs the named Lua function of the chunk's table with an optional count.
    void Run(const char* pszName, int nArg = 0) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, nTable);
        lua_getfield(L, -1, pszName);
        lua_pushinteger(L, nArg);
        // A failed call leaves its message on the stack; popping it and then the table returns the
        // stack to its height before Run.
        if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
        lua_pop(L, 1);
    }
    lua_State* L;
    int nTable;
};

ApiState& State() {
    // Built on the first call, before any timing loop, and shared by all six benchmarks.
    static ApiState s_state;
    return s_state;
}

void runCalls(benchmark::State& state, const char* pszName) {
    ApiState& s = State();
    for (auto _ : state) s.Run(pszName);
    // kIsRate divides by elapsed time and kInvert turns the rate over, so per_call shows seconds
    // per Lua call: 1,000 iterations in 0.05 s give 0.05 / 1,000,000 = 50 ns.
    state.counters["per_call"] = benchmark::Counter((double)state.iterations() * kCallsPerRun,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Dist_Reference_CFunction(benchmark::State& state) { runCalls(state, "refDist"); }
void Dist_VxPoint(benchmark::State& state) { runCalls(state, "dist"); }
void GetSysVariable_Reference_CFunction(benchmark::State& state) { runCalls(state, "refSysVar"); }
void GetSysVariable_CVariableSystem(benchmark::State& state) { runCalls(state, "sysVar"); }

void runValues(benchmark::State& state, const char* pszName) {
    ApiState& s = State();
    for (auto _ : state) s.Run(pszName, kValuesPerRun);
}

void Collect_Reference_Userdata(benchmark::State& state) { runValues(state, "refPoints"); }
void Collect_VxPoint(benchmark::State& state) { runValues(state, "points"); }

BENCHMARK(Dist_Reference_CFunction);
BENCHMARK(Dist_VxPoint);
BENCHMARK(GetSysVariable_Reference_CFunction);
BENCHMARK(GetSysVariable_CVariableSystem);
BENCHMARK(Collect_Reference_Userdata)->Unit(benchmark::kMillisecond);
BENCHMARK(Collect_VxPoint)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Dist_VxPoint", "Dist_Reference_CFunction", "(aim <= 1.3)");
    r.TimeRatio("GetSysVariable_CVariableSystem", "GetSysVariable_Reference_CFunction", "(aim <= 1.3)");
    r.TimeRatio("Collect_VxPoint", "Collect_Reference_Userdata", "(100,000 values)");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
