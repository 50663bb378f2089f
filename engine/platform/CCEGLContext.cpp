// CCEGLContext: EGL display, configuration, context and surface set-up.
#include "platform/CCEGLContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Matches only whole space-separated tokens, so a name that is a prefix of a longer extension name
// is not found. The search resumes at p + 1, so a partial hit does not hide a whole one later in
// the list. A null list, as from a failed query, gives false.
bool HasToken(const char* list, const char* token) {
    if (!list) return false;
    size_t len = strlen(token);
    for (const char* p = strstr(list, token); p; p = strstr(p + 1, token)) {
        if ((p == list || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0')) return true;
    }
    return false;
}

// EGL treats these sizes as minimums, so a stencil size of 0 accepts any stencil. At most one
// configuration is asked for, and the result is true only when one came back.
bool ChooseConfig(EGLDisplay display, EGLint surfaceType, bool stencil, EGLConfig* config) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,   16,          EGL_STENCIL_SIZE,    stencil ? 8 : 0,
                                 EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(display, attributes, config, 1, &count) && count > 0;
}

}  // namespace

CCEGLContext::CCEGLContext()
    : m_display(EGL_NO_DISPLAY),
      m_context(EGL_NO_CONTEXT),
      m_surface(EGL_NO_SURFACE),
      m_bWindow(false),
      m_pfnCreateSync(nullptr),
      m_pfnClientWaitSync(nullptr),
      m_pfnDestroySync(nullptr),
      m_pendingFrame(EGL_NO_SYNC_KHR) {}

CCEGLContext::~CCEGLContext() {
    // With no display, no context or surface can have been created, so there is nothing to
    // release.
    if (m_display == EGL_NO_DISPLAY) return;
    // The pending fence is waited on and destroyed first, while the display and context still
    // exist. The context is then released from the thread before its surface and itself are
    // destroyed.
    dropPendingFrame();
    releaseCurrent();
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    // The display stays initialised for the process: the next view gets the same
    // one back, and terminating it loses driver state Mesa's llvmpipe never frees.
}

bool CCEGLContext::initDisplay(EGLenum platform, void* nativeDisplay) {
    // A query on EGL_NO_DISPLAY lists client extensions. It may return null where those are
    // unsupported, which HasToken turns into false.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    bool hasPlatform =
        platform == EGL_PLATFORM_SURFACELESS_MESA
            ? HasToken(clientExtensions, "EGL_MESA_platform_surfaceless")
            : HasToken(clientExtensions, "EGL_KHR_platform_x11") || HasToken(clientExtensions, "EGL_EXT_platform_x11");
    if (hasPlatform) m_display = eglGetPlatformDisplay(platform, nativeDisplay, nullptr);
    // X11 falls back to the older eglGetDisplay. The surfaceless platform has no fallback, so it
    // fails here.
    if (m_display == EGL_NO_DISPLAY && platform != EGL_PLATFORM_SURFACELESS_MESA) {
        m_display = eglGetDisplay(static_cast<EGLNativeDisplayType>(nativeDisplay));
    }
    if (m_display == EGL_NO_DISPLAY) return false;
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(m_display, &major, &minor)) {
        // The display is reset so the caller and the destructor see the display as not opened.
        m_display = EGL_NO_DISPLAY;
        return false;
    }
    // A failed bind returns false but leaves m_display set and initialised.
    return eglBindAPI(EGL_OPENGL_ES_API) == EGL_TRUE;
}

bool CCEGLContext::createContext(EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, attributes);
    if (m_context == EGL_NO_CONTEXT) {
        CCLog("EGL: no OpenGL ES 2.0 context (error 0x%04X)", eglGetError());
        return false;
    }
    return true;
}

CCEGLContext* CCEGLContext::createOffscreen() {
    CCEGLContext* context = new CCEGLContext();
    bool displayFromSurfaceless = context->initDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    // Without the surfaceless platform, the default display is tried directly.
    if (!displayFromSurfaceless) {
        EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0;
        EGLint minor = 0;
        if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) {
            context->m_display = display;
            eglBindAPI(EGL_OPENGL_ES_API);
        }
    }
    if (context->m_display == EGL_NO_DISPLAY) {
        CCLog("EGL: no display could be opened (error 0x%04X)", eglGetError());
        delete context;
        return nullptr;
    }
    const char* extensions = eglQueryString(context->m_display, EGL_EXTENSIONS);
    bool surfaceless = HasToken(extensions, "EGL_KHR_surfaceless_context");
    EGLConfig config = EGL_NO_CONFIG_KHR;
    // A configuration is skipped, leaving EGL_NO_CONFIG_KHR, only when both surfaceless and
    // config-less contexts are supported. Otherwise a pbuffer-capable one is required.
    if (!(surfaceless && HasToken(extensions, "EGL_KHR_no_config_context")) &&
        !ChooseConfig(context->m_display, EGL_PBUFFER_BIT, false, &config)) {
        CCLog("EGL: no configuration for an offscreen GLES2 context");
        delete context;
        return nullptr;
    }
    if (!context->createContext(config)) {
        delete context;
        return nullptr;
    }
    // Without surfaceless contexts a surface is needed to make the context current. If creating
    // the pbuffer fails, m_surface stays EGL_NO_SURFACE and makeCurrent below fails.
    if (!surfaceless) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        context->m_surface = eglCreatePbufferSurface(context->m_display, config, pbuffer);
    }
    if (!context->makeCurrent()) {
        CCLog("EGL: the offscreen context cannot be made current (error 0x%04X)", eglGetError());
        delete context;
        return nullptr;
    }
    // The three fence functions are loaded together. If any is missing, only m_pfnCreateSync is
    // nulled. That is enough, because the other two run only on a fence that m_pfnCreateSync made.
    if (HasToken(extensions, "EGL_KHR_fence_sync")) {
        context->m_pfnCreateSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        context->m_pfnClientWaitSync =
            reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        context->m_pfnDestroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        if (!context->m_pfnCreateSync || !context->m_pfnClientWaitSync || !context->m_pfnDestroySync) {
            context->m_pfnCreateSync = nullptr;
        }
    }
    return context;
}

CCEGLContext* CCEGLContext::createForWindow(void* xDisplay, unsigned long xWindow, bool stencil) {
    CCEGLContext* context = new CCEGLContext();
    EGLConfig config = nullptr;
    if (!context->initDisplay(EGL_PLATFORM_X11_KHR, xDisplay)) {
        CCLog("EGL: no window configuration on the X11 display (error 0x%04X)", eglGetError());
        delete context;
        return nullptr;
    }
    // When no stencil configuration exists, stencil is cleared so the next step retries without
    // one. A successful stencil choice skips that retry.
    if (stencil && !ChooseConfig(context->m_display, EGL_WINDOW_BIT, true, &config)) {
        CCLog("EGL: no window configuration with a stencil buffer; no stencil buffer");
        stencil = false;
    }
    if (!stencil && !ChooseConfig(context->m_display, EGL_WINDOW_BIT, false, &config)) {
        CCLog("EGL: no window configuration on the X11 display (error 0x%04X)", eglGetError());
        delete context;
        return nullptr;
    }
    if (!context->createContext(config)) {
        delete context;
        return nullptr;
    }
    EGLNativeWindowType window = static_cast<EGLNativeWindowType>(xWindow);
    context->m_surface = eglCreateWindowSurface(context->m_display, config, window, nullptr);
    // swapBuffers checks this flag, so it is the only route by which a frame gets presented.
    context->m_bWindow = true;
    if (context->m_surface == EGL_NO_SURFACE || !context->makeCurrent()) {
        CCLog("EGL: the window surface cannot be used (error 0x%04X)", eglGetError());
        delete context;
        return nullptr;
    }
    return context;
}

// With m_surface EGL_NO_SURFACE (surfaceless offscreen), this binds the context with no surface at
// all.
bool CCEGLContext::makeCurrent() { return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE; }

void CCEGLContext::releaseCurrent() {
    // The context is released only when it is the one current on this thread, so another context
    // bound here is left untouched.
    if (eglGetCurrentContext() == m_context) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

bool CCEGLContext::swapBuffers() { return m_bWindow && eglSwapBuffers(m_display, m_surface) == EGL_TRUE; }

void CCEGLContext::endOffscreenFrame() {
    // The fence is created before the flush so that the flush submits it with the frame's
    // commands; the later wait passes no flush flag. The sequence is: frame N gets fence N, is
    // flushed, waits on fence N-1, and then keeps fence N.
    EGLSyncKHR frame = m_pfnCreateSync ? m_pfnCreateSync(m_display, EGL_SYNC_FENCE_KHR, nullptr) : EGL_NO_SYNC_KHR;
    glFlush();
    dropPendingFrame();
    m_pendingFrame = frame;
}

void CCEGLContext::dropPendingFrame() {
    if (m_pendingFrame == EGL_NO_SYNC_KHR) return;
    // The wait has no timeout: it blocks until the previous frame's fence signals. Its result is
    // not checked before the fence is destroyed.
    m_pfnClientWaitSync(m_display, m_pendingFrame, 0, EGL_FOREVER_KHR);
    m_pfnDestroySync(m_display, m_pendingFrame);
    m_pendingFrame = EGL_NO_SYNC_KHR;
}

}  // namespace e2d
