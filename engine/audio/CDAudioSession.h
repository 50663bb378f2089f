// CDAudioSession: the host's stand-in for the phone's audio session. Categories and
// activation succeed (tests can make activations fail), other audio and the route
// are settings, and interruptions are simulated by tests through the delegate.
#pragma once

#include <string>

namespace EngineAudio {

extern const char* const AVAudioSessionCategoryAmbient;
extern const char* const AVAudioSessionCategorySoloAmbient;
extern const char* const AVAudioSessionCategoryPlayback;
extern const char* const AVAudioSessionCategoryPlayAndRecord;

class CDAudioSessionDelegate {
public:
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;

protected:
    ~CDAudioSessionDelegate() = default;
};

class CDAudioSession {
public:
    static CDAudioSession* sharedSession();
    // Back to the state at start (tests).
    static void reset();

    void setDelegate(CDAudioSessionDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CDAudioSessionDelegate* delegate() const { return m_pDelegate; }
    bool setCategory(const char* pszCategory);
    const std::string& category() const { return m_strCategory; }
    // False while failing activations remain (tests), else stores the value.
    bool setActive(bool bActive);
    bool active() const { return m_bActive; }
    bool isOtherAudioPlaying() const { return m_bOtherAudioPlaying; }
    const std::string& routeName() const { return m_strRouteName; }

    // ----- driven by tests and the host -----
    void setOtherAudioPlaying(bool bPlaying) { m_bOtherAudioPlaying = bPlaying; }
    void setRouteName(const char* pszRoute) { m_strRouteName = pszRoute != nullptr ? pszRoute : ""; }
    void failNextActivations(int nCount) { m_nFailingActivations = nCount; }
    int activationAttempts() const { return m_nActivationAttempts; }
    void simulateInterruptionBegin();
    void simulateInterruptionEnd();

private:
    CDAudioSession();

    CDAudioSessionDelegate* m_pDelegate;
    std::string m_strCategory;
    std::string m_strRouteName;
    bool m_bActive;
    bool m_bOtherAudioPlaying;
    int m_nFailingActivations;
    int m_nActivationAttempts;
};

}  // namespace EngineAudio
