// Switch, potentiometer and stepper bindings: the engine headers for the generated
// code; delete refuses a control the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCControlPotentiometer.h"
#include "gui/CCControlStepper.h"
#include "gui/CCControlSwitch.h"
#include "input/CCTouch.h"
#include "labels/CCLabelTTF.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlSwitch_delete00
// Each of these is tolua++'s disable pair: the define above drops the generated body, and this
// function takes its name, handing the work to deleteObject with the class's type and its
// registered tolua name.
static int tolua_EngineBinding_CCControlSwitch_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlSwitch>(tolua_S, "CCControlSwitch");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlPotentiometer_delete00
// Same pattern; the name string must match the type argument's registered name.
static int tolua_EngineBinding_CCControlPotentiometer_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlPotentiometer>(tolua_S, "CCControlPotentiometer");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCControlStepper_delete00
// Same pattern again, for the stepper.
static int tolua_EngineBinding_CCControlStepper_delete00(lua_State* tolua_S) {
    return deleteObject<CCControlStepper>(tolua_S, "CCControlStepper");
}
