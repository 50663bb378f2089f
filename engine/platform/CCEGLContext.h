// CCEGLContext: an EGL display and OpenGL ES 2.0 context, offscreen (Mesa's
// surfaceless platform, else a 1 x 1 pbuffer) or on an X11 window. Owns what it
// creates; the context is current after creation.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace e2d {

class CCEGLContext {
public:
    // An offscreen context; null (with a log line) when no EGL display or no
    // GLES2 context can be had.
    static CCEGLContext* createOffscreen();
    // A context with a window surface on an X11 window (RGBA8, 16-bit depth, and an
    // 8-bit stencil when asked and the display has one: else without, said in the log);
    // null with a log line on failure.
    static CCEGLContext* createForWindow(void* xDisplay, unsigned long xWindow, bool stencil);
    // Releases the context and surface (the display stays initialised for reuse).
    ~CCEGLContext();

    bool makeCurrent();
    // True for a window surface: drawing goes to its default framebuffer.
    bool hasWindowSurface() const { return m_bWindow; }
    // Presents the window surface; false offscreen or on failure.
    bool swapBuffers();
    // Ends an offscreen frame: hands it to the driver, then waits until the frame
    // before it is drawn. The main thread prepares the next frame while the driver
    // draws this one, and never runs more than one frame ahead. Without fences the
    // frame is only flushed.
    void endOffscreenFrame();
    // Releases the context from the thread when it is current.
    void releaseCurrent();
    EGLDisplay getDisplay() const { return m_display; }
    EGLContext getContext() const { return m_context; }

private:
    CCEGLContext();
    bool initDisplay(EGLenum platform, void* nativeDisplay);
    bool createContext(EGLConfig config);

    void dropPendingFrame();

    EGLDisplay m_display;
    EGLContext m_context;
    EGLSurface m_surface;
    bool m_bWindow;
    // Fences (EGL_KHR_fence_sync), null without them; the fence of the frame in flight.
    PFNEGLCREATESYNCKHRPROC m_pfnCreateSync;
    PFNEGLCLIENTWAITSYNCKHRPROC m_pfnClientWaitSync;
    PFNEGLDESTROYSYNCKHRPROC m_pfnDestroySync;
    EGLSyncKHR m_pendingFrame;
};

}  // namespace e2d
