// Calling a Lua handler from C++ with two arguments: the engine's path through
// CCLuaStack::executeFunctionByHandler against lua_rawgeti + lua_pcall of the same
// function in the same state.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "RatioReporter.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

namespace {

const char kHandlerSource[] = "return function(a, b) return a + b end";

struct HandlerState {
    HandlerState() {
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(e2d::CCLuaEngine::sharedEngine());
        pStack = e2d::CCLuaEngine::sharedEngine()->getLuaStack();
        L = pStack->getLuaState();
        // Leaves the function the string returns on top of the stack.
        luaL_dostring(L, kHandlerSource);
        // The handler id is what executeFunctionByHandler takes; luaL_ref then pops the top value
        // into the registry as the plain path's reference.
        nHandler = toluafix_store_function(L, -1, 0);
        nRef = luaL_ref(L, LUA_REGISTRYINDEX);
        // Empties the stack, so both benchmarks start from height 0.
        lua_settop(L, 0);
    }
    e2d::CCLuaStack* pStack;
    lua_State* L;
    int nHandler;
    int nRef;
};

HandlerState& State() {
    static HandlerState s_state;
    return s_state;
}

void Call_Reference_rawgeti_pcall(benchmark::State& state) {
    lua_State* L = State().L;
    int nRef = State().nRef;
    int nSum = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, nRef);
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
        // Each successful call adds 1 + 2 = 3.
        if (lua_pcall(L, 2, 1, 0) == 0) nSum += (int)lua_tointeger(L, -1);
        // Drops the result, or the error message, so the stack doesn't grow across iterations.
        lua_settop(L, 0);
    }
    benchmark::DoNotOptimize(nSum);
}

void Call_ExecuteFunctionByHandler(benchmark::State& state) {
    e2d::CCLuaStack* pStack = State().pStack;
    int nHandler = State().nHandler;
    int nSum = 0;
    for (auto _ : state) {
        // The arguments go onto the engine's stack first, and the call is told that the top 2
        // values belong to it.
        pStack->pushInt(1);
        pStack->pushInt(2);
        nSum += pStack->executeFunctionByHandler(nHandler, 2);
    }
    benchmark::DoNotOptimize(nSum);
}

BENCHMARK(Call_Reference_rawgeti_pcall);
BENCHMARK(Call_ExecuteFunctionByHandler);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Call_ExecuteFunctionByHandler", "Call_Reference_rawgeti_pcall", "(aim <= 1.5)");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
