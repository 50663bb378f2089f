// Benchmark helper: an offscreen GL view of a given size with a 2D director on a
// stepped clock, ended again (director purged, view closed) by the destructor.
#pragma once

#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "platform/CCGLSurfaceView.h"

namespace rzbench {

class COffscreenDirector {
public:
    COffscreenDirector(int width, int height) {
        e2d::CCGLViewOptions options;
        options.width = width;
        options.height = height;
        m_pView = e2d::CCGLSurfaceView::create(options);
        if (!m_pView) return;
        m_pClock = new e2d::CCSteppedFrameClock();
        e2d::CCFrameClock::setSharedFrameClock(m_pClock);
        e2d::CCEGLView* pGLView = e2d::CCEGLView::sharedOpenGLView();
        pGLView->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                         e2d::kResolutionShowAll);
        e2d::CCDirector* pDirector = e2d::CCDirector::sharedDirector();
        pDirector->setOpenGLView(pGLView);
        pDirector->setProjection(e2d::kCCDirectorProjection2D);
    }
    ~COffscreenDirector() {
        if (!m_pView) return;
        e2d::CCDirector::sharedDirector()->setOpenGLView(nullptr);
        e2d::CCDirector::sharedDirector()->purgeDirector();
        e2d::ccDrawReleaseShader();
        e2d::CCFrameClock::setSharedFrameClock(nullptr);
        e2d::CCEGLView::purgeSharedOpenGLView();
        delete m_pView;
    }
    COffscreenDirector(const COffscreenDirector&) = delete;
    COffscreenDirector& operator=(const COffscreenDirector&) = delete;

    bool ok() const { return m_pView != nullptr; }
    // One frame through the clock's tick. The view's swap paces the frames (the main
    // thread is at most one frame ahead of the driver); finish() waits for all of them.
    void frame() { m_pClock->step(); }
    void finish() { glFinish(); }

private:
    e2d::CCGLSurfaceView* m_pView = nullptr;
    e2d::CCSteppedFrameClock* m_pClock = nullptr;
};

}  // namespace rzbench
