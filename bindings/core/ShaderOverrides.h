// Shader cache and GL program bindings. A vector uniform setter gets one value from
// the script while GL reads N values per count: the value fills a buffer of one full
// element (N values), and at most one element is sent, so GL never reads past it.
// delete refuses a program the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"

using namespace e2d;

namespace rzbind {

// One GL vector element: N is the setter's component count (2, 3 or 4, or 16 for a 4x4 matrix), so
// the buffer is exactly what GL reads for a count of 1.
template <typename T, size_t N>
struct UniformElement {
    T values[N];
    explicit UniformElement(T value) {
        // Every component gets the same script value: UniformElement<GLint, 3>(7) holds {7, 7, 7}.
        for (T& v : values) v = value;
    }
};

// The count is clamped before the call through the member pointer: 0 stays 0 and anything else, 5
// say, becomes 1, so at most N values are read from the N-value buffer.
template <typename T, size_t N>
inline T sendUniformVector(CCGLProgram* self, void (CCGLProgram::*pfnSet)(GLint, T*, unsigned int), int nLocation,
                           T value, unsigned int uCount) {
    UniformElement<T, N> element(value);
    (self->*pfnSet)(nLocation, element.values, uCount > 0 ? 1u : 0u);
    // The first slot, which is the script's value after conversion to T, so the script gets back
    // what was sent.
    return element.values[0];
}

// Each wrapper pairs a setter with its N; a mismatched N would size the buffer wrongly for what GL
// reads.
inline int setUniformLocationWith2iv(CCGLProgram* self, int nLocation, int nValue, unsigned int uCount) {
    return sendUniformVector<GLint, 2>(self, &CCGLProgram::setUniformLocationWith2iv, nLocation, nValue, uCount);
}
inline int setUniformLocationWith3iv(CCGLProgram* self, int nLocation, int nValue, unsigned int uCount) {
    return sendUniformVector<GLint, 3>(self, &CCGLProgram::setUniformLocationWith3iv, nLocation, nValue, uCount);
}
inline int setUniformLocationWith4iv(CCGLProgram* self, int nLocation, int nValue, unsigned int uCount) {
    return sendUniformVector<GLint, 4>(self, &CCGLProgram::setUniformLocationWith4iv, nLocation, nValue, uCount);
}
inline float setUniformLocationWith2fv(CCGLProgram* self, int nLocation, float fValue, unsigned int uCount) {
    return sendUniformVector<GLfloat, 2>(self, &CCGLProgram::setUniformLocationWith2fv, nLocation, fValue, uCount);
}
inline float setUniformLocationWith3fv(CCGLProgram* self, int nLocation, float fValue, unsigned int uCount) {
    return sendUniformVector<GLfloat, 3>(self, &CCGLProgram::setUniformLocationWith3fv, nLocation, fValue, uCount);
}
inline float setUniformLocationWith4fv(CCGLProgram* self, int nLocation, float fValue, unsigned int uCount) {
    return sendUniformVector<GLfloat, 4>(self, &CCGLProgram::setUniformLocationWith4fv, nLocation, fValue, uCount);
}
// The matrix form fills all 16 entries with the one value, so 1 gives a matrix of all ones rather
// than the identity.
inline float setUniformLocationWithMatrix4fv(CCGLProgram* self, int nLocation, float fValue, unsigned int uCount) {
    return sendUniformVector<GLfloat, 16>(self, &CCGLProgram::setUniformLocationWithMatrix4fv, nLocation, fValue,
                                          uCount);
}

}  // namespace rzbind

using namespace rzbind;

#define TOLUA_DISABLE_tolua_EngineBinding_CCGLProgram_delete00
static int tolua_EngineBinding_CCGLProgram_delete00(lua_State* tolua_S) {
    return deleteScriptObject<CCGLProgram>(tolua_S, "CCGLProgram");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCGLProgram_new00
// Differs from the _local form only in newObject's last argument: false here, true there.
static int tolua_EngineBinding_CCGLProgram_new00(lua_State* tolua_S) {
    return newObject<CCGLProgram>(tolua_S, "CCGLProgram", false);
}
#define TOLUA_DISABLE_tolua_EngineBinding_CCGLProgram_new00_local
static int tolua_EngineBinding_CCGLProgram_new00_local(lua_State* tolua_S) {
    return newObject<CCGLProgram>(tolua_S, "CCGLProgram", true);
}
