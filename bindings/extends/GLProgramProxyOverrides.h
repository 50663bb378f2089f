// Shader program proxy bindings: the engine headers for the generated code.
#pragma once

#include "core/BindingChecks.h"
#include "extends/CCGLProgramProxy.h"

using namespace e2d;
