// CCDirector: the engine's single director. Owns the scene stack, the scheduler,
// the action manager and the input dispatchers, sets up the projection, and runs one
// pass of the main loop per frame-clock call (CCDisplayLinkDirector).
#pragma once

#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/CCTime.h"
#include "base/CCTypeInfo.h"

namespace e2d {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLView;
class CCKeypadDispatcher;
class CCLabelAtlas;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

enum ccDirectorProjection {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

// Called for the custom projection.
class CCDirectorDelegate {
public:
    virtual void updateProjection() = 0;
    virtual ~CCDirectorDelegate() {}
};

// Where the director reads the time of day for its frame delta. The stepped frame
// clock installs one so that tests set the delta of every frame.
class CCTimeSource {
public:
    // False when the time cannot be read.
    virtual bool getTimeOfDay(cc_timeval* pNow) = 0;
    virtual ~CCTimeSource() {}
};

class CCDirector : public CCObject, public TypeInfo {
public:
    CCDirector();
    ~CCDirector() override;

    // The single director, created and initialised on first use.
    static CCDirector* sharedDirector() { return s_pSharedDirector ? s_pSharedDirector : createSharedDirector(); }
    // Whether a director exists now (without creating one).
    static bool hasSharedDirector() { return s_pSharedDirector != nullptr; }

    // Reads the configuration, creates the scheduler, action manager and dispatchers.
    virtual bool init();
    unsigned int getClassTypeInfo() override;

    // ===== frame and animation =====
    // Seconds per frame, handed to the frame clock while the animation runs.
    virtual void setAnimationInterval(double dValue) = 0;
    // While stopped the main loop draws nothing.
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    // One pass: purge when asked, else draw the scene and drain the autorelease pool.
    virtual void mainLoop() = 0;
    // Delta, scheduler, scene change, visit, statistics, buffer swap.
    void drawScene();

    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    // The statistics labels (frames per second, seconds per frame, draw calls); null
    // until a view is set.
    CCLabelAtlas* getFPSLabel() const { return m_pFPSLabel; }
    CCLabelAtlas* getSPFLabel() const { return m_pSPFLabel; }
    CCLabelAtlas* getDrawsLabel() const { return m_pDrawsLabel; }
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    float getDeltaTime() const { return m_fDeltaTime; }
    // Remembers the interval and drops to 0.25 s; the scheduler stops.
    void pause();
    // Restores the interval; the next delta is 0.
    void resume();
    // The time source for the frame delta (not owned); null: the wall clock.
    void setTimeSource(CCTimeSource* pTimeSource) { m_pTimeSource = pTimeSource; }
    CCTimeSource* getTimeSource() const { return m_pTimeSource; }

    // ===== the view and projection =====
    // The view drawn through, or null; not owned (the view's class keeps it).
    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    // Takes the view's design size as the window, applies the GL defaults and makes
    // the touch dispatcher the view's touch delegate.
    void setOpenGLView(CCEGLView* pobOpenGLView);
    // The viewport over the window, in points, through the view.
    void setViewport();
    // Viewport, projection matrix and model-view for 2D, 3D or the delegate's.
    void setProjection(ccDirectorProjection kProjection);
    ccDirectorProjection getProjection() const { return m_eProjection; }
    // Window height / 1.1566.
    float getZEye();
    // On: clear depth 1, depth test with GL_LEQUAL; off: no depth test.
    void setDepthTest(bool bOn);
    // On: (GL_ONE, GL_ONE_MINUS_SRC_ALPHA); off: no blending.
    void setAlphaBlending(bool bOn);
    // Blending, depth test, projection and clear colour.
    void setGLDefaultValues();
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    // Not owned.
    void setDelegate(CCDirectorDelegate* pDelegate) { m_pProjectionDelegate = pDelegate; }

    // The view's design resolution changed: the window takes its size, the
    // statistics are rebuilt and the GL defaults (with the viewport) applied again.
    void updateWinSize(const CCSize& obDesignSize);

    // ===== sizes and coordinates =====
    // The design resolution in points; zero without a view.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    // A point of the view (origin top left, design units) in GL coordinates.
    CCPoint convertToGL(const CCPoint& obPoint);
    // The reverse of convertToGL.
    CCPoint convertToUI(const CCPoint& obPoint);
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return m_fContentScaleFactor; }

    // ===== scenes =====
    CCScene* getRunningScene() { return m_pRunningScene; }
    // The scene that becomes running at the next drawn pass, or null.
    CCScene* getNextScene() const { return m_pNextScene; }
    // Pushes the first scene and starts the animation.
    void runWithScene(CCScene* pScene);
    // Becomes running at the next pass; the running scene stays on the stack.
    void pushScene(CCScene* pScene);
    // Becomes running at the next pass in place of the top, which gets cleanup.
    void replaceScene(CCScene* pScene);
    // The scene below becomes running at the next pass; the last pop ends the director.
    void popScene();
    void popToRootScene();
    // Pops down to the given stack size; 0 ends the director.
    void popToSceneStackLevel(int level);
    // The director is purged at the next pass.
    void end();
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    unsigned int getSceneStackSize() const;
    // Drawn after the scene; retained.
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);

    // Empties the caches the engine can fill again (fonts, frames, textures, paths).
    void purgeCachedData();
    // Ends the director now: scenes, handlers, caches; the next sharedDirector makes
    // a new one.
    void purgeDirector();

    // ===== owned services (a null one is refused) =====
    CCScheduler* getScheduler() { return m_pScheduler; }
    void setScheduler(CCScheduler* pScheduler);
    CCActionManager* getActionManager() { return m_pActionManager; }
    void setActionManager(CCActionManager* pActionManager);
    CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);
    CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    void setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher);
    // The accelerometer facade, owned.
    CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    // Takes ownership; the previous facade is deleted.
    void setAccelerometer(CCAccelerometer* pAccelerometer);

private:
    // Asked on every sprite's texture rectangle and every label layout, so the
    // common case is a load where it is called.
    static CCDirector* s_pSharedDirector;
    static CCDirector* createSharedDirector();

protected:
    // The running scene leaves, the next one enters.
    void setNextScene();
    // Frame delta from the time source.
    void calculateDeltaTime();
    bool readTimeOfDay(cc_timeval* pNow);
    // Frame counters and the statistics labels.
    void showStats();
    void createStatsLabel();
    void releaseStatsLabels();
    // The labels show the seconds per frame, frame rate and draw calls.
    void updateStatsLabels();
    void visitStatsLabels();
    // The GL side of a frame: clear before drawing, swap after.
    void clearBuffers();
    void swapBuffers();
    // Tells the GL state that the projection matrix changed.
    void markProjectionChanged();
    // The settings read at init from the engine configuration.
    void readConfiguration();
    // The caches purgeCachedData empties, before the file utilities' path cache.
    void purgeDrawingCaches();
    // Every process-wide cache and service the purge resets, in order.
    void purgeSharedCaches();
    // The view's end; the director has no view afterwards.
    void endView();
    // Points the view's touches at pNew when they went to pOld.
    void handOverViewTouches(CCTouchDispatcher* pOld, CCTouchDispatcher* pNew);
    // True (reported) for a null service given to a setter.
    static bool refuseNull(const void* pService, const char* pszSetter);

    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    CCKeypadDispatcher* m_pKeypadDispatcher;
    CCAccelerometer* m_pAccelerometer;
    float m_fDeltaTime;
    bool m_bPurgeDirecotorInNextLoop;
    CCEGLView* m_pobOpenGLView;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bDisplayStats;
    float m_fAccumDt;
    float m_fFrameRate;
    CCLabelAtlas* m_pFPSLabel;
    CCLabelAtlas* m_pSPFLabel;
    CCLabelAtlas* m_pDrawsLabel;
    bool m_bPaused;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    float m_fSecondsPerFrame;
    CCScene* m_pRunningScene;  // retained
    CCScene* m_pNextScene;     // held by the stack
    bool m_bSendCleanupToScene;
    CCArray* m_pobScenesStack;
    cc_timeval m_sLastUpdate;
    ccDirectorProjection m_eProjection;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    char m_szFPS[10];
    CCNode* m_pNotificationNode;  // retained
    CCDirectorDelegate* m_pProjectionDelegate;
    CCTimeSource* m_pTimeSource;  // not owned
    bool m_bNextDeltaTimeZero;    // set by resume
};

// The director whose animation is driven by the frame clock.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() : m_bInvalid(false) {}

    void mainLoop() override;
    // Stores the interval; a running animation restarts with it.
    void setAnimationInterval(double dValue) override;
    void startAnimation() override;
    void stopAnimation() override;
    bool isAnimationRunning() const { return !m_bInvalid; }

protected:
    bool m_bInvalid;  // the animation is stopped
};

}  // namespace e2d
