// The audio engine's shared constants: reserved sound ids, buffer states, the
// notification names, and the mute/enable protocol every audio object follows.
#pragma once

#include <cstdint>

namespace EngineAudio {

// Sound ids that never name a source.
constexpr uint32_t CD_RESULT_MUTED = 0xFEEDBAB;      // not played (disabled, muted group, no buffer)
constexpr uint32_t CD_RESULT_NO_SOURCE = 0xFEEDFAC;  // no free source, or playback failed
// Buffer id standing for no buffer.
constexpr int CD_NO_BUFFER = -1;

// Limits of the sound-effect engine.
constexpr int CD_SOURCE_LIMIT = 32;
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;
constexpr float CD_SAMPLE_RATE_DEFAULT = 44100.0f;

// Notifications posted by name, with no object.
constexpr const char* kCDN_BadAlContext = "kCDN_BadAlContext";
constexpr const char* kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";
constexpr const char* kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

// Mute silences without stopping; disabling stops and refuses further playback.
class CDAudioInterruptProtocol {
public:
    virtual ~CDAudioInterruptProtocol() = default;
    virtual bool mute() = 0;
    virtual void setMute(bool bMute) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool bEnabled) = 0;
};

// play / pause / stop / rewind, each true when the platform reported no error.
class CDAudioTransportProtocol {
public:
    virtual ~CDAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace EngineAudio
