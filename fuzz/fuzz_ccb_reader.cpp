// Fuzzes the scene-file reader: document bytes in, a node tree or NULL out, through
// the default loader library; then the same bytes read by a script (both binding
// modules open) with a layer proxy as owner whose hook accepts every selector and
// member, and every menu item and control it was handed fired once. Nested
// documents are served from memory: "self.ccbi" is the input itself, every other
// ".ccbi" name a small document whose root offers an extra property; no other file
// exists, so fuzzed names never reach the file system.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <lua.hpp>

#include "BindingModules.h"
#include "base/CCAutoreleasePool.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "nodes/CCNode.h"
#include "script/CCLuaEngine.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"
#include "textures/CCTextureCache.h"

namespace {
struct MemoryFiles : e2d::CCFileUtilsDelegate {
    const uint8_t* pInput = nullptr;
    size_t nInput = 0;
    rztest::CCBBytes nested = rztest::embeddedDocument("CCNode");

    const char* fullPathForFilename(const char* pszFileName) override { return pszFileName; }
    bool isFileExist(const char* pszName) override { return endsWith(pszName, ".ccbi"); }
    unsigned char* getFileData(const char* pszName, const char*, unsigned long* pSize) override {
        if (pSize) *pSize = 0;
        if (!isFileExist(pszName)) return nullptr;
        const bool self = std::strcmp(pszName, "self.ccbi") == 0;
        const uint8_t* bytes = self ? pInput : nested.data();
        const size_t size = self ? nInput : nested.size();
        unsigned char* copy = new unsigned char[size ? size : 1];
        if (size) std::memcpy(copy, bytes, size);
        if (pSize) *pSize = size;
        return copy;
    }
    static bool endsWith(const char* s, const char* suffix) {
        const size_t n = std::strlen(s), m = std::strlen(suffix);
        return n >= m && std::strcmp(s + n - m, suffix) == 0;
    }
};

MemoryFiles& files() {
    static MemoryFiles f;
    return f;
}

// The script's side: reads "self.ccbi" through a hooked layer proxy; the hook accepts
// everything and keeps the senders it is handed, which are then fired: menu items
// activated, controls sent every event.
const char kScript[] = R"(
local library = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()
library:retain()
function readScene()
  local proxy = CCBLayerProxy:create()
  local nodes = {}
  proxy:hook(function(event, a, b, c)
    if event == 'onAssignCCBMemberVariable' then nodes[#nodes + 1] = c end
    return 1
  end)
  local reader = CCBReader:new_local(library)
  local root = reader:readNodeGraphFromFile('self.ccbi', proxy)
  if not root then return false end
  for _, node in ipairs(nodes) do
    local kind = CCBLayerProxy:getType(node)
    if kind == 'CCMenuItemImage' or kind == 'CCMenuItemSprite' then
      tolua.cast(node, 'CCMenuItem'):activate()
    elseif kind == 'CCControlButton' then
      tolua.cast(node, 'CCControl'):sendActionsForControlEvents(511)
    end
  end
  root:cleanup()
  return true
end
)";

lua_State* scriptState() {
    static lua_State* s_L = [] {
        registerBindingModules();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(e2d::CCLuaEngine::sharedEngine());
        lua_State* L = e2d::CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
        if (luaL_dostring(L, kScript) != 0) std::abort();
        return L;
    }();
    return s_L;
}

void readFromScript() {
    lua_State* L = scriptState();
    lua_getglobal(L, "readScene");
    // The script passes nothing fuzzed to a bound function but the file: a hostile
    // file gives it nil, never a Lua error.
    if (lua_pcall(L, 0, 0, 0) != 0) {
        std::fprintf(stderr, "readScene: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
}

unsigned countNodes(e2d::CCNode* node) {
    unsigned n = 1;
    e2d::CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        n += countNodes(static_cast<e2d::CCNode*>(children->objectAtIndex(i)));
    }
    return n;
}
}  // namespace

// fontconfig keeps unreachable blocks from its first font match (the placeholder
// texture of a missing image renders text); they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Failed readings are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&files());
    scriptState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files().pInput = data;
    files().nInput = size;
    e2d::CCPoolManager::sharedPoolManager()->push();
    auto* bytes = new e2d::extension::CCData(data, size);
    auto* reader = new e2d::extension::CCBReader(e2d::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    e2d::CCNode* root = reader->readNodeGraphFromData(bytes, nullptr, e2d::CCSize(320, 480));
    if (root) {
        // Only nested documents add nodes the input's bytes did not pay for; they are
        // bounded by the nesting limit.
        if (countNodes(root) > size * (e2d::extension::CCBReader::kMaxNestingDepth + 1) + 8) std::abort();
        if (root->getUserObject() != reader->getAnimationManager()) std::abort();
        // The tree's timelines run until stopped: the scheduler never steps here.
        root->cleanup();
    }
    reader->release();
    bytes->release();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    e2d::CCPoolManager::sharedPoolManager()->push();
    readFromScript();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    // Every name a document gives a missing image is cached as a placeholder, and every
    // sheet or animation file stays known; the caches are emptied now and then so that
    // a long run does not grow without end.
    static unsigned s_nRuns = 0;
    if (++s_nRuns % 256 == 0) {
        e2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        e2d::CCAnimationCache::purgeSharedAnimationCache();
        e2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    }
    return 0;
}
