// CDAudioManager: the process-wide owner of the audio stack. Chooses the session
// category from its mode, owns the sound-effect engine and the two long-audio
// channels (channel 0 plays the background music), and handles interruptions, a lost
// OpenAL context and, when asked, the application resigning and becoming active.
#pragma once

#include <chrono>

#include "audio/CDAudioSession.h"
#include "audio/CDConfig.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "base/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace EngineAudio {

enum AudioManagerMode {
    AudioModeEffectsOnly = 0,
    AudioModeEffectsAndMusic = 1,
    AudioModeEffectsAndMusicIfNoOtherAudio = 2,
    AudioModeMediaPlayback = 3,
    AudioModePlayAndRecord = 4,
};

enum AudioManagerState { AudioManagerUninitialised = 0, AudioManagerInitialising = 1, AudioManagerInitialised = 2 };

enum AudioResignBehavior { ResignDoNothing = 0, ResignStopAndRestart = 1, ResignStop = 2 };

// Application notifications the manager observes once resign handling is on.
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillTerminateNotification;

class CDAudioManager : public e2d::CCObject,
                       public CDAudioInterruptProtocol,
                       public CDLongAudioSourceDelegate,
                       public CDAudioSessionDelegate {
public:
    // The instance, created (in the configured mode, else mode 2) on first call.
    static CDAudioManager* sharedManager();
    static bool hasSharedManager();
    static AudioManagerState sharedManagerState();
    // Effective only before the instance exists.
    static void configure(int nMode);
    // Creates the instance on a thread of its own.
    static void initAsynchronously(int nMode);
    // Releases the instance; the state is kept.
    static void end();
    // Time between re-activation attempts after an interruption (0.5 s; tests shorten it).
    static void setResumeRetryInterval(std::chrono::milliseconds oInterval);

    void setMode(int nMode);
    bool audioSessionSetActive(bool bActive);
    bool audioSessionSetCategory(const char* pszCategory);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();
    // Channel 0 or 1; null for any other index.
    CDLongAudioSource* audioSourceForChannel(int nChannel);
    CDLongAudioSource* audioSourceLoad(const char* pszPath, int nChannel);

    // ----- background music, channel 0 -----
    void preloadBackgroundMusic(const char* pszPath);
    void playBackgroundMusic(const char* pszPath, bool bLoop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic() const { return m_bWillPlayBackgroundMusic; }
    void setBackgroundMusicCompletionListener(e2d::CCObject* pListener, e2d::SEL_CallFuncO pSelector);

    // ----- application state -----
    void setResignBehavior(AudioResignBehavior eBehavior, bool bAutoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate(e2d::CCObject* pSender);

    // ----- interruptions -----
    void beginInterruption() override { audioSessionInterrupted(); }
    void endInterruption() override { audioSessionResumed(); }
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler(e2d::CCObject* pSender);

    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* pSource) override;

    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;

    CDSoundEngine* soundEngine() { return m_pSoundEngine; }
    CDLongAudioSource* backgroundMusic() { return m_pChannels[0]; }
    const std::string& audioSessionCategory() const { return m_strAudioSessionCategory; }
    int mode() const { return m_nMode; }
    bool interrupted() const { return m_bInterrupted; }

private:
    explicit CDAudioManager(int nMode);
    ~CDAudioManager() override;
    void onWillResignActive(e2d::CCObject*) { applicationWillResignActive(); }
    void onDidBecomeActive(e2d::CCObject*) { applicationDidBecomeActive(); }

    CDSoundEngine* m_pSoundEngine;
    CDLongAudioSource* m_pChannels[2];
    std::string m_strAudioSessionCategory;
    int m_nMode;
    e2d::SEL_CallFuncO m_pCompletionSelector;
    e2d::CCObject* m_pCompletionListener;  // not retained
    bool m_bWillPlayBackgroundMusic;
    bool m_bMute;
    bool m_bResigned;
    bool m_bInterrupted;
    bool m_bAudioSessionActive;
    bool m_bEnabled;
    bool m_bIsObservingAppEvents;
    AudioResignBehavior m_eResignBehavior;
};

}  // namespace EngineAudio
