// A caller-kept source: properties as single OpenAL calls, each keeping its error.
#include "audio/CDSoundSource.h"

#include "audio/CDSoundEngine.h"
#include "support/CCNotificationCenter.h"

namespace EngineAudio {

CDSoundSource::CDSoundSource(ALuint nSourceId, int nSourceIndex, CDSoundEngine* pEngine)
    : m_nLastError(AL_NO_ERROR),
      m_nSourceId(nSourceId),
      m_nSourceIndex(nSourceIndex),
      m_pEngine(pEngine),
      m_nSoundId(CD_NO_BUFFER),
      m_fPreMuteGain(1.0f),
      m_bEnabled(true),
      m_bMute(false) {
    // Kept alive while we are: a source released after the engine would unlock a freed pool.
    m_pEngine->retain();
    // Starts from the engine's record, so muting and unmuting without a setGain call restores the
    // current gain.
    m_fPreMuteGain = m_pEngine->sourceInfo(m_nSourceIndex).gain;
}

CDSoundSource::~CDSoundSource() {
    // Unlocks before releasing, because release may free the engine whose pool is being unlocked.
    m_pEngine->_soundSourcePreRelease(this);
    m_pEngine->release();
}

// ===== transport =====

bool CDSoundSource::play() {
    // Only play checks the enabled flag; pause, stop and rewind act even while disabled.
    if (!m_bEnabled) return false;
    alGetError();
    alSourcePlay(m_nSourceId);
    keepError();
    if (m_nLastError != AL_NO_ERROR && alcGetCurrentContext() == nullptr)
        e2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_BadAlContext);
    return m_nLastError == AL_NO_ERROR;
}

bool CDSoundSource::pause() {
    alGetError();
    alSourcePause(m_nSourceId);
    keepError();
    return m_nLastError == AL_NO_ERROR;
}

bool CDSoundSource::stop() {
    alGetError();
    alSourceStop(m_nSourceId);
    keepError();
    return m_nLastError == AL_NO_ERROR;
}

bool CDSoundSource::rewind() {
    alGetError();
    alSourceRewind(m_nSourceId);
    keepError();
    return m_nLastError == AL_NO_ERROR;
}

// ===== properties =====

float CDSoundSource::pitch() {
    ALfloat f = 0.0f;
    alGetSourcef(m_nSourceId, AL_PITCH, &f);
    keepError();
    return f;
}

void CDSoundSource::setPitch(float fPitch) {
    alSourcef(m_nSourceId, AL_PITCH, fPitch);
    keepError();
}

float CDSoundSource::gain() {
    // While muted, the engine's record holds 0, so the gain remembered at mute time is reported
    // instead.
    return m_bMute ? m_fPreMuteGain : m_pEngine->sourceInfo(m_nSourceIndex).gain;
}

void CDSoundSource::setGain(float fGain) {
    if (m_bMute) {
        m_fPreMuteGain = fGain;
        return;
    }
    // Clears older errors so that keepError reads only what _setSourceGain left, including the
    // error from a refused negative gain.
    alGetError();
    m_pEngine->_setSourceGain(m_nSourceIndex, fGain);
    keepError();
}

float CDSoundSource::pan() {
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(m_nSourceId, AL_POSITION, &x, &y, &z);
    keepError();
    // Only x is returned, since setPan writes the pan there with y and z at 0.
    return x;
}

void CDSoundSource::setPan(float fPan) {
    alSource3f(m_nSourceId, AL_POSITION, fPan, 0.0f, 0.0f);
    keepError();
}

bool CDSoundSource::looping() {
    ALint n = 0;
    alGetSourcei(m_nSourceId, AL_LOOPING, &n);
    keepError();
    return n == AL_TRUE;
}

void CDSoundSource::setLooping(bool bLooping) {
    alSourcei(m_nSourceId, AL_LOOPING, bLooping ? AL_TRUE : AL_FALSE);
    keepError();
}

bool CDSoundSource::isPlaying() {
    const ALint nState = cdSourceState(m_nSourceId);
    keepError();
    return nState == AL_PLAYING;
}

// The result is dropped; m_nSoundId changes only when the attach succeeds.
void CDSoundSource::setSoundId(int nSoundId) { m_pEngine->_soundSourceAttachToBuffer(this, nSoundId); }

// Returns -1 when m_nSoundId is not a loaded buffer.
float CDSoundSource::durationInSeconds() { return m_pEngine->bufferDurationInSeconds(m_nSoundId); }

// ===== switches =====

void CDSoundSource::setMute(bool bMute) {
    if (bMute == m_bMute) return;
    // Order matters here. The gain is read and set to 0 while m_bMute is still false, so setGain
    // reaches the engine. Setting the flag first would only store 0 as the pre-mute gain.
    if (bMute) {
        m_fPreMuteGain = gain();
        setGain(0.0f);
        m_bMute = true;
    } else {
        // Cleared first so that setGain applies the remembered gain instead of just storing it.
        m_bMute = false;
        setGain(m_fPreMuteGain);
    }
}

void CDSoundSource::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    // Enabling again does not restart playback.
    if (!bEnabled) stop();
}

}  // namespace EngineAudio
