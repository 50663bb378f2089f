// The engine binding module's cost at the border: node:getTag() (a plain member
// call), node:setPosition(x, y) (the point overload is tried first and falls back to
// the two numbers) and node:getParent() (an engine object pushed by its id), each
// against a hand-written lua_CFunction making the same engine call in the same run.
// Three more pairs split the costs: the call without the method lookup (the function
// fetched once), the self check of a derived class (getTag on a sprite against a
// node) and the push alone (the by-id push against a plain light userdata).
#include <lua.hpp>

#include "BindingModules.h"
#include "RatioReporter.h"
#include "nodes/CCNode.h"
#include "script/tolua_fix.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace {

const int kCallsPerRun = 1000;

CCNode* checkNode(lua_State* L) { return *static_cast<CCNode**>(luaL_checkudata(L, 1, "RefNode")); }

int refGetTag(lua_State* L) {
    CCNode* p = checkNode(L);
    luaL_checktype(L, 2, LUA_TNONE);
    lua_pushnumber(L, p->getTag());
    return 1;
}

int refSetPosition(lua_State* L) {
    CCNode* p = checkNode(L);
    const float x = (float)luaL_checknumber(L, 2);
    const float y = (float)luaL_checknumber(L, 3);
    luaL_checktype(L, 4, LUA_TNONE);
    p->setPosition(x, y);
    return 0;
}

// The parent through the same by-id push the bindings use.
int refGetParent(lua_State* L) {
    CCNode* p = checkNode(L);
    luaL_checktype(L, 2, LUA_TNONE);
    CCNode* pParent = p->getParent();
    if (!pParent) {
        lua_pushnil(L);
        return 1;
    }
    toluafix_push_ccobject(L, (int)pParent->m_uID, &pParent->m_nLuaID, pParent, "CCNode");
    return 1;
}

// The parent as a light userdata: no push rule at all.
int refGetParentLight(lua_State* L) {
    CCNode* p = checkNode(L);
    luaL_checktype(L, 2, LUA_TNONE);
    lua_pushlightuserdata(L, p->getParent());
    return 1;
}

const char kChunks[] = R"(
    local N, parent, node, ref, sprite = ...
    return {
      getTag = function() for i = 1, N do node:getTag() end end,
      getTagLocal = function() local f = node.getTag for i = 1, N do f(node) end end,
      refGetTagLocal = function() local f = ref.getTag for i = 1, N do f(ref) end end,
      refGetTag = function() for i = 1, N do ref:getTag() end end,
      spriteGetTag = function() for i = 1, N do sprite:getTag() end end,
      setPosition = function() for i = 1, N do node:setPosition(i, i) end end,
      refSetPosition = function() for i = 1, N do ref:setPosition(i, i) end end,
      getParent = function() for i = 1, N do node:getParent() end end,
      refGetParent = function() for i = 1, N do ref:getParent() end end,
      refGetParentLight = function() for i = 1, N do ref:getParentLight() end end,
    }
)";

struct BindingState {
    BindingState() {
        L = luaL_newstate();
        luaL_openlibs(L);
        tolua_EngineBinding_open(L);
        toluafix_open_mappings(L);
        pParent = CCNode::create();
        pParent->retain();
        pNode = CCNode::create();
        pSprite = CCSprite::create();
        pParent->addChild(pNode);
        pParent->addChild(pSprite);
        luaL_newmetatable(L, "RefNode");
        lua_newtable(L);
        const luaL_Reg methods[] = {{"getTag", refGetTag},
                                    {"setPosition", refSetPosition},
                                    {"getParent", refGetParent},
                                    {"getParentLight", refGetParentLight},
                                    {nullptr, nullptr}};
        for (const luaL_Reg* m = methods; m->name; ++m) {
            lua_pushcfunction(L, m->func);
            lua_setfield(L, -2, m->name);
        }
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        luaL_loadstring(L, kChunks);
        lua_pushinteger(L, kCallsPerRun);
        toluafix_push_ccobject(L, (int)pParent->m_uID, &pParent->m_nLuaID, pParent, "CCNode");
        toluafix_push_ccobject(L, (int)pNode->m_uID, &pNode->m_nLuaID, pNode, "CCNode");
        *static_cast<CCNode**>(lua_newuserdata(L, sizeof(CCNode*))) = pNode;
        luaL_getmetatable(L, "RefNode");
        lua_setmetatable(L, -2);
        toluafix_push_ccobject(L, (int)pSprite->m_uID, &pSprite->m_nLuaID, pSprite, "CCSprite");
        lua_call(L, 5, 1);
        nTable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    void Run(const char* pszName) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, nTable);
        lua_getfield(L, -1, pszName);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            std::fprintf(stderr, "%s: %s\n", pszName, lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_State* L;
    int nTable;
    CCNode* pParent;
    CCNode* pNode;
    CCSprite* pSprite;
};

BindingState& State() {
    static BindingState* s_pState = new BindingState();  // kept to the end of the process
    return *s_pState;
}

void runCalls(benchmark::State& state, const char* pszName) {
    BindingState& s = State();
    for (auto _ : state) s.Run(pszName);
    state.counters["per_call"] = benchmark::Counter((double)state.iterations() * kCallsPerRun,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void GetTag_Reference_CFunction(benchmark::State& state) { runCalls(state, "refGetTag"); }
void GetTag_CCNode(benchmark::State& state) { runCalls(state, "getTag"); }
void GetTag_CCSprite_InheritedCheck(benchmark::State& state) { runCalls(state, "spriteGetTag"); }
void GetTag_Reference_NoLookup(benchmark::State& state) { runCalls(state, "refGetTagLocal"); }
void GetTag_CCNode_NoLookup(benchmark::State& state) { runCalls(state, "getTagLocal"); }
void SetPosition_Reference_CFunction(benchmark::State& state) { runCalls(state, "refSetPosition"); }
void SetPosition_CCNode_Fallback(benchmark::State& state) { runCalls(state, "setPosition"); }
void GetParent_Reference_CFunction(benchmark::State& state) { runCalls(state, "refGetParent"); }
void GetParent_Reference_LightUserdata(benchmark::State& state) { runCalls(state, "refGetParentLight"); }
void GetParent_CCNode(benchmark::State& state) { runCalls(state, "getParent"); }

BENCHMARK(GetTag_Reference_CFunction);
BENCHMARK(GetTag_CCNode);
BENCHMARK(GetTag_CCSprite_InheritedCheck);
BENCHMARK(GetTag_Reference_NoLookup);
BENCHMARK(GetTag_CCNode_NoLookup);
BENCHMARK(SetPosition_Reference_CFunction);
BENCHMARK(SetPosition_CCNode_Fallback);
BENCHMARK(GetParent_Reference_CFunction);
BENCHMARK(GetParent_Reference_LightUserdata);
BENCHMARK(GetParent_CCNode);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("GetTag_CCNode", "GetTag_Reference_CFunction", "(aim <= 1.3)");
    r.TimeRatio("SetPosition_CCNode_Fallback", "SetPosition_Reference_CFunction", "(aim <= 1.3)");
    r.TimeRatio("GetParent_CCNode", "GetParent_Reference_CFunction", "(aim <= 1.3)");
    r.TimeRatio("GetTag_CCNode_NoLookup", "GetTag_Reference_NoLookup", "(the call without the method lookup)");
    r.TimeRatio("GetTag_CCSprite_InheritedCheck", "GetTag_CCNode", "(self check of a derived class)");
    r.TimeRatio("GetParent_Reference_CFunction", "GetParent_Reference_LightUserdata", "(the by-id push)");
}

}  // namespace

// Each pair differs by tens of nanoseconds a call, less than a busy neighbour on the same
// core moves a single run (the loops allocate nothing, so the collector plays no part):
// every benchmark runs five times and the fastest run of each side is compared.
int main(int argc, char** argv) {
    return rzbench::RunWithRatios(argc, argv, PrintSummary, {"--benchmark_repetitions=5", "--benchmark_min_time=0.1",
                                                           "--benchmark_enable_random_interleaving=true"});
}
