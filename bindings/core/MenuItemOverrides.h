// Menu item bindings: the engine's item headers for the generated code.
#pragma once

#include "BindingChecks.h"
#include "menus/CCMenuItem.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;

// The toggle keeps a copy of the script's array (nil clears its sub-items).
inline void rz_CCMenuItemToggle_setSubItems(CCMenuItemToggle* self, CCArray* items) {
    self->setSubItems(items ? rzbind::copyForKeeper(items) : nullptr);
}
