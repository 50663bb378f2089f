// The geometry values' header for the generated unit.
#pragma once

#include "base/CCGeometry.h"
#include "core/EngineBindingSupport.h"
