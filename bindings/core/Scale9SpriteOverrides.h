// Nine-slice sprite bindings: the engine header for the generated code; delete
// refuses a sprite the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gui/CCScale9Sprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineBinding_CCScale9Sprite_delete00
static int tolua_EngineBinding_CCScale9Sprite_delete00(lua_State* tolua_S) {
    return deleteObject<CCScale9Sprite>(tolua_S, "CCScale9Sprite");
}
