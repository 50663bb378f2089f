// The audio-session stand-in.
#include "audio/CDAudioSession.h"

namespace EngineAudio {

// The category names setCategory can be given; setCategory stores any non-null string and does not
// check it against these.
const char* const AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

CDAudioSession::CDAudioSession()
    : m_pDelegate(nullptr),
      m_strRouteName("Speaker"),
      m_bActive(false),
      m_bOtherAudioPlaying(false),
      m_nFailingActivations(0),
      m_nActivationAttempts(0) {}

// A function-local static, so the session is built on the first call and every caller gets the
// same address.
CDAudioSession* CDAudioSession::sharedSession() {
    static CDAudioSession s_oSession;
    return &s_oSession;
}

// Assigns a freshly built session over the shared object, which clears the delegate, category,
// route and counters but keeps the address from sharedSession valid.
void CDAudioSession::reset() { *sharedSession() = CDAudioSession(); }

bool CDAudioSession::setCategory(const char* pszCategory) {
    if (pszCategory == nullptr) return false;
    m_strCategory = pszCategory;
    return true;
}

// Only activation can fail or is counted. For example, after failNextActivations(2), two
// setActive(true) calls return false and leave m_bActive as it was; the third succeeds, and
// activationAttempts is 3.
bool CDAudioSession::setActive(bool bActive) {
    if (bActive) {
        ++m_nActivationAttempts;
        if (m_nFailingActivations > 0) {
            --m_nFailingActivations;
            return false;
        }
    }
    m_bActive = bActive;
    return true;
}

// The session is marked inactive before the delegate hears of it; ending the interruption does not
// reactivate it, so the delegate has to call setActive(true) itself.
void CDAudioSession::simulateInterruptionBegin() {
    m_bActive = false;
    if (m_pDelegate != nullptr) m_pDelegate->beginInterruption();
}

void CDAudioSession::simulateInterruptionEnd() {
    if (m_pDelegate != nullptr) m_pDelegate->endInterruption();
}

}  // namespace EngineAudio
