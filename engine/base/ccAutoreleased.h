// The tail of the static create functions: hand out a freshly made object
// autoreleased, or free it and hand out null when its init refused.
#pragma once

namespace e2d {

// pObject autoreleased.
template <class T>
T* ccAutoreleased(T* pObject) {
    pObject->autorelease();
    return pObject;
}

// pObject autoreleased when ok; otherwise deleted, and null.
template <class T>
T* ccAutoreleasedOrNull(T* pObject, bool ok) {
    if (!ok) {
        delete pObject;
        return nullptr;
    }
    return ccAutoreleased(pObject);
}

}  // namespace e2d
