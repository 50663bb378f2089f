// The sound-effect engine's playing side: effects on group sources, the caller-kept
// sound sources, stop/pause/resume, master gain, mute and enable.
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "support/CCNotificationCenter.h"

namespace EngineAudio {

// Posts only when no context is current, so a failed play with a valid context posts nothing.
void CDSoundEngine::postBadContextIfNone() {
    if (alcGetCurrentContext() == nullptr)
        e2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_BadAlContext);
}

ALuint CDSoundEngine::playSound(int nSoundId, int nGroup, float fPitch, float fPan, float fGain, bool bLoop) {
    if (!m_bEnabled || !m_bFunctioning || !validateBufferId(nSoundId)) return CD_RESULT_MUTED;
    // An out-of-range group is not refused here; it goes on to _getSourceIndexForSourceGroup.
    if (validGroup(nGroup) && m_sourceGroups[static_cast<size_t>(nGroup)].silenced) return CD_RESULT_MUTED;
    const int nIndex = _getSourceIndexForSourceGroup(nGroup);
    if (nIndex == static_cast<int>(CD_RESULT_NO_SOURCE)) return CD_RESULT_NO_SOURCE;
    _sourceInfo& s = m_sources[nIndex];
    const ALuint nBuffer = m_buffers[static_cast<size_t>(nSoundId)].alBuffer;
    alGetError();
    // OpenAL rejects a change of AL_BUFFER on a playing source, so the source is stopped first.
    if (cdSourceState(s.alSource) == AL_PLAYING) alSourceStop(s.alSource);
    alSourcei(s.alSource, AL_BUFFER, static_cast<ALint>(nBuffer));
    alSourcef(s.alSource, AL_PITCH, fPitch);
    alSourcei(s.alSource, AL_LOOPING, bLoop ? AL_TRUE : AL_FALSE);
    s.gain = fGain;
    // Goes through _applySourceGain so master gain and mute take effect. For example, fGain 0.5
    // with master gain 0.8 plays at 0.4.
    _applySourceGain(nIndex);
    // Pan is the x coordinate of the source's position.
    alSource3f(s.alSource, AL_POSITION, fPan, 0.0f, 0.0f);
    // Clears errors left by the setup calls, so only alSourcePlay decides the result.
    alGetError();
    alSourcePlay(s.alSource);
    m_nLastErrorCode = alGetError();
    if (m_nLastErrorCode != AL_NO_ERROR) {
        postBadContextIfNone();
        return CD_RESULT_NO_SOURCE;
    }
    // Recorded only after a successful play. unloadBuffer uses this value to find the sources it
    // must detach.
    s.boundBuffer = nBuffer;
    return s.alSource;
}

// Unlike playSound, this does not check m_bEnabled. The source is locked before attaching so its
// group cannot hand it out again. On a failed attach, release runs the destructor, which unlocks
// it.
CDSoundSource* CDSoundEngine::soundSourceForSound(int nSoundId, int nGroup) {
    if (!m_bFunctioning) return nullptr;
    const int nIndex = _getSourceIndexForSourceGroup(nGroup);
    if (nIndex == static_cast<int>(CD_RESULT_NO_SOURCE)) return nullptr;
    CDSoundSource* pSource = new CDSoundSource(m_sources[nIndex].alSource, nIndex, this);
    _lockSource(nIndex, true);
    if (!_soundSourceAttachToBuffer(pSource, nSoundId)) {
        pSource->release();
        return nullptr;
    }
    // setGain goes through _setSourceGain, so the default gain of 1 still plays at the master
    // gain.
    pSource->setPitch(1.0f);
    pSource->setPan(0.0f);
    pSource->setGain(1.0f);
    pSource->setLooping(false);
    pSource->autorelease();
    return pSource;
}

bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* pSource, int nSoundId) {
    // Only a loaded buffer may be attached.
    if (!validateBufferId(nSoundId)) return false;
    _sourceInfo& s = m_sources[pSource->m_nSourceIndex];
    const ALuint nBuffer = m_buffers[static_cast<size_t>(nSoundId)].alBuffer;
    // Stopped first for the same reason as in playSound, because AL_BUFFER cannot change while the
    // source plays.
    if (cdSourceState(s.alSource) == AL_PLAYING) alSourceStop(s.alSource);
    alGetError();
    alSourcei(s.alSource, AL_BUFFER, static_cast<ALint>(nBuffer));
    if (alGetError() != AL_NO_ERROR) return false;
    s.boundBuffer = nBuffer;
    pSource->m_nSoundId = nSoundId;
    return true;
}

// Called from the CDSoundSource destructor, which returns the source to its group.
void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* pSource) { _lockSource(pSource->m_nSourceIndex, false); }

// ===== stop, pause, resume =====

void CDSoundEngine::stopSound(ALuint nSource) {
    if (m_bFunctioning) alSourceStop(nSource);
    // Clears any error from an invalid source name, even when the engine is not functioning.
    alGetError();
}

void CDSoundEngine::pauseSound(ALuint nSource) {
    if (m_bFunctioning) alSourcePause(nSource);
    alGetError();
}

void CDSoundEngine::resumeSound(ALuint nSource) {
    // Only paused sources restart, so stopped or never-played sources stay silent.
    if (m_bFunctioning && cdSourceState(nSource) == AL_PAUSED) alSourcePlay(nSource);
    alGetError();
}

void CDSoundEngine::stopAllSounds() {
    // Unlike stopSound, this is not gated on m_bFunctioning.
    for (int i = 0; i < m_nSourceTotal; ++i) alSourceStop(m_sources[i].alSource);
    alGetError();
}

void CDSoundEngine::pauseAllSounds() {
    for (int i = 0; i < m_nSourceTotal; ++i) pauseSound(m_sources[i].alSource);
    alGetError();
}

void CDSoundEngine::resumeAllSounds() {
    for (int i = 0; i < m_nSourceTotal; ++i) resumeSound(m_sources[i].alSource);
    alGetError();
}

// ===== gain and switches =====

// The master gain is applied per source, not to the listener: the listener's gain
// would also silence the music, which plays through the same context.
void CDSoundEngine::_applySourceGain(int nIndex) {
    const _sourceInfo& s = m_sources[nIndex];
    alSourcef(s.alSource, AL_GAIN, m_bMute ? 0.0f : s.gain * m_fMasterGain);
}

void CDSoundEngine::_setSourceGain(int nIndex, float fGain) {
    // Written as a negated comparison so NaN is refused as well, since every comparison with NaN
    // is false.
    if (!(fGain >= 0.0f)) {
        alSourcef(m_sources[nIndex].alSource, AL_GAIN, fGain);  // refused: the error is the caller's to read
        return;
    }
    m_sources[nIndex].gain = fGain;
    _applySourceGain(nIndex);
}

float CDSoundEngine::masterGain() { return m_fMasterGain; }

void CDSoundEngine::setMasterGain(float fGain) {
    // Stored even while muted. The sources stay at 0 then, and the next unmute applies the new
    // value.
    m_fMasterGain = fGain;
    for (int i = 0; i < m_nSourceTotal; ++i) _applySourceGain(i);
    alGetError();
}

void CDSoundEngine::setMute(bool bMute) {
    if (bMute == m_bMute) return;
    m_bMute = bMute;
    for (int i = 0; i < m_nSourceTotal; ++i) _applySourceGain(i);
    alGetError();
}

void CDSoundEngine::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    // Enabling again does not resume what was stopped; playSound simply starts accepting sounds
    // again.
    if (!bEnabled) stopAllSounds();
}

}  // namespace EngineAudio
