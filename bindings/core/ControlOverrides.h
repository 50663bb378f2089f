// Control base bindings: the engine header for the generated code; delete refuses
// a control the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCControl.h"
#include "input/CCTouch.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCControl_delete00
static int tolua_EngineBinding_CCControl_delete00(lua_State* tolua_S) {
    return deleteObject<CCControl>(tolua_S, "CCControl");
}
