// Setter helper of the controls' owned objects: retains the new object,
// releases the old one, nothing when it is the same.
#pragma once

#include "base/CCObject.h"

namespace e2d {
namespace extension {

template <class T>
void ccReplaceRetained(T*& field, T* value) {
    if (field == value) return;
    if (value) value->retain();
    if (field) field->release();
    field = value;
}

}  // namespace extension
}  // namespace e2d
