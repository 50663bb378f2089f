// CDSimpleAudioEngine: the platform side of the audio facade. Maps music operations
// onto the audio manager's music channel and effects onto the buffer manager and the
// sound-effect engine; every effect plays in source group 0.
#pragma once

#include <cstdint>

#include "audio/CDConfig.h"

namespace EngineAudio {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class CDSimpleAudioEngine : public CDAudioInterruptProtocol {
public:
    // The one instance; the first call creates the whole audio stack.
    static CDSimpleAudioEngine* sharedEngine();
    static bool hasSharedEngine();
    // Ends the audio manager and releases the instance (tests, shutdown).
    static void end();

    void preloadBackgroundMusic(const char* pszPath);
    void playBackgroundMusic(const char* pszPath) { playBackgroundMusic(pszPath, true); }
    void playBackgroundMusic(const char* pszPath, bool bLoop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();
    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float fVolume);
    float effectsVolume();
    void setEffectsVolume(float fVolume);

    // A sound id: a source name, CD_RESULT_MUTED or CD_RESULT_NO_SOURCE.
    uint32_t playEffect(const char* pszPath, bool bLoop) { return playEffect(pszPath, bLoop, 1.0f, 0.0f, 1.0f); }
    uint32_t playEffect(const char* pszPath, bool bLoop, float fPitch, float fPan, float fGain);
    void stopEffect(uint32_t nSoundId);
    void pauseEffect(uint32_t nSoundId);
    void resumeEffect(uint32_t nSoundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const char* pszPath);
    void unloadEffect(const char* pszPath);
    // An autoreleased source kept by the caller, or null.
    CDSoundSource* soundSourceForFile(const char* pszPath);

    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;

    CDAudioManager* audioManager() { return m_pManager; }
    CDSoundEngine* soundEngine() { return m_pSoundEngine; }
    CDBufferManager* bufferManager() { return m_pBufferManager; }

private:
    CDSimpleAudioEngine();
    ~CDSimpleAudioEngine() override;

    bool m_bMute;
    bool m_bEnabled;
    CDAudioManager* m_pManager;
    CDSoundEngine* m_pSoundEngine;
    CDBufferManager* m_pBufferManager;
};

}  // namespace EngineAudio
