// Colour picker bindings: the engine headers for the generated code; delete
// refuses a picker the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCControlColourPicker.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlHuePicker_delete00
// deleteObject frees the picker at once only when its single reference is the script's own; a
// retain count above 1 (a child in a node tree) or no script reference raises a Lua error instead.
static int tolua_EngineBinding_CCControlHuePicker_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlHuePicker>(tolua_S, "CCControlHuePicker");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlColourPicker_delete00
// The same rule as the hue picker's delete; the type name is checked against argument 1 and
// appears in the error text.
static int tolua_EngineBinding_CCControlColourPicker_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlColourPicker>(tolua_S, "CCControlColourPicker");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlSaturationBrightnessPicker_delete00
// Extra arguments or a wrong type raise the error naming 'delete'.
static int tolua_EngineBinding_CCControlSaturationBrightnessPicker_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlSaturationBrightnessPicker>(tolua_S, "CCControlSaturationBrightnessPicker");
}
