// SimpleAudioEngine: the one audio facade of the game. Resolves engine file names to
// full paths, clamps volumes to [0, 1] and forwards to the platform side.
#pragma once

#include <cstdint>

#include "audio/CDConfig.h"
#include "base/CCTypeInfo.h"

namespace EngineAudio {

class SimpleAudioEngine : public e2d::TypeInfo {
public:
    // The facade, created on first call and kept for the life of the process.
    static SimpleAudioEngine* sharedEngine();
    // Ends the audio stack below the facade (tests); the next call builds it again.
    static void end();
    // Whether an audio call has built the stack yet (nothing to pause before that).
    static bool isStarted();

    unsigned int getClassTypeInfo() override;

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    // bReleaseData is ignored.
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    // >= 1 (or NaN) gives 1, below 0 gives 0.
    void setBackgroundMusicVolume(float fVolume);
    float getEffectsVolume();
    void setEffectsVolume(float fVolume);

    // A sound id: the playing source, CD_RESULT_MUTED or CD_RESULT_NO_SOURCE.
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false);
    void stopEffect(unsigned int nSoundId);
    void pauseEffect(unsigned int nSoundId);
    void resumeEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);

private:
    SimpleAudioEngine() = default;
};

}  // namespace EngineAudio
