// The audio manager: creation and modes, the music channel, mute and enable, the
// audio session and its interruptions, and the application-state handling.
#include "audio/CDAudioManager.h"

#include <mutex>
#include <thread>

#include "support/CCNotificationCenter.h"

using e2d::CCNotificationCenter;

namespace EngineAudio {

// Keys used with the notification center. The same strings must be used to add and remove
// observers.
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace {

// Recursive because postNotification runs while this lock is held. An observer on the same thread
// that calls sharedManager would deadlock on a plain mutex.
std::recursive_mutex s_oClassLock;
CDAudioManager* s_pSharedManager = nullptr;
// Moves from Uninitialised to Initialising (asynchronous path only) to Initialised. end() never
// resets it.
AudioManagerState s_eState = AudioManagerUninitialised;
bool s_bConfigured = false;
int s_nConfiguredMode = AudioModeEffectsAndMusicIfNoOtherAudio;
std::thread s_oAsynchInitialiser;
std::chrono::milliseconds s_oRetryInterval(500);
// One first attempt plus up to ten retries when reactivating the session after an interruption.
const int kResumeAttempts = 11;

}  // namespace

// ===== the instance =====

CDAudioManager* CDAudioManager::sharedManager() {
    std::lock_guard<std::recursive_mutex> oLock(s_oClassLock);
    if (s_pSharedManager == nullptr) {
        // Uses the configured mode only if configure was called before the first creation.
        s_pSharedManager =
            new CDAudioManager(s_bConfigured ? s_nConfiguredMode : AudioModeEffectsAndMusicIfNoOtherAudio);
        s_eState = AudioManagerInitialised;
        // Posted once per creation, while still holding the lock.
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_AudioManagerInitialised);
    }
    return s_pSharedManager;
}

bool CDAudioManager::hasSharedManager() {
    std::lock_guard<std::recursive_mutex> oLock(s_oClassLock);
    return s_pSharedManager != nullptr;
}

// Read without the lock.
AudioManagerState CDAudioManager::sharedManagerState() { return s_eState; }

// Not locked. Only the next creation reads these values, so an existing instance keeps its mode.
void CDAudioManager::configure(int nMode) {
    s_nConfiguredMode = nMode;
    s_bConfigured = true;
}

void CDAudioManager::initAsynchronously(int nMode) {
    std::lock_guard<std::recursive_mutex> oLock(s_oClassLock);
    // Only from Uninitialised, so a second call, or a call after any creation, does nothing. At
    // most one thread is ever started.
    if (s_eState != AudioManagerUninitialised) return;
    s_eState = AudioManagerInitialising;
    configure(nMode);
    // The worker only calls sharedManager, so the instance is built under the same lock as the
    // synchronous path.
    s_oAsynchInitialiser = std::thread([]() { sharedManager(); });
}

void CDAudioManager::end() {
    // Joins before taking the lock. The worker needs the lock inside sharedManager, so joining
    // while holding it could deadlock.
    if (s_oAsynchInitialiser.joinable()) s_oAsynchInitialiser.join();
    std::lock_guard<std::recursive_mutex> oLock(s_oClassLock);
    if (s_pSharedManager == nullptr) return;
    // Drops the reference from new. A later sharedManager call builds a fresh instance, but the
    // state stays Initialised.
    s_pSharedManager->release();
    s_pSharedManager = nullptr;
}

void CDAudioManager::setResumeRetryInterval(std::chrono::milliseconds oInterval) { s_oRetryInterval = oInterval; }

CDAudioManager::CDAudioManager(int nMode)
    : m_pSoundEngine(nullptr),
      m_pChannels{nullptr, nullptr},
      m_nMode(nMode),
      m_pCompletionSelector(nullptr),
      m_pCompletionListener(nullptr),
      m_bWillPlayBackgroundMusic(false),
      m_bMute(false),
      m_bResigned(false),
      m_bInterrupted(false),
      m_bAudioSessionActive(false),
      m_bEnabled(true),
      m_bIsObservingAppEvents(false),
      m_eResignBehavior(ResignDoNothing) {
    // The delegate is set before setMode and the players exist, so session callbacks reach this
    // manager.
    CDAudioSession::sharedSession()->setDelegate(this);
    setMode(nMode);
    m_pSoundEngine = new CDSoundEngine();
    for (int i = 0; i < 2; ++i) {
        m_pChannels[i] = new CDLongAudioSource();
        // Only channel 0 is marked as background music.
        m_pChannels[i]->setBackgroundMusic(i == 0);
    }
    // Only channel 0 reports completion, so the completion listener hears about background music
    // only.
    m_pChannels[0]->setDelegate(this);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CDAudioManager::badAlContextHandler), kCDN_BadAlContext, nullptr);
}

CDAudioManager::~CDAudioManager() {
    stopBackgroundMusic();
    CCNotificationCenter* pCenter = CCNotificationCenter::sharedNotificationCenter();
    pCenter->removeObserver(this, kCDN_BadAlContext);
    if (m_bIsObservingAppEvents) {
        pCenter->removeObserver(this, UIApplicationWillResignActiveNotification);
        pCenter->removeObserver(this, UIApplicationDidBecomeActiveNotification);
        pCenter->removeObserver(this, UIApplicationWillTerminateNotification);
    }
    // The players go before the context they play in.
    for (CDLongAudioSource*& pChannel : m_pChannels) {
        // Each channel is released and nulled before the engine is released at the next step.
        pChannel->release();
        pChannel = nullptr;
    }
    m_pSoundEngine->release();
    // Cleared only while still pointing here, so a delegate installed by someone else survives.
    if (CDAudioSession::sharedSession()->delegate() == this) CDAudioSession::sharedSession()->setDelegate(nullptr);
    audioSessionSetActive(false);
}

// ===== modes and session =====

void CDAudioManager::setMode(int nMode) {
    m_nMode = nMode;
    // SoloAmbient is the fallback. Mode 1 keeps it and allows music.
    const char* pszCategory = AVAudioSessionCategorySoloAmbient;
    switch (nMode) {
        case AudioModeEffectsOnly:
            pszCategory = AVAudioSessionCategoryAmbient;
            m_bWillPlayBackgroundMusic = false;
            break;
        case AudioModeEffectsAndMusic: m_bWillPlayBackgroundMusic = true; break;
        case AudioModeMediaPlayback:
            pszCategory = AVAudioSessionCategoryPlayback;
            m_bWillPlayBackgroundMusic = true;
            break;
        case AudioModePlayAndRecord:
            pszCategory = AVAudioSessionCategoryPlayAndRecord;
            m_bWillPlayBackgroundMusic = true;
            break;
        default:
            // Covers mode 2 and any unknown value. If other audio is playing, no music is played
            // and the category becomes Ambient. Otherwise music is allowed under SoloAmbient.
            m_bWillPlayBackgroundMusic = !isOtherAudioPlaying();
            if (!m_bWillPlayBackgroundMusic) pszCategory = AVAudioSessionCategoryAmbient;
            break;
    }
    // The category is stored even when the session rejects it, because the result is ignored.
    m_strAudioSessionCategory = pszCategory;
    audioSessionSetCategory(pszCategory);
}

bool CDAudioManager::audioSessionSetActive(bool bActive) {
    // The active flag changes only when the session accepts the request.
    if (!CDAudioSession::sharedSession()->setActive(bActive)) return false;
    m_bAudioSessionActive = bActive;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(const char* pszCategory) {
    return CDAudioSession::sharedSession()->setCategory(pszCategory);
}

bool CDAudioManager::isOtherAudioPlaying() { return CDAudioSession::sharedSession()->isOtherAudioPlaying(); }

// An empty route name counts as muted.
bool CDAudioManager::isDeviceMuted() { return CDAudioSession::sharedSession()->routeName().empty(); }

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int nChannel) {
    // Any index other than 0 or 1, for example 2 or -1, gives null.
    return nChannel == 0 || nChannel == 1 ? m_pChannels[nChannel] : nullptr;
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const char* pszPath, int nChannel) {
    CDLongAudioSource* pSource = audioSourceForChannel(nChannel);
    // For an invalid channel nothing is loaded and null is returned.
    if (pSource != nullptr) pSource->load(pszPath);
    return pSource;
}

// ===== background music =====

void CDAudioManager::preloadBackgroundMusic(const char* pszPath) { m_pChannels[0]->load(pszPath); }

void CDAudioManager::playBackgroundMusic(const char* pszPath, bool bLoop) {
    m_pChannels[0]->load(pszPath);
    // -1 loops forever and 0 plays once.
    m_pChannels[0]->setNumberOfLoops(bLoop ? -1 : 0);
    // The track is loaded even when it will not play (muted, or the mode forbids music). It is
    // then not started.
    if (m_bWillPlayBackgroundMusic && !m_bMute) m_pChannels[0]->play();
}

void CDAudioManager::stopBackgroundMusic() { m_pChannels[0]->stop(); }

void CDAudioManager::pauseBackgroundMusic() { m_pChannels[0]->pause(); }

void CDAudioManager::resumeBackgroundMusic() {
    // Resumes only when music is allowed and unmuted, and only a paused track.
    if (!m_bWillPlayBackgroundMusic || m_bMute) return;
    if (m_pChannels[0]->paused()) m_pChannels[0]->resume();
}

void CDAudioManager::rewindBackgroundMusic() { m_pChannels[0]->rewind(); }

bool CDAudioManager::isBackgroundMusicPlaying() { return m_pChannels[0]->isPlaying(); }

// Neither pointer is retained. Clear the listener before it is destroyed.
void CDAudioManager::setBackgroundMusicCompletionListener(e2d::CCObject* pListener, e2d::SEL_CallFuncO pSelector) {
    m_pCompletionListener = pListener;
    m_pCompletionSelector = pSelector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource* pSource) {
    // Needs both listener and selector. The listener receives the manager, not the finished
    // source.
    if (m_pCompletionSelector != nullptr && m_pCompletionListener != nullptr)
        (m_pCompletionListener->*m_pCompletionSelector)(this);
}

// ===== mute and enable =====

void CDAudioManager::setMute(bool bMute) {
    // Repeated values return early. A change goes to the engine and to both channels.
    if (bMute == m_bMute) return;
    m_bMute = bMute;
    m_pSoundEngine->setMute(bMute);
    for (CDLongAudioSource* pChannel : m_pChannels) pChannel->setMute(bMute);
}

void CDAudioManager::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    m_pSoundEngine->setEnabled(bEnabled);
    for (CDLongAudioSource* pChannel : m_pChannels) pChannel->setEnabled(bEnabled);
}

// ===== interruptions =====

void CDAudioManager::audioSessionInterrupted() {
    // Repeated interruptions are ignored. The session is deactivated and the context is detached,
    // and alGetError clears any error left by the detach.
    if (m_bInterrupted) return;
    m_bInterrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext() != nullptr) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed() {
    if (!m_bInterrupted) return;
    m_bInterrupted = false;
    bool bActive = audioSessionSetActive(true);
    // Example: if the session never reactivates, this makes ten sleeps of 500 ms, about 5 s of
    // blocking on the calling thread. The context is restored afterwards either way.
    for (int nAttempt = 1; !bActive && nAttempt < kResumeAttempts; ++nAttempt) {
        std::this_thread::sleep_for(s_oRetryInterval);
        bActive = audioSessionSetActive(true);
    }
    // Reattaches only when no context is current and the engine has one.
    if (alcGetCurrentContext() == nullptr && m_pSoundEngine->openALContext() != nullptr) {
        alcMakeContextCurrent(m_pSoundEngine->openALContext());
        alGetError();
    }
}

void CDAudioManager::badAlContextHandler(e2d::CCObject*) {
    // A bad-context notice leads to a resume only during an interruption with no current context.
    if (m_bInterrupted && alcGetCurrentContext() == nullptr) audioSessionResumed();
}

// ===== application state =====

void CDAudioManager::setResignBehavior(AudioResignBehavior eBehavior, bool bAutoHandle) {
    // Observers are added once. Passing false later does not remove them, but the behavior is
    // always updated.
    if (!m_bIsObservingAppEvents && bAutoHandle) {
        CCNotificationCenter* pCenter = CCNotificationCenter::sharedNotificationCenter();
        pCenter->addObserver(this, callfuncO_selector(CDAudioManager::onWillResignActive),
                             UIApplicationWillResignActiveNotification, nullptr);
        pCenter->addObserver(this, callfuncO_selector(CDAudioManager::onDidBecomeActive),
                             UIApplicationDidBecomeActiveNotification, nullptr);
        pCenter->addObserver(this, callfuncO_selector(CDAudioManager::applicationWillTerminate),
                             UIApplicationWillTerminateNotification, nullptr);
        m_bIsObservingAppEvents = true;
    }
    m_eResignBehavior = eBehavior;
}

void CDAudioManager::applicationWillResignActive() {
    m_bResigned = true;
    // The category becomes Ambient even under ResignDoNothing.
    audioSessionSetCategory(AVAudioSessionCategoryAmbient);
    if (m_eResignBehavior == ResignDoNothing) return;
    for (CDLongAudioSource* pChannel : m_pChannels) {
        // Only StopAndRestart records which channels were playing. ResignStop just stops them.
        if (m_eResignBehavior == ResignStopAndRestart) pChannel->setSystemPaused(pChannel->isPlaying());
        pChannel->stop();
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!m_bResigned) return;
    m_bResigned = false;
    // Reapplies the category, undoing Ambient, and recomputes whether music may play. Under mode 2
    // this depends on other audio playing right now.
    setMode(m_nMode);
    if (m_eResignBehavior != ResignStopAndRestart || !m_bWillPlayBackgroundMusic) return;
    for (CDLongAudioSource* pChannel : m_pChannels) {
        if (!pChannel->systemPaused()) continue;
        // Only channels recorded as playing at resign are resumed, and their flags are cleared.
        pChannel->resume();
        pChannel->setSystemPaused(false);
    }
}

// Stops only channel 0.
void CDAudioManager::applicationWillTerminate(e2d::CCObject*) { stopBackgroundMusic(); }

}  // namespace EngineAudio
