// Menu bindings: the engine's menu header for the generated code.
#pragma once

#include "BindingChecks.h"
#include "menus/CCMenu.h"

using namespace e2d;
