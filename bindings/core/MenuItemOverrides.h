// Menu item bindings: the engine's item headers for the generated code.
#pragma once

#include "BindingChecks.h"
#include "menus/CCMenuItem.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
