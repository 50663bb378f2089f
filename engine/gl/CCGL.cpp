// Loading of the optional GL extension entry points.
#include "gl/CCGL.h"

#include <EGL/egl.h>

#include <cstring>

namespace e2d {

namespace {
// Every entry point is null until ccGLLoadExtensions resolves it.
CCGLExtensionProcs s_procs = {nullptr, nullptr, nullptr};
}

const CCGLExtensionProcs& ccGLExtensions() { return s_procs; }

bool ccGLHasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all || !name || !*name) return false;
    size_t len = strlen(name);
    // strstr also matches inside longer names, so each hit must start at the list's start or after
    // a space, and end at a space or the terminator. Looking for GL_OES_vertex_array in a list
    // that holds GL_OES_vertex_array_object finds a hit, but p[len] is '_', so the loop searches
    // again from p + 1.
    for (const char* p = strstr(all, name); p; p = strstr(p + 1, name)) {
        bool starts = p == all || p[-1] == ' ';
        bool ends = p[len] == ' ' || p[len] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

void ccGLLoadExtensions() {
    // Cleared first, so loading for a new context keeps no entry point resolved for an earlier
    // one.
    s_procs = CCGLExtensionProcs{nullptr, nullptr, nullptr};
    if (ccGLHasExtension("GL_OES_vertex_array_object")) {
        s_procs.bindVertexArray =
            reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
        s_procs.genVertexArrays =
            reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
        s_procs.deleteVertexArrays =
            reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
    }
}

}  // namespace e2d
