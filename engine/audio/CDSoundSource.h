// CDSoundSource: one source of the sound-effect engine that a caller keeps for
// itself; the source stays locked out of its group until the object is released,
// and the engine lives at least as long as the object.
#pragma once

#include <AL/al.h>

#include "audio/CDConfig.h"
#include "base/CCObject.h"

namespace EngineAudio {

class CDSoundEngine;

class CDSoundSource : public e2d::CCObject, public CDAudioInterruptProtocol, public CDAudioTransportProtocol {
public:
    // +1; the engine fills in the rest (CDSoundEngine::soundSourceForSound).
    CDSoundSource(ALuint nSourceId, int nSourceIndex, CDSoundEngine* pEngine);
    ~CDSoundSource() override;

    bool play() override;
    bool pause() override;
    bool stop() override;
    bool rewind() override;

    float pitch();
    void setPitch(float fPitch);
    float gain();
    void setGain(float fGain);
    float pan();
    void setPan(float fPan);
    bool looping();
    void setLooping(bool bLooping);
    bool isPlaying();
    int soundId() const { return m_nSoundId; }
    // Attaches another buffer through the engine.
    void setSoundId(int nSoundId);
    float durationInSeconds();
    int lastError() const { return m_nLastError; }
    ALuint sourceId() const { return m_nSourceId; }
    int sourceIndex() const { return m_nSourceIndex; }

    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;

private:
    void keepError() { m_nLastError = alGetError(); }

    int m_nLastError;
    ALuint m_nSourceId;
    int m_nSourceIndex;
    CDSoundEngine* m_pEngine;  // retained
    int m_nSoundId;
    float m_fPreMuteGain;
    bool m_bEnabled;
    bool m_bMute;

    friend class CDSoundEngine;
};

}  // namespace EngineAudio
