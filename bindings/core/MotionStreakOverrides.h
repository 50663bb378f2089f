// Motion streak bindings: the engine headers for the generated code; nothing
// hand-written (a streak without a texture draws untextured).
#pragma once

#include "BindingChecks.h"
#include "misc/CCMotionStreak.h"
#include "textures/CCTexture2D.h"

using namespace e2d;
