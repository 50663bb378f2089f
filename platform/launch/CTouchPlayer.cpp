// The control surface's touches, taps and drags, in the frame's pixels.
#include "launch/CTouchPlayer.h"

#include <math.h>

#include "platform/CCGLSurfaceView.h"

using namespace e2d;

namespace {

// The frame clock's rate: a drag of n milliseconds takes n * 60 / 1000 frames.
const double kFramesPerSecond = 60.0;

}  // namespace

void CTouchPlayer::SetFrame(int nWidth, int nHeight) {
    m_nFrameWidth = nWidth;
    m_nFrameHeight = nHeight;
}

void CTouchPlayer::ToSurface(float& x, float& y) const {
    const CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView || m_nFrameWidth <= 0 || m_nFrameHeight <= 0) return;
    // Scaled by the surface's size over the frame's: a 640x960 frame on a 320x480 surface maps
    // (100, 200) to (50, 100). Without a view, or before SetFrame gives positive sides, the point
    // stays as it is.
    x = x * pView->getWidth() / m_nFrameWidth;
    y = y * pView->getHeight() / m_nFrameHeight;
}

bool CTouchPlayer::Tap(float x, float y) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return false;
    ToSurface(x, y);
    // The down and the up come in the same call, with no frame between them.
    pView->touchEnd(pView->touchBegin(x, y), x, y);
    return true;
}

bool CTouchPlayer::Drag(float x1, float y1, float x2, float y2, int nMillis) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return false;
    ToSurface(x1, y1);
    ToSurface(x2, y2);
    m_drag.x1 = x1;
    m_drag.y1 = y1;
    m_drag.x2 = x2;
    m_drag.y2 = y2;
    // 250 ms gives lround(15.0) = 15 steps; 0 ms, or anything under 9 ms (8 ms gives 0.48, which
    // rounds to 0), gives a single step.
    m_drag.nSteps = nMillis > 0 ? static_cast<int>(lround(nMillis * kFramesPerSecond / 1000.0)) : 0;
    if (m_drag.nSteps < 1) m_drag.nSteps = 1;
    m_drag.nStep = 0;
    // The finger goes down now and its first move comes at the next Step, so the drag lasts nSteps
    // frames after this one.
    m_drag.nTouch = pView->touchBegin(x1, y1);
    return true;
}

bool CTouchPlayer::Step() {
    if (!IsDragging()) return false;
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) {
        // Without a view the drag is dropped with no touchEnd, and the lines kept for its end can
        // then run.
        m_drag = Stroke();
        return false;
    }
    // nStep counts up to nSteps, so the last move lands exactly on the end point (t = 1) and the
    // finger lifts there.
    const float t = static_cast<float>(++m_drag.nStep) / static_cast<float>(m_drag.nSteps);
    const float x = m_drag.x1 + (m_drag.x2 - m_drag.x1) * t, y = m_drag.y1 + (m_drag.y2 - m_drag.y1) * t;
    pView->touchMove(m_drag.nTouch, x, y);
    if (m_drag.nStep < m_drag.nSteps) return true;
    pView->touchEnd(m_drag.nTouch, x, y);
    m_drag = Stroke();
    return false;
}

bool CTouchPlayer::Touch(Phase ePhase, float x, float y, int nFinger, const char*& pszWhy) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) {
        pszWhy = "no GL view";
        return false;
    }
    ToSurface(x, y);
    const auto it = m_fingers.find(nFinger);
    if (ePhase == kDown) {
        if (it != m_fingers.end()) {
            pszWhy = "that finger is down already";
            return false;
        }
        // The view's touch id is kept under the command's finger number, so later move and up
        // commands reach the same touch.
        m_fingers[nFinger] = pView->touchBegin(x, y);
        return true;
    }
    if (it == m_fingers.end()) {
        pszWhy = "that finger is not down";
        return false;
    }
    if (ePhase == kMove) {
        pView->touchMove(it->second, x, y);
    } else {
        pView->touchEnd(it->second, x, y);
        m_fingers.erase(it);
    }
    return true;
}
