// Faders: a float interpolator, property modifiers that move one property of an audio
// object over t in [0, 1], and a group passing mute and enable on to its targets.
#pragma once

#include <vector>

#include "audio/CDConfig.h"
#include "base/CCObject.h"

namespace EngineAudio {

class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

// Stored and passed around as a plain int. The values select the branches in
// CDFloatInterpolator::interpolate.
enum tCDInterpolationType { InterpolationLinear = 0, InterpolationSCurve = 1, InterpolationExponential = 2 };

// Holds the start, end and type. interpolate reads them and keeps no other state, so the same t
// always gives the same value until a setter runs.
class CDFloatInterpolator {
public:
    CDFloatInterpolator(int nType, float fStart, float fEnd) : m_fStart(fStart), m_fEnd(fEnd), m_nType(nType) {}
    // The value at t; the end value for t >= 1 or a NaN.
    float interpolate(float t) const;
    float start() const { return m_fStart; }
    void setStart(float f) { m_fStart = f; }
    float end() const { return m_fEnd; }
    void setEnd(float f) { m_fEnd = f; }
    int interpolationType() const { return m_nType; }
    // The type is not checked here. An unknown value makes interpolate return 0.
    void setInterpolationType(int n) { m_nType = n; }

private:
    float m_fStart;
    float m_fEnd;
    int m_nType;
};

// Base of the faders. modify(t) maps t through the interpolator onto one target property using the
// _setTargetProperty hook, and optionally runs _stopTarget on completion. The base hooks do
// nothing.
class CDPropertyModifier {
public:
    // Retains the target.
    CDPropertyModifier(e2d::CCObject* pTarget, int nType, float fStart, float fEnd);
    // Virtual so that deleting through a base pointer still releases the retained target.
    virtual ~CDPropertyModifier();
    void modify(float t);
    float startValue() const { return m_fStartValue; }
    void setStartValue(float f);
    float endValue() const { return m_fEndValue; }
    void setEndValue(float f);
    int interpolationType() const { return m_oInterpolator.interpolationType(); }
    void setInterpolationType(int n) { m_oInterpolator.setInterpolationType(n); }
    bool stopTargetWhenComplete() const { return m_bStopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool b) { m_bStopTargetWhenComplete = b; }

protected:
    // The defaults make a plain CDPropertyModifier touch nothing. The read hook returns 0.
    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}
    // Retained for the modifier's lifetime. Subclasses cast it back to the type their constructor
    // accepted.
    e2d::CCObject* m_pTarget;

private:
    // Its start and end mirror m_fStartValue and m_fEndValue through the setters.
    CDFloatInterpolator m_oInterpolator;
    float m_fStartValue;
    float m_fEndValue;
    // When true, modify with t >= 1 also runs _stopTarget. It is false after construction.
    bool m_bStopTargetWhenComplete;
};

// The five kinds: target, property and stop action.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    // The typed parameter keeps the casts in the overrides valid.
    CDLongAudioSourceFader(CDLongAudioSource* pTarget, int nType, float fStart, float fEnd);

protected:
    void _setTargetProperty(float f) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(CDSoundSource* pTarget, int nType, float fStart, float fEnd);

protected:
    void _setTargetProperty(float f) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Inherits the CDSoundSource constructor and stop(). Only the property changes, to pan.
class CDSoundSourcePanner : public CDSoundSourceFader {
public:
    using CDSoundSourceFader::CDSoundSourceFader;

protected:
    void _setTargetProperty(float f) override;
    float _getTargetProperty() override;
};

// Like the panner, but moves pitch. Completion with stopping enabled still calls stop().
class CDSoundSourcePitchBender : public CDSoundSourceFader {
public:
    using CDSoundSourceFader::CDSoundSourceFader;

protected:
    void _setTargetProperty(float f) override;
    float _getTargetProperty() override;
};

class CDSoundEngineFader : public CDPropertyModifier {
public:
    // Moves the engine's master gain. Its stop action stops all the engine's sounds.
    CDSoundEngineFader(CDSoundEngine* pTarget, int nType, float fStart, float fEnd);

protected:
    void _setTargetProperty(float f) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

// Forwards mute and enabled changes to every registered target while keeping its own copy of both
// flags.
class CDAudioInterruptTargetGroup : public CDAudioInterruptProtocol {
public:
    // A fresh group is unmuted and enabled. The reserve only sets capacity; the group starts
    // empty.
    CDAudioInterruptTargetGroup() : m_bMute(false), m_bEnabled(true) { m_children.reserve(32); }
    // The target takes the group's current mute and enabled values; not owned.
    void addAudioInterruptTarget(CDAudioInterruptProtocol* pTarget);
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* pTarget);
    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;

private:
    bool m_bMute;
    bool m_bEnabled;
    // Raw, unowned pointers. A target must be removed before it is destroyed, or later setMute or
    // setEnabled calls reach a dead object.
    std::vector<CDAudioInterruptProtocol*> m_children;
};

}  // namespace EngineAudio
