// Slider bindings: the engine headers for the generated code; delete refuses a
// slider the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCControlSlider.h"
#include "input/CCTouch.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlSlider_delete00
static int tolua_EngineBinding_CCControlSlider_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlSlider>(tolua_S, "CCControlSlider");
}
