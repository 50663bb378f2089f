// The counting stand-ins: each GL entry point counts its call and forwards to the
// next definition of the same name (the driver), found once through dlsym.
#include "gl/counting/GLCallCounter.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void* rz_glcount_next(const char* name) {
    void* next = dlsym(RTLD_NEXT, name);
    if (!next) {
        fprintf(stderr, "GLCallCounter: no driver entry point %s\n", name);
        abort();
    }
    return next;
}

static void rz_glcount_hit(int index);

#include "GLCallCounterCore.inc"

namespace {

// Extension procedures the engine loads through eglGetProcAddress.
const char* const kExtensionNames[] = {"glBindVertexArrayOES", "glGenVertexArraysOES", "glDeleteVertexArraysOES"};
// Must equal the length of kExtensionNames and cover the offsets 0 to 2 that the counting wrappers
// add to RZ_GLCOUNT_CORE_COUNT.
constexpr int kExtensionCount = 3;
constexpr int kCountSlots = RZ_GLCOUNT_CORE_COUNT + kExtensionCount;

// One counter per slot, with core entry points first and extension procedures after them; static
// storage starts every counter at zero.
std::atomic<unsigned long> s_counts[kCountSlots];
std::atomic<unsigned long> s_total{0};
std::atomic<unsigned long> s_swaps{0};

}  // namespace

// Relaxed increments are enough because the counters are only read as totals and never order other
// memory.
static void rz_glcount_hit(int index) {
    s_counts[index].fetch_add(1, std::memory_order_relaxed);
    s_total.fetch_add(1, std::memory_order_relaxed);
}

namespace {

typedef __eglMustCastToProperFunctionPointerType (*GetProcFn)(const char*);

// The driver's eglGetProcAddress, looked up once on first use, since this file's own definition of
// that name hides it.
GetProcFn RealGetProcAddress() {
    static GetProcFn real = reinterpret_cast<GetProcFn>(rz_glcount_next("eglGetProcAddress"));
    return real;
}

// Driver procedures stored by eglGetProcAddress. Each is set in the same call that hands out its
// counting wrapper, so a wrapper never runs before its pointer exists.
PFNGLBINDVERTEXARRAYOESPROC s_bindVertexArray = nullptr;
PFNGLGENVERTEXARRAYSOESPROC s_genVertexArrays = nullptr;
PFNGLDELETEVERTEXARRAYSOESPROC s_deleteVertexArrays = nullptr;

void GL_APIENTRY CountingBindVertexArray(GLuint array) {
    rz_glcount_hit(RZ_GLCOUNT_CORE_COUNT + 0);
    s_bindVertexArray(array);
}
void GL_APIENTRY CountingGenVertexArrays(GLsizei n, GLuint* arrays) {
    rz_glcount_hit(RZ_GLCOUNT_CORE_COUNT + 1);
    s_genVertexArrays(n, arrays);
}
void GL_APIENTRY CountingDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    rz_glcount_hit(RZ_GLCOUNT_CORE_COUNT + 2);
    s_deleteVertexArrays(n, arrays);
}

const char* SlotName(int index) {
    return index < RZ_GLCOUNT_CORE_COUNT ? kRzGLCoreNames[index] : kExtensionNames[index - RZ_GLCOUNT_CORE_COUNT];
}

}  // namespace

// Replaces the EGL lookup. For the three vertex-array names it keeps the driver's pointer and
// returns the counting wrapper instead. Any other name, a null name or an unknown procedure gets
// the driver's answer, which is not counted.
extern "C" __eglMustCastToProperFunctionPointerType EGLAPIENTRY eglGetProcAddress(const char* procname) {
    __eglMustCastToProperFunctionPointerType real = RealGetProcAddress()(procname);
    if (!real || !procname) return real;
    if (strcmp(procname, "glBindVertexArrayOES") == 0) {
        s_bindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(real);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&CountingBindVertexArray);
    }
    if (strcmp(procname, "glGenVertexArraysOES") == 0) {
        s_genVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(real);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&CountingGenVertexArrays);
    }
    if (strcmp(procname, "glDeleteVertexArraysOES") == 0) {
        s_deleteVertexArrays = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(real);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&CountingDeleteVertexArrays);
    }
    return real;
}

// Counted in s_swaps only and never in s_total, so frame counts do not inflate the GL call total.
extern "C" EGLBoolean EGLAPIENTRY eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) {
    static auto real = reinterpret_cast<decltype(&eglSwapBuffers)>(rz_glcount_next("eglSwapBuffers"));
    s_swaps.fetch_add(1, std::memory_order_relaxed);
    return real(dpy, surface);
}

namespace e2d {
namespace glcount {

unsigned long total() { return s_total.load(std::memory_order_relaxed); }

// A linear search over the slot names; a name with no slot gives 0, the same as an entry point
// never called.
unsigned long calls(const char* name) {
    for (int i = 0; i < kCountSlots; ++i) {
        if (strcmp(SlotName(i), name) == 0) return s_counts[i].load(std::memory_order_relaxed);
    }
    return 0;
}

unsigned long swaps() { return s_swaps.load(std::memory_order_relaxed); }

void reset() {
    for (auto& count : s_counts) count.store(0, std::memory_order_relaxed);
    s_total.store(0, std::memory_order_relaxed);
    s_swaps.store(0, std::memory_order_relaxed);
}

}  // namespace glcount
}  // namespace e2d
