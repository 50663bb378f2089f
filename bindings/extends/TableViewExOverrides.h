// Paging table view bindings: the fill order also arrives as a number, held to the
// two orders.
#pragma once

#include "core/BindingChecks.h"
#include "extends/CCTableViewCellEx.h"
#include "extends/CCTableViewEx.h"
#include "extends/LuaCCTableViewProxy.h"
#include "gui/CCScale9Sprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace rzbind {

inline void setVerticalFillOrder(CCTableViewEx* self, lua_State* L, int nOrder) {
    requireEnum(L, nOrder, kCCTableViewFillTopDown, kCCTableViewFillBottomUp, "setVerticalFillOrder");
    self->setVerticalFillOrder(static_cast<CCTableViewVerticalFillOrder>(nOrder));
}

}  // namespace rzbind

using namespace rzbind;
