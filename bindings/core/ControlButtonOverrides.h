// Control button bindings: the engine headers for the generated code; delete
// refuses a button the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "gui/CCControlButton.h"
#include "input/CCTouch.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlButton_delete00
static int tolua_EngineBinding_CCControlButton_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlButton>(tolua_S, "CCControlButton");
}
