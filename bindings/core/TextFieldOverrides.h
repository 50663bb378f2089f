// Text field bindings: the alignment arrives as a number; the delegate proxy is the
// framework's own, and its value forgets it when the script deletes it.
#pragma once

#include "BindingChecks.h"
#include "extends/CCTextFieldDelegateProxy.h"
#include "extends/PlainDeleteOverrides.h"
#include "labels/CCTextFieldTTF.h"

using namespace e2d;

#define TOLUA_DISABLE_tolua_EngineBinding_CCTextFieldDelegateProxy_delete00
static int tolua_EngineBinding_CCTextFieldDelegateProxy_delete00(lua_State* tolua_S) {
    return deletePlainObject<CCTextFieldDelegateProxy>(tolua_S, "CCTextFieldDelegateProxy");
}

namespace rzbind {

inline CCTextFieldTTF* rz_CCTextFieldTTF_textFieldWithPlaceHolder(const char* placeholder, CCSize dimensions,
                                                                  int nAlignment, const char* fontName,
                                                                  float fontSize) {
    return CCTextFieldTTF::textFieldWithPlaceHolder(placeholder, dimensions, static_cast<CCTextAlignment>(nAlignment),
                                                    fontName, fontSize);
}

}  // namespace rzbind

using namespace rzbind;
