// Scene files read by a script: a generated ".ccbi" of 500 nodes with 60 menu-item
// callbacks (and a timeline callback, resolved when it plays), read through CCBReader
// with a layer proxy as owner whose Lua hook accepts every selector, against the same
// read from C++ with an owner resolving every selector natively.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BindingModules.h"
#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBScriptDocuments.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "layers/CCLayer.h"
#include "script/CCLuaEngine.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// 439 plain nodes, the root and the 60 items make 500 nodes.
constexpr int kPlainNodes = 439;  // with the root and the 60 items: 500 nodes
// Both benchmarks count as read only a read that resolved exactly this many names.
constexpr int kCallbacks = 60;

// The document in a temporary folder, removed at the end.
class Document {
public:
    // If mkdtemp fails, the folder falls back to /tmp; the bytes are written in binary mode.
    Document() {
        char tmpl[] = "/tmp/rz-bench-ccb-script-XXXXXX";
        m_dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        const rztest::CCBBytes bytes = rztest::callbackSheetDocument(kPlainNodes, kCallbacks);
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~Document() {
        std::error_code ec;
        // The error_code overload reports a failure in ec and does not throw.
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string path() const { return m_dir + "/sheet.ccbi"; }

private:
    std::string m_dir;
};

// A native owner: every selector resolves to one handler, its name kept as a script
// would keep it.
class NativeOwner : public CCLayer, public CCBSelectorResolver {
public:
    // Autoreleased, so an owner made inside an iteration lives until that iteration's pool is
    // popped.
    static NativeOwner* create() {
        NativeOwner* p = new NativeOwner();
        p->init();
        p->autorelease();
        return p;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* pszName) override {
        // Every name is recorded and answered with a handler, so resolved() counts the calls of
        // all three resolvers together.
        m_names.emplace_back(pszName);
        return menu_selector(NativeOwner::onItem);
    }
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char* pszName) override {
        m_names.emplace_back(pszName);
        return callfuncN_selector(NativeOwner::onNode);
    }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* pszName) override {
        m_names.emplace_back(pszName);
        return cccontrol_selector(NativeOwner::onControl);
    }
    void onItem(CCObject*) {}
    void onNode(CCNode*) {}
    void onControl(CCObject*, CCControlEvent) {}
    size_t resolved() const { return m_names.size(); }

private:
    std::vector<std::string> m_names;
};

// readSheet returns false when no root is read, which lua_tointeger turns into 0, so the count
// check fails; the library is retained once when the script loads and is shared by every call.
const char kScript[] = R"(
local library = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()
library:retain()
function readSheet(path)
  local names = {}
  local proxy = CCBLayerProxy:create()
  proxy:hook(function(event, index, name)
    names[#names + 1] = name
    return 1
  end)
  local root = CCBReader:new_local(library):readNodeGraphFromFile(path, proxy)
  return root ~= nil and #names
end
)";

void Ccb_ScriptReadsThroughLayerProxy(benchmark::State& state) {
    rzbench::COffscreenDirector director(640, 960);
    if (!director.ok()) return state.SkipWithError("no GL view");
    Document doc;
    // Bindings and the Lua engine are set up before the script runs, so CCBLayerProxy and
    // CCBReader exist in Lua.
    registerBindingModules();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    // The Lua error message on top of the stack becomes the skip reason.
    if (luaL_dostring(L, kScript) != 0) return state.SkipWithError(lua_tostring(L, -1));
    const std::string path = doc.path();
    for (auto _ : state) {
        // Each iteration has its own autorelease pool, so popping it frees that read's nodes and
        // proxy.
        CCPoolManager::sharedPoolManager()->push();
        lua_getglobal(L, "readSheet");
        lua_pushstring(L, path.c_str());
        // One argument and one result; the read counts only when the script returns the 60
        // resolved names.
        const bool bOk = lua_pcall(L, 1, 1, 0) == 0 && lua_tointeger(L, -1) == kCallbacks;
        // Clearing the stack keeps it from growing across iterations.
        lua_settop(L, 0);
        CCPoolManager::sharedPoolManager()->pop();
        if (!bOk) return state.SkipWithError("not read");
    }
    // The engine is unset again, so later benchmarks run without a script engine.
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    // Items count the plain nodes and the items, 499 per read, leaving out the root.
    state.SetItemsProcessed(state.iterations() * (kPlainNodes + kCallbacks));
}

void Ccb_Reference_NativeResolver(benchmark::State& state) {
    rzbench::COffscreenDirector director(640, 960);
    if (!director.ok()) return state.SkipWithError("no GL view");
    Document doc;
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    lib->retain();
    const std::string path = doc.path();
    for (auto _ : state) {
        CCPoolManager::sharedPoolManager()->push();
        NativeOwner* owner = NativeOwner::create();
        CCBReader* reader = new CCBReader(lib);
        CCNode* root = reader->readNodeGraphFromFile(path.c_str(), owner);
        reader->release();
        // The owner resolves names during the read, so its count can be checked once
        // readNodeGraphFromFile returns.
        const bool bOk = root != nullptr && owner->resolved() == size_t(kCallbacks);
        CCPoolManager::sharedPoolManager()->pop();
        if (!bOk) return state.SkipWithError("not read");
    }
    lib->release();
    state.SetItemsProcessed(state.iterations() * (kPlainNodes + kCallbacks));
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Ccb_ScriptReadsThroughLayerProxy", "Ccb_Reference_NativeResolver", "(aim <= 1.3)");
}

}  // namespace

BENCHMARK(Ccb_ScriptReadsThroughLayerProxy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ccb_Reference_NativeResolver)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
