// Text field bindings: the alignment arrives as a number; the delegate proxy is the
// framework's own.
#pragma once

#include "BindingChecks.h"
#include "extends/CCTextFieldDelegateProxy.h"
#include "labels/CCTextFieldTTF.h"

using namespace e2d;

namespace rzbind {

inline CCTextFieldTTF* rz_CCTextFieldTTF_textFieldWithPlaceHolder(const char* placeholder, CCSize dimensions,
                                                                  int nAlignment, const char* fontName,
                                                                  float fontSize) {
    return CCTextFieldTTF::textFieldWithPlaceHolder(placeholder, dimensions, static_cast<CCTextAlignment>(nAlignment),
                                                    fontName, fontSize);
}

}  // namespace rzbind

using namespace rzbind;
