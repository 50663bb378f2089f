// The GL state cache: the engine's only way to change the current program, blend
// pair, bound textures, vertex array object and enabled vertex attributes. Each call
// remembers what it set and makes no GL call when asked for the same value again.
// Main (GL) thread only.
#pragma once

#include "gl/CCGL.h"

namespace e2d {

// Vertex attribute locations, fixed engine-wide.
enum { kCCVertexAttrib_Position = 0, kCCVertexAttrib_Color = 1, kCCVertexAttrib_TexCoords = 2, kCCVertexAttrib_MAX };

// Flags of ccGLEnableVertexAttribs, ORed together.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// Server states passed to ccGLEnable (which ignores them).
typedef enum { CCGLServerState_None = 0 } ccGLServerState;

// Texture units the cache tracks (0 to 15).
constexpr unsigned int kCCMaxActiveTexture = 16;

// Frees the GL matrix stacks and forgets every cached value, so the next request
// of any value reaches GL.
void ccGLInvalidateStateCache();
// glUseProgram when program differs from the current one.
void ccGLUseProgram(GLuint program);
// Forgets program when it is current, then glDeleteProgram.
void ccGLDeleteProgram(GLuint program);
// Sets the blend pair; (GL_ONE, GL_ZERO) disables blending instead.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
// ccGLBindTexture2DN(0, texture).
void ccGLBindTexture2D(GLuint texture);
// Binds texture on unit 0 to 15 when the unit's cached texture differs; a unit
// beyond 15 is bound directly without caching.
void ccGLBindTexture2DN(GLuint textureUnit, GLuint texture);
// Forgets texture when it is cached for unit 0, then glDeleteTextures of it.
void ccGLDeleteTexture(GLuint texture);
// Binds the vertex array object when it differs from the cached one (no GL call
// when the context lacks vertex array objects).
void ccGLBindVAO(GLuint vaoId);
// Unbinds any vertex array object, then enables exactly the attribute arrays named
// by flags (kCCVertexAttribFlag_*), touching only those whose state changes.
void ccGLEnableVertexAttribs(unsigned int flags);
// Kept for callers; does nothing.
void ccGLEnable(ccGLServerState flags);
// Kept for callers; does nothing.
void ccSetProjectionMatrixDirty();

// Draw calls since the director last showed its statistics; every draw adds to it.
extern unsigned int g_uNumberOfDraws;
#define CC_INCREMENT_GL_DRAWS(n) (::e2d::g_uNumberOfDraws += (n))

}  // namespace e2d
