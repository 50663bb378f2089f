// Scene-file layer proxy bindings: getType answers nil for nil.
#pragma once

#include "core/BindingChecks.h"
#include "extends/CCBLayerProxy.h"
#include "extends/LuaTypeNames.h"

using namespace e2d;
using namespace e2d::extension;

namespace rzbind {

inline const char* rz_CCBLayerProxy_getType(CCObject* pObject) { return getLuaTypeName(pObject); }

}  // namespace rzbind

using namespace rzbind;
