// The matrix stacks as scripts reach them: a missing matrix is a Lua error, never a
// null the stacks would read or write through.
#pragma once

#include "core/EngineBindingSupport.h"
#include "gl/CCGL.h"
#include "kmmath/kmGLMatrix.h"

inline void rz_kmGLLoadMatrix(lua_State* L, const kmMat4* pIn) {
    if (pIn == nullptr) rz_tolua_argument_error(L, 1, "kmGLLoadMatrix", "const kmMat4");
    kmGLLoadMatrix(pIn);
}

inline void rz_kmGLMultMatrix(lua_State* L, const kmMat4* pIn) {
    if (pIn == nullptr) rz_tolua_argument_error(L, 1, "kmGLMultMatrix", "const kmMat4");
    kmGLMultMatrix(pIn);
}

inline void rz_kmGLGetMatrix(lua_State* L, unsigned int mode, kmMat4* pOut) {
    if (pOut == nullptr) rz_tolua_argument_error(L, 2, "kmGLGetMatrix", "kmMat4");
    kmGLGetMatrix(mode, pOut);
}
