// The platform side of the audio facade.
#include "audio/CDSimpleAudioEngine.h"

#include <mutex>

#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"

namespace EngineAudio {

namespace {

// Guards creation, lookup and deletion of the shared pointer below.
std::mutex s_oSharedEngineLock;
CDSimpleAudioEngine* s_pSharedEngine = nullptr;

}  // namespace

// Created lazily under the lock, so concurrent first calls build only one engine. The constructor
// runs while the lock is held and itself obtains the shared audio manager.
CDSimpleAudioEngine* CDSimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> oLock(s_oSharedEngineLock);
    if (s_pSharedEngine == nullptr) s_pSharedEngine = new CDSimpleAudioEngine();
    return s_pSharedEngine;
}

bool CDSimpleAudioEngine::hasSharedEngine() {
    std::lock_guard<std::mutex> oLock(s_oSharedEngineLock);
    return s_pSharedEngine != nullptr;
}

// Deleting null is harmless, so calling end twice or before any sharedEngine call does nothing.
void CDSimpleAudioEngine::end() {
    std::lock_guard<std::mutex> oLock(s_oSharedEngineLock);
    delete s_pSharedEngine;
    s_pSharedEngine = nullptr;
}

CDSimpleAudioEngine::CDSimpleAudioEngine()
    : m_bMute(false), m_bEnabled(true), m_pManager(CDAudioManager::sharedManager()) {
    // The sound engine belongs to the audio manager; only the buffer manager is created and
    // deleted here.
    m_pSoundEngine = m_pManager->soundEngine();
    m_pBufferManager = new CDBufferManager(m_pSoundEngine);
}

CDSimpleAudioEngine::~CDSimpleAudioEngine() {
    // The buffer manager is deleted before CDAudioManager::end is called.
    m_pManager = nullptr;
    delete m_pBufferManager;
    CDAudioManager::end();
}

// ===== music =====

void CDSimpleAudioEngine::preloadBackgroundMusic(const char* pszPath) { m_pManager->preloadBackgroundMusic(pszPath); }
void CDSimpleAudioEngine::playBackgroundMusic(const char* pszPath, bool bLoop) {
    m_pManager->playBackgroundMusic(pszPath, bLoop);
}
void CDSimpleAudioEngine::stopBackgroundMusic() { m_pManager->stopBackgroundMusic(); }
void CDSimpleAudioEngine::pauseBackgroundMusic() { m_pManager->pauseBackgroundMusic(); }
void CDSimpleAudioEngine::resumeBackgroundMusic() { m_pManager->resumeBackgroundMusic(); }
void CDSimpleAudioEngine::rewindBackgroundMusic() { m_pManager->rewindBackgroundMusic(); }
bool CDSimpleAudioEngine::isBackgroundMusicPlaying() { return m_pManager->isBackgroundMusicPlaying(); }
bool CDSimpleAudioEngine::willPlayBackgroundMusic() { return m_pManager->willPlayBackgroundMusic(); }
// Music volume lives on the manager's background-music channel, while effects volume is the sound
// engine's master gain; the two settings are independent.
float CDSimpleAudioEngine::backgroundMusicVolume() { return m_pManager->backgroundMusic()->volume(); }
void CDSimpleAudioEngine::setBackgroundMusicVolume(float fVolume) { m_pManager->backgroundMusic()->setVolume(fVolume); }
float CDSimpleAudioEngine::effectsVolume() { return m_pSoundEngine->masterGain(); }
void CDSimpleAudioEngine::setEffectsVolume(float fVolume) { m_pSoundEngine->setMasterGain(fVolume); }

// ===== effects =====

uint32_t CDSimpleAudioEngine::playEffect(const char* pszPath, bool bLoop, float fPitch, float fPan, float fGain) {
    // Loads the file on first use. A file that cannot be loaded yields CD_RESULT_MUTED, not
    // CD_RESULT_NO_SOURCE.
    const int nBuffer = m_pBufferManager->bufferForFile(pszPath, true);
    if (nBuffer == CD_NO_BUFFER) return CD_RESULT_MUTED;
    // Group 0 is the only group the engine defines at start-up, and it holds every source created.
    return m_pSoundEngine->playSound(nBuffer, 0, fPitch, fPan, fGain, bLoop);
}

void CDSimpleAudioEngine::stopEffect(uint32_t nSoundId) { m_pSoundEngine->stopSound(nSoundId); }
void CDSimpleAudioEngine::pauseEffect(uint32_t nSoundId) { m_pSoundEngine->pauseSound(nSoundId); }
void CDSimpleAudioEngine::resumeEffect(uint32_t nSoundId) { m_pSoundEngine->resumeSound(nSoundId); }
void CDSimpleAudioEngine::pauseAllEffects() { m_pSoundEngine->pauseAllSounds(); }
void CDSimpleAudioEngine::resumeAllEffects() { m_pSoundEngine->resumeAllSounds(); }
void CDSimpleAudioEngine::stopAllEffects() { m_pSoundEngine->stopAllSounds(); }
// The returned id is dropped, so a file that fails to load is not reported here; playEffect will
// try to load it again.
void CDSimpleAudioEngine::preloadEffect(const char* pszPath) { m_pBufferManager->bufferForFile(pszPath, true); }
// A path that was never loaded is a no-op.
void CDSimpleAudioEngine::unloadEffect(const char* pszPath) { m_pBufferManager->releaseBufferForFile(pszPath); }

// Also loads the file on demand; returns null only when no buffer could be loaded, otherwise
// whatever the engine returns for group 0.
CDSoundSource* CDSimpleAudioEngine::soundSourceForFile(const char* pszPath) {
    const int nBuffer = m_pBufferManager->bufferForFile(pszPath, true);
    if (nBuffer == CD_NO_BUFFER) return nullptr;
    return m_pSoundEngine->soundSourceForSound(nBuffer, 0);
}

// ===== switches =====

void CDSimpleAudioEngine::setMute(bool bMute) {
    // Repeating the current value returns early, so the manager sees only real changes.
    if (bMute == m_bMute) return;
    m_bMute = bMute;
    m_pManager->setMute(bMute);
}

void CDSimpleAudioEngine::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    // The flag is stored before the manager is told, so it already reads the new value during that
    // call.
    m_bEnabled = bEnabled;
    m_pManager->setEnabled(bEnabled);
}

}  // namespace EngineAudio
