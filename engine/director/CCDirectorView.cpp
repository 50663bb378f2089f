// CCDirector: what it asks of the engine configuration, the GL state, the GL view
// and the drawing caches.
#include <cstring>

#include "director/CCDirector.h"
#include "gl/CCConfiguration.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "input/CCTouchDispatcher.h"
#include "labels/CCLabelBMFont.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"
#include "support/CCNotificationCenter.h"
#include "support/CCUserDefault.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Seconds for the programs' time uniforms: frames drawn times the frame interval.
float directorTime() {
    // Time comes from the frame count, not the wall clock. Example: 600 frames at 1/60 gives 10
    // seconds.
    CCDirector* pDirector = CCDirector::sharedDirector();
    return static_cast<float>(pDirector->getTotalFrames() * pDirector->getAnimationInterval());
}

}  // namespace

void CCDirector::readConfiguration() {
    CCConfiguration* pConf = CCConfiguration::sharedConfiguration();
    double fps = pConf->numberValueForKey("engine.fps", 60);
    // The negated test also rejects NaN, as well as zero and negative rates.
    if (!(fps > 0)) {
        CCLog("CCDirector: engine.fps %f is not a frame rate; 60 used", fps);
        fps = 60;
    }
    m_dAnimationInterval = 1.0 / fps;
    // The old interval starts equal to the configured interval.
    m_dOldAnimationInterval = m_dAnimationInterval;
    m_bDisplayStats = pConf->boolValueForKey("engine.display_fps", false);
    // An unrecognised string leaves m_eProjection as it was.
    const char* pszProjection = pConf->stringValueForKey("engine.gl.projection", "3d");
    if (std::strcmp(pszProjection, "3d") == 0) {
        m_eProjection = kCCDirectorProjection3D;
    } else if (std::strcmp(pszProjection, "2d") == 0) {
        m_eProjection = kCCDirectorProjection2D;
    } else if (std::strcmp(pszProjection, "custom") == 0) {
        m_eProjection = kCCDirectorProjectionCustom;
    }
    // GL programs read their time uniforms through directorTime.
    CCGLProgram::setTimeSource(&directorTime);
    CCTexture2D::readConfigurationDefaults();
}

void CCDirector::markProjectionChanged() { ccSetProjectionMatrixDirty(); }

void CCDirector::setDepthTest(bool bOn) {
    if (bOn) {
        // Clearing to depth 1 with LEQUAL lets a fragment at the same depth as an earlier one
        // still pass.
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setAlphaBlending(bool bOn) {
    if (bOn) {
        // A source factor of GL_ONE assumes premultiplied alpha. When blending is off, the source
        // simply replaces the destination.
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void CCDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    // setProjection calls setViewport, which does nothing without a view, yet the matrices are
    // still set.
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::updateWinSize(const CCSize& obDesignSize) {
    // The design size becomes the window size before the labels and the projection are rebuilt
    // from it.
    m_obWinSizeInPoints = obDesignSize;
    createStatsLabel();
    setGLDefaultValues();
}

void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView) {
    // The same view returns early, so its labels, GL state and touch delegate are not rebuilt.
    if (pobOpenGLView == m_pobOpenGLView) return;
    // The view belongs to its own class (its shared instance), not to the director;
    // a view left behind keeps no touch delegate of the director's.
    handOverViewTouches(m_pTouchDispatcher, nullptr);
    m_pobOpenGLView = pobOpenGLView;
    if (!m_pobOpenGLView) return;
    // GL capabilities are read only once the view reports its GL context as ready.
    if (m_pobOpenGLView->isOpenGLReady()) CCConfiguration::sharedConfiguration()->readGLCapabilities();
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    // The dispatcher is enabled before it is installed as the view's touch delegate.
    m_pTouchDispatcher->setDispatchEvents(true);
    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
}

void CCDirector::setViewport() {
    // The viewport spans the whole window in points, and the view converts it to its frame.
    if (m_pobOpenGLView)
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
}

// Without a view, this returns a zero size, and getVisibleOrigin returns a zero point.
CCSize CCDirector::getVisibleSize() { return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : CCSizeZero; }

CCPoint CCDirector::getVisibleOrigin() { return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero; }

void CCDirector::clearBuffers() {
    // Colour and depth are cleared together, once there is a view.
    if (m_pobOpenGLView) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCDirector::swapBuffers() {
    if (m_pobOpenGLView) m_pobOpenGLView->swapBuffers();
}

void CCDirector::purgeDrawingCaches() {
    if (m_pobOpenGLView) {
        // Sprite frames are dropped first, so textures they held can then count as unused.
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    }
}

void CCDirector::purgeSharedCaches() {
    ccDrawReleaseShader();
    CCLabelBMFont::purgeCachedData();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::purgeFileUtils();
    CCConfiguration::purgeSharedConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    // The GL state cache is invalidated last, after the shaders and caches above have been purged.
    ccGLInvalidateStateCache();
}

void CCDirector::handOverViewTouches(CCTouchDispatcher* pOld, CCTouchDispatcher* pNew) {
    // The delegate is replaced only while it is still pOld, so a delegate set by other code stays.
    if (m_pobOpenGLView && m_pobOpenGLView->getTouchDelegate() == pOld) m_pobOpenGLView->setTouchDelegate(pNew);
}

void CCDirector::endView() {
    if (!m_pobOpenGLView) return;
    // The view outlives the director; its dispatcher goes with the director.
    handOverViewTouches(m_pTouchDispatcher, nullptr);
    m_pobOpenGLView->end();
    m_pobOpenGLView = nullptr;
    // With the view gone nothing may call a new director's main loop: the frame
    // clock stops as the display link does when its view ends.
    CCFrameClock::sharedFrameClock()->stop();
}

void CCDirector::setAccelerometer(CCAccelerometer* pAccelerometer) {
    if (pAccelerometer == m_pAccelerometer) return;
    // The director owns the accelerometer: the old one is deleted as the new one is taken. The
    // same pointer returns early, so the kept object is never deleted.
    delete m_pAccelerometer;
    m_pAccelerometer = pAccelerometer;
}

}  // namespace e2d
