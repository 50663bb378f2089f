// CCDirector: one pass of the main loop (delta, scheduler, scene change, visit,
// statistics, swap) and the display-link director's animation operations.
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "gl/ccGLStateCache.h"
#include "kmmath/kmGLMatrix.h"
#include "nodes/CCScene.h"
#include "platform/CCApplication.h"
#include "platform/CCFrameClock.h"

namespace e2d {

bool CCDirector::readTimeOfDay(cc_timeval* pNow) {
    // An installed source answers directly; the wall clock returns 0 on success, which is turned
    // into true here.
    if (m_pTimeSource) return m_pTimeSource->getTimeOfDay(pNow);
    return CCTime::getTimeOfDay(pNow) == 0;
}

void CCDirector::calculateDeltaTime() {
    cc_timeval now;
    // A failed read gives a zero delta and leaves m_sLastUpdate alone, so the next good read
    // measures from the last good one.
    if (!readTimeOfDay(&now)) {
        m_fDeltaTime = 0;
        return;
    }
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0;
        m_bNextDeltaTimeZero = false;
    } else {
        // Seconds and microseconds are subtracted separately: last {10, 900000} and now {11,
        // 100000} give 1 + (-800000 / 1e6) = 0.2 s.
        m_fDeltaTime =
            static_cast<float>((now.tv_sec - m_sLastUpdate.tv_sec) + (now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0);
        // A clock that steps backwards gives 0, not a negative step.
        if (m_fDeltaTime < 0) m_fDeltaTime = 0;
    }
    m_sLastUpdate = now;
}

void CCDirector::drawScene() {
    calculateDeltaTime();
    // Paused frames are still drawn at the slower interval; only the scheduler is skipped.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    clearBuffers();
    // The scene change comes after the scheduler update and before the visit, so the new scene is
    // drawn in the same pass.
    if (m_pNextScene) setNextScene();

    kmGLPushMatrix();
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_pNotificationNode) m_pNotificationNode->visit();
    if (m_bDisplayStats) showStats();
    kmGLPopMatrix();

    m_uTotalFrames++;
    swapBuffers();
    if (m_bDisplayStats) {
        // The drawing time of this pass.
        cc_timeval now;
        if (readTimeOfDay(&now)) {
            // m_sLastUpdate marks the start of this pass, so this is the time the pass took, not
            // the frame interval.
            m_fSecondsPerFrame = static_cast<float>((now.tv_sec - m_sLastUpdate.tv_sec) +
                                                    (now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0);
        }
    }
}

void CCDirector::showStats() {
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;
    if (m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        if (m_fAccumDt > 0.5f) {
            // Recomputed about twice a second: 31 frames accumulating 0.51 s give about 60.8
            // frames per second.
            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;
            updateStatsLabels();
        }
        visitStatsLabels();
    }
    // Reset after the labels used it, so the next count covers one frame.
    g_uNumberOfDraws = 0;
}

// ===== display-link director =====

void CCDisplayLinkDirector::mainLoop() {
    if (m_bPurgeDirecotorInNextLoop) {
        // The flag is cleared before purging because purgeDirector releases the director.
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        // Drained only after a drawn pass; while the animation is stopped, nothing is drawn or
        // drained.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void CCDisplayLinkDirector::setAnimationInterval(double dValue) {
    m_dAnimationInterval = dValue;
    // While stopped, the interval is only stored, and the next startAnimation picks it up.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation() {
    // A fresh timestamp means the first delta after a restart covers only the time since the
    // restart.
    readTimeOfDay(&m_sLastUpdate);
    m_bInvalid = false;
    // The application gets the interval when one exists; otherwise the shared frame clock gets it.
    if (CCApplication* pApplication = CCApplication::sharedApplication()) {
        pApplication->setAnimationInterval(m_dAnimationInterval);
    } else {
        CCFrameClock::sharedFrameClock()->setAnimationInterval(m_dAnimationInterval);
    }
}

// Only sets the flag, which mainLoop checks before drawing or draining the pool.
void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

}  // namespace e2d
