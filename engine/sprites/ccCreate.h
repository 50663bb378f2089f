// The create of the engine's classes whose init takes arguments: a new T, the
// given init on it, autoreleased; deleted and null when the init fails.
#pragma once

namespace e2d {

template <class T, class Init>
T* ccCreateWith(Init init) {
    T* pRet = new T();
    if (init(pRet)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

}  // namespace e2d
