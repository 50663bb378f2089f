// The engine's one way into OpenGL ES 2.0: the GLES2 headers, the extension enums
// the engine names, and the extension entry points it loads at run time.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#ifndef GL_MAX_SAMPLES_APPLE
#define GL_MAX_SAMPLES_APPLE 0x8D57
#endif
#ifndef GL_RGBA8_OES
#define GL_RGBA8_OES 0x8058
#endif
#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif

namespace e2d {

// Entry points of optional extensions; null where the context lacks them. Loaded
// by ccGLLoadExtensions once a context is current.
struct CCGLExtensionProcs {
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray;
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays;
};

// The loaded entry points (all null before ccGLLoadExtensions).
const CCGLExtensionProcs& ccGLExtensions();
// Resolves the extension entry points through EGL for the current context;
// procedures of extensions the context does not list stay null.
void ccGLLoadExtensions();
// True when name is one whole entry of the current context's extension string.
bool ccGLHasExtension(const char* name);

}  // namespace e2d
