// Scene-file reader bindings: the engine headers for the generated code; delete
// refuses a reader the engine still holds.
#pragma once

#include "core/BindingChecks.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBReader.h"
#include "nodes/CCScene.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineExtends_CCBReader_delete00
static int tolua_EngineExtends_CCBReader_delete00(lua_State* tolua_S) {
    return deleteObject<CCBReader>(tolua_S, "CCBReader");
}
