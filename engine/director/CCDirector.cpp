// CCDirector: the shared instance, its initialisation, the owned services, pause
// and resume, and the purges.
#include "director/CCDirector.h"

#include <cstring>
#include <typeinfo>

#include "actions/CCActionManager.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCScheduler.h"
#include "input/CCKeypadDispatcher.h"
#include "labels/CCLabelBMFont.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCScene.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCCommon.h"
#include "platform/CCDefaultsStore.h"
#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// Interval while paused: four frames a second.
constexpr double kPausedAnimationInterval = 1 / 4.0;

}  // namespace

// Null until sharedDirector first calls createSharedDirector; the destructor resets it.
CCDirector* CCDirector::s_pSharedDirector = nullptr;

CCDirector* CCDirector::createSharedDirector() {
    // The concrete director is always the display-link one.
    s_pSharedDirector = new CCDisplayLinkDirector();
    // init as shown always returns true, so its result is not checked.
    s_pSharedDirector->init();
    return s_pSharedDirector;
}

// The intervals start at 1/60 s, sixty frames a second; init sets most other members again, so
// construction alone leaves no services.
CCDirector::CCDirector()
    : m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_pTouchDispatcher(nullptr),
      m_pKeypadDispatcher(nullptr),
      m_pAccelerometer(nullptr),
      m_fDeltaTime(0),
      m_bPurgeDirecotorInNextLoop(false),
      m_pobOpenGLView(nullptr),
      m_dAnimationInterval(1.0 / 60),
      m_dOldAnimationInterval(1.0 / 60),
      m_bDisplayStats(false),
      m_fAccumDt(0),
      m_fFrameRate(0),
      m_pFPSLabel(nullptr),
      m_pSPFLabel(nullptr),
      m_pDrawsLabel(nullptr),
      m_bPaused(false),
      m_uTotalFrames(0),
      m_uFrames(0),
      m_fSecondsPerFrame(0),
      m_pRunningScene(nullptr),
      m_pNextScene(nullptr),
      m_bSendCleanupToScene(false),
      m_pobScenesStack(nullptr),
      m_sLastUpdate(),
      m_eProjection(kCCDirectorProjectionDefault),
      m_obWinSizeInPoints(CCSizeZero),
      m_fContentScaleFactor(1.0f),
      m_szFPS(),
      m_pNotificationNode(nullptr),
      m_pProjectionDelegate(nullptr),
      m_pTimeSource(nullptr),
      m_bNextDeltaTimeZero(false) {}

CCDirector::~CCDirector() {
    // Each retained member is released, while the accelerometer is deleted because it is owned
    // outright.
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pNotificationNode);
    CC_SAFE_RELEASE(m_pobScenesStack);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    CC_SAFE_DELETE(m_pAccelerometer);
    releaseStatsLabels();
    // Clearing the pointer only when it points here lets sharedDirector build a new director after
    // purgeDirector.
    if (s_pSharedDirector == this) s_pSharedDirector = nullptr;
}

bool CCDirector::init() {
    readConfiguration();
    m_pRunningScene = m_pNextScene = nullptr;
    m_pNotificationNode = nullptr;
    m_pobScenesStack = new CCArray(15);
    m_uTotalFrames = m_uFrames = 0;
    m_fAccumDt = m_fFrameRate = 0;
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    m_fSecondsPerFrame = 0;
    m_bPaused = false;
    m_obWinSizeInPoints = CCSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // The scheduler drives the action manager at system priority, so actions advance by each
    // frame's delta.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    // Unlike the keypad dispatcher, the touch dispatcher needs init after construction.
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();
    // This pool is popped again in purgeDirector.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

unsigned int CCDirector::getClassTypeInfo() {
    // h = h * 16777619 ^ upper-case byte over the type's name, computed once.
    static const unsigned int s_uId = [] {
        unsigned int h = 0;
        for (const char* p = typeid(CCDirector).name(); *p; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            // Lower-case letters are folded first, so "ab" and "AB" both hash to 1090545169 after
            // two steps (65, then 65 * 16777619 ^ 66); typeid names differ between compilers, so
            // the id is fixed only within one build.
            h = (h * 16777619u) ^ c;
        }
        return h;
    }();
    return s_uId;
}

// ===== owned services =====

bool CCDirector::refuseNull(const void* pService, const char* pszSetter) {
    // The main loop, the purge and every new node use these services unchecked.
    if (pService) return false;
    CCLog("CCDirector::%s: null refused", pszSetter);
    // Returning true lets the setter's || end the call early.
    return true;
}

void CCDirector::setScheduler(CCScheduler* pScheduler) {
    // The same-pointer check comes first, so re-setting the current scheduler neither logs nor
    // changes its reference count.
    if (m_pScheduler == pScheduler || refuseNull(pScheduler, "setScheduler")) return;
    CC_SAFE_RETAIN(pScheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = pScheduler;
}

void CCDirector::setActionManager(CCActionManager* pActionManager) {
    if (m_pActionManager == pActionManager || refuseNull(pActionManager, "setActionManager")) return;
    CC_SAFE_RETAIN(pActionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = pActionManager;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher) {
    if (m_pTouchDispatcher == pTouchDispatcher || refuseNull(pTouchDispatcher, "setTouchDispatcher")) return;
    CC_SAFE_RETAIN(pTouchDispatcher);
    // The view does not own its touch delegate: it must not keep the old one.
    handOverViewTouches(m_pTouchDispatcher, pTouchDispatcher);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = pTouchDispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher) {
    // No same-pointer check here, so retaining before releasing is what keeps the current
    // dispatcher alive when it is set again.
    if (refuseNull(pKeypadDispatcher, "setKeypadDispatcher")) return;
    CC_SAFE_RETAIN(pKeypadDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
}

// Null is accepted and simply stops the extra drawing after the scene.
void CCDirector::setNotificationNode(CCNode* node) {
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_pNotificationNode);
    m_pNotificationNode = node;
}

// ===== pause and resume =====

void CCDirector::pause() {
    // The guard keeps a second pause from overwriting the saved interval with 0.25 s.
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Virtual: the display-link director restarts a running animation at the slower rate.
    setAnimationInterval(kPausedAnimationInterval);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    // The clock is reread and the next delta forced to 0, so a 30 s pause does not reach the
    // scheduler as one 30 s step.
    readTimeOfDay(&m_sLastUpdate);
    m_bPaused = false;
    m_fDeltaTime = 0;
    m_bNextDeltaTimeZero = true;
}

// ===== purges =====

void CCDirector::purgeCachedData() {
    CCLabelBMFont::purgeCachedData();
    purgeDrawingCaches();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::purgeDirector() {
    // Pops the pool pushed in init.
    CCPoolManager::sharedPoolManager()->pop();
    // Scheduled callbacks stop before the running scene is torn down.
    m_pScheduler->unscheduleAll();
    // Nodes of scenes buried in the stack get no cleanup: without this their running
    // actions and the manager would hold each other for ever.
    m_pActionManager->removeAllActions();
    m_pTouchDispatcher->removeAllDelegates();
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        // Drops the director's own retain on the running scene.
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    // Only nulled, because the stack holds the next scene and removeAllObjects below releases it.
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    // With the animation stopped, mainLoop draws nothing.
    stopAnimation();
    releaseStatsLabels();
    // What the scripts stored in the user defaults is saved when the director ends,
    // flushed or not.
    CCDefaultsStore::shared().synchronize();
    purgeSharedCaches();
    // After the release that follows, the director may be freed, so no member may be used past it.
    endView();
    // The last reference: the destructor clears the shared pointer.
    release();
}

}  // namespace e2d
