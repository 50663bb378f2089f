// Timeline bindings: the engine headers for the generated code.
#pragma once

#include "core/BindingChecks.h"
#include "ccb/CCBAnimationManager.h"
#include "extends/CCBAnimationManagerDelegateProxy.h"

using namespace e2d;
using namespace e2d::extension;
