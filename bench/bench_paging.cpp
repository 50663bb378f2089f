// The paging table view scrolled for 600 frames over 10,000 rows of 40 points in a
// view of 640 x 960, its cells asked of a Lua hook through the proxy (the hook hands
// back the offered cell, or a new one while none is free), against the reference: a
// container of the same 25 cell nodes moved by hand, each cell that leaves the view
// placed at the other end and given its new row.
#include <tolua++.h>
#include <lua.hpp>

#include <cmath>
#include <vector>

#include "BindingModules.h"
#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "extends/CCTableViewCellEx.h"
#include "extends/CCTableViewEx.h"
#include "nodes/CCScene.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kRows = 10000;
constexpr float kRowHeight = 40;
constexpr int kFrames = 600;
constexpr float kStep = 30;  // points a frame

// The paging cell's class, until the widgets' bindings register it.
void registerCellClass(lua_State* L) {
    luaL_getmetatable(L, "CCTableViewCellEx");
    const bool bKnown = lua_istable(L, -1);
    lua_pop(L, 1);
    if (bKnown) return;
    tolua_usertype(L, "CCTableViewCellEx");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "CCTableViewCellEx", "CCTableViewCellEx", "CCNode", nullptr);
    tolua_endmodule(L);
}

int newCellEx(lua_State* L) {
    CCTableViewCellEx* pCell = CCTableViewCellEx::create();
    toluafix_push_ccobject(L, static_cast<int>(pCell->m_uID), &pCell->m_nLuaID, pCell, "CCTableViewCellEx");
    return 1;
}

const char kHook[] = R"(
return function(name, table, a, b)
  if name == 'numberOfCellsInTableView' then return 10000 end
  if name == 'cellSizeForTable' then return size end
  if name == 'tableCellAtIndex' then
    if b then return b end
    return newCellEx()
  end
end
)";

// The container's y for frame f: down the list and back, never past its ends.
float offsetAt(int f, float fTop) {
    const float fTravel = -fTop;
    float d = std::fmod(f * kStep, 2 * fTravel);
    if (d > fTravel) d = 2 * fTravel - d;
    return fTop + d;
}

void Paging_LuaHook_Scroll600(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    registerBindingModules();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    registerCellClass(L);
    lua_register(L, "newCellEx", newCellEx);
    luaL_dostring(L, "size = CCSize(640, 40)");
    luaL_dostring(L, kHook);
    const int nHook = toluafix_store_function(L, lua_gettop(L), 0);
    lua_settop(L, 0);
    CCTableViewProxy* proxy = CCTableViewProxy::create();
    proxy->hook(nHook);
    CCTableViewEx* view = CCTableViewEx::create(proxy, CCSize(kWidth, kHeight));
    CCScene* scene = CCScene::create();
    scene->addChild(view);
    CCDirector::sharedDirector()->runWithScene(scene);
    director.frame();
    const float fTop = view->minContainerOffset().y;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) view->setContentOffset(CCPoint(0, offsetAt(f, fTop)));
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
}

void Paging_Reference_HandRecycled25(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    const int nVisible = static_cast<int>(kHeight / kRowHeight) + 1;
    CCScene* scene = CCScene::create();
    CCNode* container = CCNode::create();
    container->setContentSize(CCSize(kWidth, kRows * kRowHeight));
    scene->addChild(container);
    std::vector<CCTableViewCellEx*> cells;
    for (int i = 0; i < nVisible; ++i) {
        CCTableViewCellEx* cell = CCTableViewCellEx::create();
        container->addChild(cell);
        cells.push_back(cell);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    director.frame();
    const float fContent = kRows * kRowHeight;
    const float fTop = kHeight - fContent;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            const float y = offsetAt(f, fTop);
            container->setPosition(CCPoint(0, y));
            // Top-down rows: row r stands at content - (r + 1) x height.
            const int first = static_cast<int>((fContent - (kHeight - y)) / kRowHeight);
            for (int i = 0; i < nVisible; ++i) {
                const int row = first + ((i - first) % nVisible + nVisible) % nVisible;
                CCTableViewCellEx* cell = cells[i];
                if (static_cast<int>(cell->getIdx()) == row) continue;
                cell->setIdx(static_cast<unsigned int>(row));
                cell->setPosition(CCPoint(0, fContent - (row + 1) * kRowHeight));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Paging_LuaHook_Scroll600", "Paging_Reference_HandRecycled25");
}

}  // namespace

BENCHMARK(Paging_LuaHook_Scroll600)->Unit(benchmark::kMillisecond);
BENCHMARK(Paging_Reference_HandRecycled25)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    CCPoolManager::purgePoolManager();
    return rc;
}
