// Table view bindings: the engine headers for the generated code; delete refuses a
// table the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCTableView.h"
#include "input/CCTouch.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCTableView_delete00
static int tolua_EngineBinding_CCTableView_delete00(lua_State* tolua_S) {
    return deleteObject<CCTableView>(tolua_S, "CCTableView");
}
