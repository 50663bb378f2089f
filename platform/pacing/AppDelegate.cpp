// The engine application: director set-up, background and foreground, and the pacing
// host over the framework clock, the shell facade and the director.
#include "pacing/AppDelegate.h"

#include <errno.h>
#include <time.h>

#include <cmath>

#include "CVxUtil.h"
#include "audio/SimpleAudioEngine.h"
#include "director/CCDirector.h"
#include "nodes/CCScene.h"
#include "platform/CCEGLView.h"
#include "relay/CEnvRelay.h"
#include "support/CCFileUtils.h"

using namespace e2d;

AppDelegate::AppDelegate() : m_pacer(*this), m_pFrameListener(nullptr) {}

// The audio stack, when a script started it, ends with the application: the music
// player's thread stops and the device closes.
AppDelegate::~AppDelegate() {
    if (EngineAudio::SimpleAudioEngine::isStarted()) EngineAudio::SimpleAudioEngine::end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    pDirector->setProjection(kCCDirectorProjection2D);
    pDirector->setOpenGLView(CCEGLView::sharedOpenGLView());
    pDirector->setDisplayStats(false);
    pDirector->setAnimationInterval(1.0 / 60);
    CCFileUtils::sharedFileUtils()->setPopupNotify(false);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, kResolutionNoBorder);
    pDirector->runWithScene(CCScene::create());
    return true;
}

// The background music pauses with the application and resumes with it. Only music that
// was playing when the application left is resumed: music the game had stopped or paused
// stays silent (the music channel's pause marks even a stopped channel paused, and its
// resume would start it again). Before any audio call there is no music to pause.
void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
    m_bMusicPausedByBackground = false;
    if (EngineAudio::SimpleAudioEngine::isStarted()) {
        EngineAudio::SimpleAudioEngine* pAudio = EngineAudio::SimpleAudioEngine::sharedEngine();
        m_bMusicPausedByBackground = pAudio->isBackgroundMusicPlaying();
        pAudio->pauseBackgroundMusic();
    }
    GetEnvRelay()->OnEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
    if (m_bMusicPausedByBackground && EngineAudio::SimpleAudioEngine::isStarted())
        EngineAudio::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    m_bMusicPausedByBackground = false;
    GetEnvRelay()->OnEnterForeground();
}

void AppDelegate::tick(double dDuration) {
    if (m_pFrameListener && !m_pFrameListener->OnRefresh()) return;
    m_pacer.Tick(dDuration);
}

// ===== pacing host =====

uint32_t AppDelegate::NowMs() { return TimeGetTime(); }

int AppDelegate::LogicFps() { return GetEnvRelay()->GetLogicFps(); }

int AppDelegate::DrawInterval() { return GetEnvRelay()->GetDrawInterval(); }

void AppDelegate::LogicTick() { GetEnvRelay()->OnProcess(); }

void AppDelegate::DrawFrame() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    const unsigned uFramesBefore = pDirector->getTotalFrames();
    pDirector->mainLoop();
    // A director whose drawing is stopped (background) passes without a frame.
    if (m_pFrameListener && CCDirector::hasSharedDirector() &&
        CCDirector::sharedDirector()->getTotalFrames() != uFramesBefore)
        m_pFrameListener->OnFrameDrawn();
}

void AppDelegate::Sleep(double dSeconds) {
    double dWhole = 0;
    const double dFraction = std::modf(dSeconds, &dWhole);
    timespec ts = {static_cast<time_t>(dWhole), static_cast<long>(dFraction * 1e9)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}
