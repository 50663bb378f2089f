// Timeline bindings: the engine headers for the generated code; delete of a delegate
// proxy makes the script's value forget it.
#pragma once

#include "ccb/CCBAnimationManager.h"
#include "extends/CCBAnimationManagerDelegateProxy.h"
#include "extends/PlainDeleteOverrides.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineExtends_CCBAnimationManagerDelegateProxy_delete00
static int tolua_EngineExtends_CCBAnimationManagerDelegateProxy_delete00(lua_State* tolua_S) {
    return deletePlainObject<CCBAnimationManagerDelegateProxy>(tolua_S, "CCBAnimationManagerDelegateProxy");
}
