// Table views on the offscreen EGL view at the design size 640 x 960: a list of 10,000
// rows of 80 points flung by touches for 600 frames (a new flick every 80 frames, each
// carried on by the view's deceleration), served by a C++ data source that recycles
// its cells; the same list served from Lua handler functions through the script glue;
// and the reference: a plain container of the same visible cells moved by the same
// fling arithmetic, each cell's contents swapped by hand as its row changes.
#include <cmath>
#include <string>
#include <vector>

#include <lua.hpp>

#include "BindingModules.h"
#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "gui/CCTableView.h"
#include "input/CCTouch.h"
#include "layers/CCLayerColor.h"
#include "nodes/CCScene.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr unsigned int kRows = 10000;
constexpr float kRowHeight = 80;
constexpr int kFrames = 600;
constexpr int kFlickEvery = 80;
constexpr float kFlick = 60;  // points of the flick's last step: the fling's first speed

// A row's looks: a background and a marker whose colour and place follow the row.
const int kBackgroundTag = 1;
const int kMarkerTag = 2;

CCNode* makeRow() {
    CCNode* row = CCNode::create();
    row->setContentSize(CCSize(kWidth, kRowHeight));
    row->addChild(CCLayerColor::create(ccc4(40, 40, 48, 255), kWidth - 8, kRowHeight - 4), 0, kBackgroundTag);
    row->addChild(CCLayerColor::create(ccc4(255, 255, 255, 255), 60, 60), 1, kMarkerTag);
    return row;
}

void fillRow(CCNode* row, unsigned int idx) {
    static_cast<CCLayerColor*>(row->getChildByTag(kBackgroundTag))->setColor(ccc3(40 + idx % 7 * 10, 40, 48));
    CCNode* marker = row->getChildByTag(kMarkerTag);
    static_cast<CCLayerColor*>(marker)->setColor(ccc3(idx * 37 % 256, idx * 91 % 256, 200));
    marker->setPosition(CCPoint(10.0f + static_cast<float>(idx % 9) * 60.0f, 10.0f));
}

class RowSource : public CCTableViewDataSource {
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(kWidth, kRowHeight); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = CCTableViewCell::create();
            cell->addChild(makeRow(), 0, kBackgroundTag);
        }
        fillRow(cell->getChildByTag(kBackgroundTag), idx);
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return kRows; }
};

// A flick on the table: down, a step that arms the drag, the flick's step, up.
void flick(CCTableView* table, CCTouch* touch, float direction) {
    const float x = kWidth / 2.0f;
    float y = kHeight / 2.0f;
    touch->setTouchInfo(1, x, kHeight - y);
    table->ccTouchBegan(touch, nullptr);
    y += 10 * direction;
    touch->setTouchInfo(1, x, kHeight - y);
    table->ccTouchMoved(touch, nullptr);
    y += kFlick * direction;
    touch->setTouchInfo(1, x, kHeight - y);
    table->ccTouchMoved(touch, nullptr);
    table->ccTouchEnded(touch, nullptr);
}

// 600 frames of flicks, upwards through the list on even passes and back on odd ones.
void fling(rzbench::COffscreenDirector& director, CCTableView* table, CCTouch* touch, int pass) {
    const float direction = pass % 2 == 0 ? 1.0f : -1.0f;
    for (int f = 0; f < kFrames; ++f) {
        if (f % kFlickEvery == 0) flick(table, touch, direction);
        director.frame();
    }
}

CCScene* runScene(CCNode* node) {
    CCScene* scene = CCScene::create();
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    return scene;
}

// Starts in the middle of the list, so that every pass stays inside it.
void toMiddle(CCTableView* table) { table->setContentOffset(CCPoint(0, -kRowHeight * kRows / 2)); }

void TableView_Fling10000_Cpp(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    RowSource source;
    CCTableView* table = CCTableView::create(&source, CCSize(kWidth, kHeight));
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->reloadData();
    runScene(table);
    toMiddle(table);
    CCTouch* touch = new CCTouch();
    int pass = 0;
    for (auto _ : state) fling(director, table, touch, pass++);
    director.finish();
    touch->release();
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The same list with its data source in Lua, handlers registered through the glue.
const char kLuaList[] = R"(
local rows, height = ...
local view = CCTableView:create(CCSizeMake(640, 960))
view:setVerticalFillOrder(kCCTableViewFillTopDown)
local function fill(row, idx)
  tolua.cast(row:getChildByTag(1), 'CCLayerColor'):setColor(ccc3(40 + idx % 7 * 10, 40, 48))
  local marker = tolua.cast(row:getChildByTag(2), 'CCLayerColor')
  marker:setColor(ccc3(idx * 37 % 256, idx * 91 % 256, 200))
  marker:setPosition(10 + idx % 9 * 60, 10)
end
view:registerScriptHandler(function(t, idx) return height, 640 end, CCTableView.kTableCellSizeForIndex)
view:registerScriptHandler(function(t, idx)
  local cell = t:dequeueCell()
  if not cell then
    cell = CCTableViewCell:new()
    local row = CCNode:create()
    row:setContentSize(CCSizeMake(640, height))
    row:addChild(CCLayerColor:create(ccc4(40, 40, 48, 255), 632, height - 4), 0, 1)
    row:addChild(CCLayerColor:create(ccc4(255, 255, 255, 255), 60, 60), 1, 2)
    cell:addChild(row, 0, 1)
  end
  fill(cell:getChildByTag(1), idx)
  return cell
end, CCTableView.kTableCellSizeAtIndex)
view:registerScriptHandler(function(t) return rows end, CCTableView.kNumberOfCellsInTableView)
view:reloadData()
local scene = CCScene:create()
scene:addChild(view)
CCDirector:sharedDirector():runWithScene(scene)
return view
)";

void TableView_Fling10000_Lua(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, kLuaList) != 0) return state.SkipWithError(lua_tostring(L, -1));
    lua_pushnumber(L, kRows);
    lua_pushnumber(L, kRowHeight);
    if (lua_pcall(L, 2, 1, 0) != 0) return state.SkipWithError(lua_tostring(L, -1));
    CCTableView* table = static_cast<CCTableView*>(tolua_tousertype(L, -1, nullptr));
    lua_settop(L, top);
    if (!table) return state.SkipWithError("the script gave no table view");
    toMiddle(table);
    CCTouch* touch = new CCTouch();
    int pass = 0;
    for (auto _ : state) fling(director, table, touch, pass++);
    director.finish();
    touch->release();
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The reference: the visible rows in a plain container, moved by the fling's arithmetic
// (the flick's step, then a speed kept at 0.95 a frame until it is 1 point or less).
void TableView_Reference_HandSwapped(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    const int slots = static_cast<int>(std::ceil(kHeight / kRowHeight)) + 1;
    CCNode* container = CCNode::create();
    container->setContentSize(CCSize(kWidth, kRowHeight * kRows));
    std::vector<CCNode*> rows;
    std::vector<unsigned int> shown(slots, ~0u);
    for (int i = 0; i < slots; ++i) {
        rows.push_back(makeRow());
        container->addChild(rows.back());
    }
    CCNode* clip = CCNode::create();
    clip->addChild(container);
    runScene(clip);
    // The offset counts from the top of the list down.
    float offset = kRowHeight * kRows / 2;
    int pass = 0;
    for (auto _ : state) {
        const float direction = pass++ % 2 == 0 ? 1.0f : -1.0f;
        float speed = 0;
        for (int f = 0; f < kFrames; ++f) {
            if (f % kFlickEvery == 0) {
                offset -= kFlick * direction;
                speed = kFlick * direction;
            } else if (std::fabs(speed) > 1.0f) {
                offset -= speed;
                speed *= 0.95f;
            }
            const unsigned int first = static_cast<unsigned int>(offset / kRowHeight);
            for (int i = 0; i < slots; ++i) {
                const unsigned int idx = first + static_cast<unsigned int>(i);
                const int slot = static_cast<int>(idx % static_cast<unsigned int>(slots));
                if (shown[slot] != idx) {
                    shown[slot] = idx;
                    fillRow(rows[slot], idx);
                    rows[slot]->setPosition(CCPoint(0, kRowHeight * static_cast<float>(kRows - 1 - idx)));
                }
            }
            container->setPosition(CCPoint(0, kHeight - kRowHeight * kRows + offset));
            director.frame();
        }
    }
    director.finish();
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// Wall time includes the GL driver's own threads (the software rasteriser fills the
// 640 x 960 frame); the main thread's CPU time is the engine's share of a frame.
void PrintSummary(const rzbench::CRatioReporter& r) {
    const char* cpp = "TableView_Fling10000_Cpp/iterations:2";
    const char* lua = "TableView_Fling10000_Lua/iterations:2";
    const char* ref = "TableView_Reference_HandSwapped/iterations:2";
    r.TimeRatio(cpp, ref, "(main thread; aim <= 1.5)");
    r.TimeRatio(lua, ref, "(main thread; served from Lua)");
    r.TimeRatio(std::string(cpp) + "/real_time", std::string(ref) + "/real_time", "(wall)");
    r.TimeRatio(std::string(lua) + "/real_time", std::string(ref) + "/real_time", "(wall; served from Lua)");
}

}  // namespace

BENCHMARK(TableView_Reference_HandSwapped)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TableView_Fling10000_Cpp)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TableView_Fling10000_Lua)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TableView_Reference_HandSwapped)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(TableView_Fling10000_Cpp)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(TableView_Fling10000_Lua)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv) {
    registerBindingModules();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    CCPoolManager::purgePoolManager();
    return rc;
}
