// CCEGLView: the engine's GL view on this platform, the one instance the director
// draws through. It forwards buffer swaps, the keyboard state and shutdown to the
// platform view on EGL (CCGLSurfaceView).
#pragma once

#include "platform/CCEGLViewProtocol.h"
#include "platform/CCGLSurfaceView.h"

namespace e2d {

class CCEGLView : public CCEGLViewProtocol {
public:
    // The one view, built on first call with the shared surface view's size. When
    // no surface view exists an offscreen one of the default options is made; when
    // that fails the view is not ready (isOpenGLReady false) and draws nothing.
    static CCEGLView* sharedOpenGLView();
    // Deletes the shared view (tests; the next call builds a fresh one). The surface
    // view is left alone.
    static void purgeSharedOpenGLView();

    ~CCEGLView() override;

    // Destroys the surface view (window and context); the view is no longer ready.
    void end() override;
    // True while a surface view exists.
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Shows the keyboard (the surface view takes text) or hides it.
    void setIMEKeyboardState(bool bOpen) override;
    // The viewport and scissor boxes of the protocol, moved up with the surface view's
    // frame while it is lifted out of the keyboard's way.
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;
    CCRect getScissorRect() override;
    // Sets both scales; only before a design resolution is set (false after).
    virtual bool setContentScaleFactor(float contentScaleFactor);

    // Handles the window's pending events (once per frame, from the frame clock).
    // When the window was asked to close the director is ended; false then.
    static bool pollWindowEvents();

    // The platform view, or null after end.
    CCGLSurfaceView* getSurfaceView() const { return CCGLSurfaceView::sharedView(); }

private:
    CCEGLView();
};

}  // namespace e2d
