// Parallax node bindings: the engine header for the generated code; nothing
// hand-written.
#pragma once

#include "BindingChecks.h"
#include "misc/CCParallaxNode.h"

using namespace e2d;
