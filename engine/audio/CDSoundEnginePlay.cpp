// The sound-effect engine's playing side: effects on group sources, the caller-kept
// sound sources, stop/pause/resume, master gain, mute and enable.
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "support/CCNotificationCenter.h"

namespace EngineAudio {

void CDSoundEngine::postBadContextIfNone() {
    if (alcGetCurrentContext() == nullptr)
        e2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_BadAlContext);
}

ALuint CDSoundEngine::playSound(int nSoundId, int nGroup, float fPitch, float fPan, float fGain, bool bLoop) {
    if (!m_bEnabled || !m_bFunctioning || !validateBufferId(nSoundId)) return CD_RESULT_MUTED;
    if (validGroup(nGroup) && m_sourceGroups[static_cast<size_t>(nGroup)].silenced) return CD_RESULT_MUTED;
    const int nIndex = _getSourceIndexForSourceGroup(nGroup);
    if (nIndex == static_cast<int>(CD_RESULT_NO_SOURCE)) return CD_RESULT_NO_SOURCE;
    _sourceInfo& s = m_sources[nIndex];
    const ALuint nBuffer = m_buffers[static_cast<size_t>(nSoundId)].alBuffer;
    alGetError();
    if (cdSourceState(s.alSource) == AL_PLAYING) alSourceStop(s.alSource);
    alSourcei(s.alSource, AL_BUFFER, static_cast<ALint>(nBuffer));
    alSourcef(s.alSource, AL_PITCH, fPitch);
    alSourcei(s.alSource, AL_LOOPING, bLoop ? AL_TRUE : AL_FALSE);
    alSourcef(s.alSource, AL_GAIN, fGain);
    alSource3f(s.alSource, AL_POSITION, fPan, 0.0f, 0.0f);
    alGetError();
    alSourcePlay(s.alSource);
    m_nLastErrorCode = alGetError();
    if (m_nLastErrorCode != AL_NO_ERROR) {
        postBadContextIfNone();
        return CD_RESULT_NO_SOURCE;
    }
    s.boundBuffer = nBuffer;
    return s.alSource;
}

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
    if (cdSourceState(s.alSource) == AL_PLAYING) alSourceStop(s.alSource);
    alGetError();
    alSourcei(s.alSource, AL_BUFFER, static_cast<ALint>(nBuffer));
    if (alGetError() != AL_NO_ERROR) return false;
    s.boundBuffer = nBuffer;
    pSource->m_nSoundId = nSoundId;
    return true;
}

void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* pSource) { _lockSource(pSource->m_nSourceIndex, false); }

// ===== stop, pause, resume =====

void CDSoundEngine::stopSound(ALuint nSource) {
    if (m_bFunctioning) alSourceStop(nSource);
    alGetError();
}

void CDSoundEngine::pauseSound(ALuint nSource) {
    if (m_bFunctioning) alSourcePause(nSource);
    alGetError();
}

void CDSoundEngine::resumeSound(ALuint nSource) {
    if (m_bFunctioning && cdSourceState(nSource) == AL_PAUSED) alSourcePlay(nSource);
    alGetError();
}

void CDSoundEngine::stopAllSounds() {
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

float CDSoundEngine::masterGain() {
    if (m_bMute) return m_fPreMuteGain;
    ALfloat fGain = 0.0f;
    alGetListenerf(AL_GAIN, &fGain);
    return fGain;
}

void CDSoundEngine::setMasterGain(float fGain) {
    if (m_bMute) m_fPreMuteGain = fGain;
    else alListenerf(AL_GAIN, fGain);
}

void CDSoundEngine::setMute(bool bMute) {
    if (bMute == m_bMute) return;
    if (bMute) {
        m_fPreMuteGain = masterGain();
        m_bMute = true;
        alListenerf(AL_GAIN, 0.0f);
    } else {
        m_bMute = false;
        setMasterGain(m_fPreMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool bEnabled) {
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    if (!bEnabled) stopAllSounds();
}

}  // namespace EngineAudio
