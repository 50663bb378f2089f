// The GL state cache: process-wide last values, compared before each GL call.
#include "gl/ccGLStateCache.h"

#include "kmmath/kmGLMatrix.h"

namespace e2d {

unsigned int g_uNumberOfDraws = 0;

namespace {

struct StateCache {
    GLint program;
    GLint blendSrc;
    GLint blendDst;
    GLint textures[kCCMaxActiveTexture];
    GLuint vao;
    bool attribEnabled[kCCVertexAttrib_MAX];
};

// -1 marks a value as unknown, so the first call of each caching setter always reaches GL.
StateCache Invalidated() {
    StateCache s;
    s.program = -1;
    s.blendSrc = -1;
    s.blendDst = -1;
    for (GLint& t : s.textures) t = -1;
    s.vao = 0;
    for (bool& a : s.attribEnabled) a = false;
    return s;
}

StateCache s_cache = Invalidated();

}  // namespace

// Calls kmGLFreeAll, then forgets every cached value. Use it when the context was rebuilt or GL
// state was changed outside these functions.
void ccGLInvalidateStateCache() {
    kmGLFreeAll();
    s_cache = Invalidated();
}

void ccGLUseProgram(GLuint program) {
    if (static_cast<GLint>(program) != s_cache.program) {
        s_cache.program = static_cast<GLint>(program);
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program) {
    if (static_cast<GLint>(program) == s_cache.program) s_cache.program = -1;
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (static_cast<GLint>(sfactor) == s_cache.blendSrc && static_cast<GLint>(dfactor) == s_cache.blendDst) {
        return;
    }
    s_cache.blendSrc = static_cast<GLint>(sfactor);
    s_cache.blendDst = static_cast<GLint>(dfactor);
    // The pair (GL_ONE, GL_ZERO) gives the same result as drawing without blending, so blending is
    // switched off instead of calling glBlendFunc.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void ccGLBindTexture2D(GLuint texture) { ccGLBindTexture2DN(0, texture); }

void ccGLBindTexture2DN(GLuint textureUnit, GLuint texture) {
    // Units at or beyond kCCMaxActiveTexture are not cached, so they are bound on every call. The
    // active texture unit is left at textureUnit.
    if (textureUnit < kCCMaxActiveTexture) {
        if (s_cache.textures[textureUnit] == static_cast<GLint>(texture)) return;
        s_cache.textures[textureUnit] = static_cast<GLint>(texture);
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void ccGLDeleteTexture(GLuint texture) {
    if (s_cache.textures[0] == static_cast<GLint>(texture)) s_cache.textures[0] = -1;
    glDeleteTextures(1, &texture);
}

void ccGLBindVAO(GLuint vaoId) {
    if (s_cache.vao == vaoId) return;
    s_cache.vao = vaoId;
    // Without the extension the id is still recorded, but no GL call is made.
    if (PFNGLBINDVERTEXARRAYOESPROC bind = ccGLExtensions().bindVertexArray) bind(vaoId);
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    // VAO 0 is bound first, so the enables below change the default vertex-array state rather than
    // a bound object's.
    ccGLBindVAO(0);
    for (int i = 0; i < kCCVertexAttrib_MAX; ++i) {
        // Bit i stands for attribute i. For example, flags 0b101 enables attributes 0 and 2 and
        // disables 1; each GL call is made only on a change.
        bool wanted = (flags & (1u << i)) != 0;
        if (wanted == s_cache.attribEnabled[i]) continue;
        if (wanted) {
            glEnableVertexAttribArray(static_cast<GLuint>(i));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(i));
        }
        s_cache.attribEnabled[i] = wanted;
    }
}

void ccGLEnable(ccGLServerState) {}

void ccSetProjectionMatrixDirty() {}

}  // namespace e2d
