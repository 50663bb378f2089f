// Edit box and integer bindings: the engine headers for the generated code; delete
// refuses an edit box the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "base/CCValue.h"
#include "gui/CCEditBox.h"
#include "gui/CCScale9Sprite.h"

using namespace e2d;
using namespace e2d::extension;

// The enumerations hold any int: another value means the default keyboard or key.
inline void rz_CCEditBox_setInputMode(CCEditBox* self, int nMode) {
    self->setInputMode(static_cast<EditBoxInputMode>(nMode));
}

inline void rz_CCEditBox_setInputFlag(CCEditBox* self, int nFlag) {
    self->setInputFlag(static_cast<EditBoxInputFlag>(nFlag));
}

inline void rz_CCEditBox_setReturnType(CCEditBox* self, int nType) {
    self->setReturnType(static_cast<KeyboardReturnType>(nType));
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCEditBox_delete00
static int tolua_EngineBinding_CCEditBox_delete00(lua_State* tolua_S) {
    return deleteObject<CCEditBox>(tolua_S, "CCEditBox");
}
