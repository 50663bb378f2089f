// Interpolation, the property modifiers and the interrupt-target group.
#include "audio/CDAudioFaders.h"

#include <algorithm>
#include <cmath>

#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"

namespace EngineAudio {

// Returns the end value when t is at least 1 or NaN, because the negated comparison is true for
// both. Below that, s + (e - s) times a shaped fraction of t. A type outside the three gives 0,
// not the start value.
float CDFloatInterpolator::interpolate(float t) const {
    const float s = m_fStart, e = m_fEnd;
    if (!(t < 1.0f)) return e;
    switch (m_nType) {
        case InterpolationLinear: return s + (e - s) * t;
        // S-curve shaping t * t * (3 - 2t). It is 0 at t = 0, 1 at t = 1 and 0.5 at t = 0.5. For s
        // = 0, e = 1 and t = 0.25 it gives 0.0625 * 2.5 = 0.15625.
        case InterpolationSCurve: return s + (e - s) * t * t * (3.0f - 2.0f * t);
        case InterpolationExponential:
            // Rising exponential 2^(10(t - 1)) - 0.001. t = 0 is special-cased so the result
            // starts at exactly s. Example: s = 0, e = 1, t = 0.5 gives 0.03125 - 0.001 = 0.03025,
            // a slow start with a steep finish.
            if (e > s) return t == 0.0f ? s : s + (e - s) * (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f);
            // Falling or flat exponential 1 - 2^(-10t). It is 0 at t = 0 and about 0.969 at t =
            // 0.5, a fast drop with a slow finish.
            return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t));
        default: return 0.0f;
    }
}

// ===== property modifiers =====

CDPropertyModifier::CDPropertyModifier(e2d::CCObject* pTarget, int nType, float fStart, float fEnd)
    : m_pTarget(pTarget),
      m_oInterpolator(nType, fStart, fEnd),
      m_fStartValue(fStart),
      m_fEndValue(fEnd),
      m_bStopTargetWhenComplete(false) {
    // The retain is balanced by the release in the destructor, so the target lives at least as
    // long as the modifier.
    if (m_pTarget != nullptr) m_pTarget->retain();
}

CDPropertyModifier::~CDPropertyModifier() {
    if (m_pTarget != nullptr) m_pTarget->release();
}

// Below 1 the interpolated value is written. At 1 or beyond, or for NaN, the stored end value is
// written exactly and then the optional stop action runs. The stop action runs again on every such
// call, not just the first.
void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(m_oInterpolator.interpolate(t));
        return;
    }
    _setTargetProperty(m_fEndValue);
    if (m_bStopTargetWhenComplete) _stopTarget();
}

// Start and end are kept both here and in the interpolator. The interpolator's copy drives values
// below 1, and m_fEndValue is what modify writes on completion, so both must change together.
void CDPropertyModifier::setStartValue(float f) {
    m_fStartValue = f;
    m_oInterpolator.setStart(f);
}

void CDPropertyModifier::setEndValue(float f) {
    m_fEndValue = f;
    m_oInterpolator.setEnd(f);
}

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* pTarget, int nType, float fStart, float fEnd)
    : CDPropertyModifier(pTarget, nType, fStart, fEnd) {}
// The static_cast depends on the constructor taking a CDLongAudioSource.
void CDLongAudioSourceFader::_setTargetProperty(float f) { static_cast<CDLongAudioSource*>(m_pTarget)->setVolume(f); }
float CDLongAudioSourceFader::_getTargetProperty() { return static_cast<CDLongAudioSource*>(m_pTarget)->volume(); }
// The completion action for long audio is pause rather than stop.
void CDLongAudioSourceFader::_stopTarget() { static_cast<CDLongAudioSource*>(m_pTarget)->pause(); }

CDSoundSourceFader::CDSoundSourceFader(CDSoundSource* pTarget, int nType, float fStart, float fEnd)
    : CDPropertyModifier(pTarget, nType, fStart, fEnd) {}
void CDSoundSourceFader::_setTargetProperty(float f) { static_cast<CDSoundSource*>(m_pTarget)->setGain(f); }
float CDSoundSourceFader::_getTargetProperty() { return static_cast<CDSoundSource*>(m_pTarget)->gain(); }
void CDSoundSourceFader::_stopTarget() { static_cast<CDSoundSource*>(m_pTarget)->stop(); }

// The panner has no stop action of its own, so completion with stopping enabled calls the
// inherited stop().
void CDSoundSourcePanner::_setTargetProperty(float f) { static_cast<CDSoundSource*>(m_pTarget)->setPan(f); }
float CDSoundSourcePanner::_getTargetProperty() { return static_cast<CDSoundSource*>(m_pTarget)->pan(); }

void CDSoundSourcePitchBender::_setTargetProperty(float f) { static_cast<CDSoundSource*>(m_pTarget)->setPitch(f); }
float CDSoundSourcePitchBender::_getTargetProperty() { return static_cast<CDSoundSource*>(m_pTarget)->pitch(); }

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* pTarget, int nType, float fStart, float fEnd)
    : CDPropertyModifier(pTarget, nType, fStart, fEnd) {}
void CDSoundEngineFader::_setTargetProperty(float f) { static_cast<CDSoundEngine*>(m_pTarget)->setMasterGain(f); }
float CDSoundEngineFader::_getTargetProperty() { return static_cast<CDSoundEngine*>(m_pTarget)->masterGain(); }
// The engine's completion action stops every sound it plays, not a single source.
void CDSoundEngineFader::_stopTarget() { static_cast<CDSoundEngine*>(m_pTarget)->stopAllSounds(); }

// ===== interrupt-target group =====

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* pTarget) {
    // A null target is ignored. A new target is brought into line with the group's mute and
    // enabled values. Adding the same pointer twice stores it twice.
    if (pTarget == nullptr) return;
    pTarget->setMute(m_bMute);
    pTarget->setEnabled(m_bEnabled);
    m_children.push_back(pTarget);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* pTarget) {
    // Erases every occurrence of the pointer. A pointer that is not in the group changes nothing.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pTarget), m_children.end());
}

void CDAudioInterruptTargetGroup::setMute(bool bMute) {
    // An unchanged value returns early without forwarding, so a child whose mute was changed
    // directly keeps that value.
    if (bMute == m_bMute) return;
    m_bMute = bMute;
    for (CDAudioInterruptProtocol* p : m_children) p->setMute(bMute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool bEnabled) {
    // Same early return as setMute, applied to the enabled flag.
    if (bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    for (CDAudioInterruptProtocol* p : m_children) p->setEnabled(bEnabled);
}

}  // namespace EngineAudio
