// Node loader and library bindings: the engine headers for the generated code; delete
// refuses a library the engine still holds (a reader, the shared library).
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
    return deleteObject<CCNodeLoaderLibrary>(tolua_S, "CCNodeLoaderLibrary");
}
