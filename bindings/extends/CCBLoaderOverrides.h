// Node loader and library bindings: the engine headers for the generated code; delete
// refuses a library the engine made or still holds (a reader's, the shared one); the
// shared library's purge takes the script's references of it along.
#pragma once

#include "core/BindingChecks.h"
#include "ccb/CCLayerLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "extends/CCBLayerLoaderProxy.h"
#include "extends/CCNodeLoaderLibraryProxy.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineExtends_CCNodeLoaderLibrary_delete00
static int tolua_EngineExtends_CCNodeLoaderLibrary_delete00(lua_State* tolua_S) {
    return deleteScriptObject<CCNodeLoaderLibrary>(tolua_S, "CCNodeLoaderLibrary");
}

// A library the script made with new is its own to delete; one the engine made (the
// shared library, "library", "newDefaultCCNodeLoaderLibrary") is refused, whatever
// its count.
#define TOLUA_DISABLE_tolua_EngineExtends_CCNodeLoaderLibrary_new00
static int tolua_EngineExtends_CCNodeLoaderLibrary_new00(lua_State* tolua_S) {
    return newObject<CCNodeLoaderLibrary>(tolua_S, "CCNodeLoaderLibrary", false);
}
#define TOLUA_DISABLE_tolua_EngineExtends_CCNodeLoaderLibrary_new00_local
static int tolua_EngineExtends_CCNodeLoaderLibrary_new00_local(lua_State* tolua_S) {
    return newObject<CCNodeLoaderLibrary>(tolua_S, "CCNodeLoaderLibrary", true);
}

inline void rz_purgeSharedCCNodeLoaderLibrary(lua_State* L) {
    rz_tolua_purge_shared(L, &CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary,
                          &CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary);
}
