// CCEGLView: the shared view and its forwarding to the surface view.
#include "platform/CCEGLView.h"

#include "director/CCDirector.h"

namespace e2d {

namespace {
// Created on first use and cleared by the destructor of that same instance.
CCEGLView* s_sharedOpenGLView = nullptr;
}

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (!s_sharedOpenGLView) s_sharedOpenGLView = new CCEGLView();
    return s_sharedOpenGLView;
}

// Deleting a null pointer does nothing, and the destructor clears the pointer, so the next
// sharedOpenGLView builds a fresh view.
void CCEGLView::purgeSharedOpenGLView() { delete s_sharedOpenGLView; }

CCEGLView::CCEGLView() {
    CCGLSurfaceView* surface = CCGLSurfaceView::sharedView();
    if (!surface) surface = CCGLSurfaceView::create(CCGLViewOptions());
    // When no surface view can be had, the frame size is never set and stays at its default.
    if (surface) setFrameSize(static_cast<float>(surface->getWidth()), static_cast<float>(surface->getHeight()));
}

CCEGLView::~CCEGLView() {
    // The pointer is cleared only for the shared instance, so deleting any other view leaves it
    // alone.
    if (s_sharedOpenGLView == this) s_sharedOpenGLView = nullptr;
}

bool CCEGLView::pollWindowEvents() {
    CCGLSurfaceView* surface = CCGLSurfaceView::sharedView();
    // A missing surface view counts as still running. A false result from pollEvents means the
    // window was asked to close.
    if (!surface || surface->pollEvents()) return true;
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->end();
    return false;
}

void CCEGLView::end() { delete CCGLSurfaceView::sharedView(); }

bool CCEGLView::isOpenGLReady() { return CCGLSurfaceView::sharedView() != nullptr; }

void CCEGLView::swapBuffers() {
    if (CCGLSurfaceView* surface = CCGLSurfaceView::sharedView()) surface->swapBuffers();
}

namespace {

// The surface view's lift in points of the GL view's vertical scale.
float liftInPoints(float fScaleY) {
    const CCGLSurfaceView* pSurface = CCGLSurfaceView::sharedView();
    // The lift is in pixels and is divided by the scale: a 40-pixel lift at scale 2 is 20 points.
    // The result is zero without a surface view or with a non-positive scale, which avoids a
    // division by zero.
    return pSurface && fScaleY > 0 ? pSurface->getLift() / fScaleY : 0.0f;
}

}  // namespace

void CCEGLView::setViewPortInPoints(float x, float y, float w, float h) {
    CCEGLViewProtocol::setViewPortInPoints(x, y + liftInPoints(m_fScaleY), w, h);
}

void CCEGLView::setScissorInPoints(float x, float y, float w, float h) {
    CCEGLViewProtocol::setScissorInPoints(x, y + liftInPoints(m_fScaleY), w, h);
}

CCRect CCEGLView::getScissorRect() {
    CCRect rect = CCEGLViewProtocol::getScissorRect();
    // The lift added in setScissorInPoints is taken off here, so a box read back matches the one
    // that was set.
    rect.origin.y -= liftInPoints(m_fScaleY);
    return rect;
}

void CCEGLView::setIMEKeyboardState(bool bOpen) {
    CCGLSurfaceView* surface = CCGLSurfaceView::sharedView();
    if (!surface) return;
    if (bOpen) {
        surface->becomeFirstResponder();
    } else {
        surface->resignFirstResponder();
    }
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor) {
    // Once a design resolution has set a policy, the scales come from that policy and are not
    // overwritten here.
    if (m_eResolutionPolicy != kResolutionUnKnown) return false;
    m_fScaleX = m_fScaleY = contentScaleFactor;
    return true;
}

}  // namespace e2d
