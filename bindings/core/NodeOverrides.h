// Node bindings: the engine classes the node functions take and return, complete for
// the push rule, setPosition's way to its number form, and setParent held to the node
// that holds the child.
#pragma once

#include "BindingChecks.h"

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "director/CCScheduler.h"
#include "gl/CCGLProgram.h"
#include "input/CCTouch.h"
#include "nodes/CCCamera.h"
#include "nodes/CCComponent.h"
#include "nodes/CCNode.h"

// setPosition: the point form is tried first and falls back to the number form. Two
// plain numbers, the common call, would always fail the point checks: on a live node
// they are set here at once, with the number form's own conversion; anything else of
// that shape (no node, a dead one) goes to the number form, which refuses it with its
// own texts.
int tolua_EngineBinding_CCNode_setPosition00(lua_State* tolua_S);  // generated, in another unit of the module
#define TOLUA_DISABLE_tolua_EngineBinding_CCNode_setPosition01
static int tolua_EngineBinding_CCNode_setPosition01(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (lua_gettop(tolua_S) == 3 && lua_type(tolua_S, 2) == LUA_TNUMBER && lua_type(tolua_S, 3) == LUA_TNUMBER) {
        CCNode* self = rz_tolua_isusertype<__COUNTER__>(tolua_S, 1, "CCNode", 0, &tolua_err)
                           ? static_cast<CCNode*>(rz_tolua_tousertype(tolua_S, 1))
                           : nullptr;
        if (!self) return tolua_EngineBinding_CCNode_setPosition00(tolua_S);
        self->setPosition(rz_tolua_number<float>(tolua_S, 2, 0), rz_tolua_number<float>(tolua_S, 3, 0));
        return 0;
    }
    if (!rz_tolua_isusertype<__COUNTER__>(tolua_S, 1, "CCNode", 0, &tolua_err) ||
        tolua_isvaluenil(tolua_S, 2, &tolua_err) ||
        !rz_tolua_isusertype<__COUNTER__>(tolua_S, 2, "CCPoint", 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 3, &tolua_err))
        return tolua_EngineBinding_CCNode_setPosition00(tolua_S);
    CCNode* self = static_cast<CCNode*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'setPosition'", NULL);
    const CCPoint position = *static_cast<CCPoint*>(tolua_tousertype(tolua_S, 2, 0));
    self->setPosition(position);
    return 0;
}

// setParent: a node's parent is not retained (the parent holds the child), so the
// parent a script names must be the node that holds this one among its children (nil
// when none does); any other would be kept as a pointer nobody owns.
inline void rz_CCNode_setParent(CCNode* self, lua_State* L, CCNode* pParent) {
    const bool bHolds = pParent == nullptr ? self->getParent() == nullptr
                                           : pParent->getChildren() && pParent->getChildren()->containsObject(self);
    rzbind::require(L, bHolds, "setParent", "the node is no child of that parent (add it with addChild)");
    self->setParent(pParent);
}
