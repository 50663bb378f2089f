// A long-audio channel over the music player.
#include "audio/CDLongAudioSource.h"

#include "audio/CDAudioDecoder.h"
#include "audio/CDAudioManager.h"

namespace EngineAudio {

CDLongAudioSource::CDLongAudioSource()
    : m_nNumberOfLoops(0),
      m_fVolume(1.0f),
      m_pDelegate(nullptr),
      m_bMute(false),
      m_bEnabled(true),
      m_bBackgroundMusic(false),
      m_bPaused(false),
      m_bSystemPaused(false),
      m_nState(LongAudioInit) {}

CDLongAudioSource::~CDLongAudioSource() { m_pPlayer.reset(); }

// A null path is treated as the empty path.
void CDLongAudioSource::load(const char* pszPath) {
    const std::string strPath = pszPath != nullptr ? pszPath : "";
    // Reloading the loaded path keeps the current player and does not notify the delegate.
    if (m_nState == LongAudioLoaded && strPath == m_strFilePath) {
        pause();
        rewind();
    } else {
        // The old player is destroyed before the new one is created. If creation fails, the path
        // is still stored and the state still becomes loaded, with no player.
        m_pPlayer.reset();
        m_strFilePath = strPath;
        const std::string strFull = CDUtilities::fullPathFromRelativePath(strPath.c_str());
        m_pPlayer = CDStreamPlayer::createWithFile(strFull.c_str());
        if (m_pPlayer) {
            m_pPlayer->prepareToPlay();
            m_pPlayer->setDelegate(this);
            if (m_pDelegate != nullptr) m_pDelegate->cdAudioSourceFileDidChange(this);
        }
    }
    // Volume and loop count are stored on the source, so they carry over to whichever player is
    // now held.
    if (m_pPlayer) {
        m_pPlayer->setVolume(m_fVolume);
        m_pPlayer->setNumberOfLoops(m_nNumberOfLoops);
    }
    m_nState = LongAudioLoaded;
}

// ===== transport =====

void CDLongAudioSource::play() {
    // A disabled channel ignores play. An allowed play clears both the caller's pause and the
    // system pause.
    if (!m_bEnabled) return;
    m_bSystemPaused = false;
    m_bPaused = false;
    if (m_pPlayer) m_pPlayer->play();
}

void CDLongAudioSource::stop() {
    m_bPaused = false;
    if (m_pPlayer) m_pPlayer->stop();
}

void CDLongAudioSource::pause() {
    m_bPaused = true;
    if (m_pPlayer) m_pPlayer->pause();
}

void CDLongAudioSource::rewind() {
    m_bPaused = false;
    if (m_pPlayer) m_pPlayer->setCurrentTime(0.0);
}

void CDLongAudioSource::resume() {
    m_bPaused = false;
    if (m_pPlayer) m_pPlayer->play();
}

// False before the first load, or while no player could be created.
bool CDLongAudioSource::isPlaying() { return m_nState != LongAudioInit && m_pPlayer && m_pPlayer->isPlaying(); }

void CDLongAudioSource::setVolume(float fVolume) {
    m_fVolume = fVolume;
    // The volume is always stored but reaches the player only when loaded and unmuted, so
    // setMute(false) later restores it.
    if (m_pPlayer && m_nState == LongAudioLoaded && !m_bMute) m_pPlayer->setVolume(fVolume);
}

void CDLongAudioSource::setNumberOfLoops(int nLoops) {
    if (m_pPlayer) m_pPlayer->setNumberOfLoops(nLoops);
    // Stored as well, so the next load applies it to a new player.
    m_nNumberOfLoops = nLoops;
}

// ===== switches =====

void CDLongAudioSource::setMute(bool bMute) {
    // Repeating the current value returns early, so no player call is made.
    if (bMute == m_bMute) return;
    if (m_pPlayer) m_pPlayer->setVolume(bMute ? 0.0f : m_fVolume);
    m_bMute = bMute;
}

void CDLongAudioSource::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    // Disabling pauses and then rewinds; because rewind clears m_bPaused, paused() reads false
    // afterwards. Re-enabling does not restart playback.
    if (!bEnabled) {
        pause();
        rewind();
    }
}

// ===== player callbacks =====

void CDLongAudioSource::audioPlayerDidFinishPlaying(CDStreamPlayer*, bool) {
    if (m_pDelegate != nullptr) m_pDelegate->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerEndInterruption() {
    // The background-music channel stays silent after an interruption when an audio manager exists
    // and says it will not play background music. hasSharedManager is checked first so that this
    // callback never creates a manager. Other channels always resume.
    if (m_bBackgroundMusic && CDAudioManager::hasSharedManager() &&
        !CDAudioManager::sharedManager()->willPlayBackgroundMusic())
        return;
    if (m_pPlayer) m_pPlayer->play();
}

}  // namespace EngineAudio
