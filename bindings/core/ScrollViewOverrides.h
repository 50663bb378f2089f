// Scroll view bindings: the engine headers for the generated code; delete refuses a
// view the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCScrollView.h"
#include "input/CCTouch.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCScrollView_delete00
static int tolua_EngineBinding_CCScrollView_delete00(lua_State* tolua_S) {
    return deleteObject<CCScrollView>(tolua_S, "CCScrollView");
}
