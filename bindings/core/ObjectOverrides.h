// Hand-written functions of the reference-counted root: none so far; the family's
// engine headers for the generated unit.
#pragma once

#include "base/CCObject.h"
#include "core/EngineBindingSupport.h"
