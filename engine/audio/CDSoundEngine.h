// CDSoundEngine: short sounds through OpenAL. One device and context, a pool of at
// most 32 sources split into source groups handed out in turn, and a growable table
// of buffers addressed by buffer id.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/CDConfig.h"
#include "base/CCArray.h"
#include "base/CCObject.h"

namespace EngineAudio {

class CDSoundSource;

// The OpenAL state of a source (AL_PLAYING, AL_PAUSED, ...).
inline ALint cdSourceState(ALuint nSource) {
    ALint nState = 0;
    alGetSourcei(nSource, AL_SOURCE_STATE, &nState);
    return nState;
}

enum { BufferEmpty = 0, BufferLoaded = 1, BufferFailed = 2 };

struct _bufferInfo {
    ALuint alBuffer;
    int state;
    void* data;  // always null: OpenAL keeps its own copy
    ALenum alFormat;
    int byteSize;
    int sampleRate;
};

struct _sourceInfo {
    bool available;
    ALuint alSource;
    ALuint boundBuffer;
    float gain;  // as asked for; the source plays at gain x the master gain
};

struct _sourceGroup {
    int nextStart;
    int cursor;
    int sourceCount;
    bool silenced;
    bool noInterrupt;
    std::vector<int> statuses;  // (source index << 1) | locked bit
};

// One file to load into one buffer id.
class CDBufferLoadRequest {
public:
    CDBufferLoadRequest(int nSoundId, const char* pszFilePath) : m_strFilePath(pszFilePath), m_nSoundId(nSoundId) {}
    const std::string& filePath() const { return m_strFilePath; }
    int soundId() const { return m_nSoundId; }

private:
    std::string m_strFilePath;
    int m_nSoundId;
};

class CDSoundEngine : public e2d::CCObject, public CDAudioInterruptProtocol {
public:
    // The rate handed to the platform mixer by the next engine that starts OpenAL.
    static void setMixerSampleRate(float fSampleRate);

    CDSoundEngine();
    ~CDSoundEngine() override;

    // ----- buffers -----
    bool loadBuffer(int nSoundId, const char* pszFilePath);
    // Copies the PCM into the buffer; grows the table in steps of 16 for a larger id.
    bool loadBufferFromData(int nSoundId, const void* pData, ALenum nFormat, int nSize, int nFreq);
    // Loads on a thread of the engine's; posts "kCDN_AsynchLoadComplete" there.
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests);
    bool unloadBuffer(int nSoundId);
    bool validateBufferId(int nSoundId);
    float bufferDurationInSeconds(int nSoundId);  // -1 for an invalid id
    int bufferSizeInBytes(int nSoundId);          // -1 for an invalid id
    int bufferFrequencyInHertz(int nSoundId);     // -1 for an invalid id
    int bufferTotal() const { return m_nBufferTotal; }
    int bufferState(int nSoundId) const;  // BufferFailed for an id outside the table

    // ----- groups -----
    // False (groups unchanged) when the counts are negative or add up past sourceTotal.
    bool defineSourceGroups(const int* pCounts, int nTotal);
    // The same with the counts in an array of numbers; an element that is no number
    // (neither CCInteger, CCFloat, CCDouble nor CCBool) counts as 0.
    bool defineSourceGroups(e2d::CCArray* pCounts);
    void setSourceGroupNonInterruptible(int nGroup, bool bNonInterruptible);
    // true silences (and stops) the group, false lets it play again.
    void setSourceGroupEnabled(int nGroup, bool bEnabled);
    bool sourceGroupEnabled(int nGroup);
    void stopSourceGroup(int nGroup);

    // ----- playing -----
    // A source name, CD_RESULT_MUTED or CD_RESULT_NO_SOURCE.
    ALuint playSound(int nSoundId, int nGroup, float fPitch, float fPan, float fGain, bool bLoop);
    // A source kept by the caller until it releases it; autoreleased, null when none.
    CDSoundSource* soundSourceForSound(int nSoundId, int nGroup);
    void stopSound(ALuint nSource);
    void pauseSound(ALuint nSource);
    void resumeSound(ALuint nSource);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();

    // ----- gain and switches -----
    // The effects' gain: every source of this engine plays at its own gain times
    // this one (zero while muted). Other players sharing the context (the music)
    // are not touched.
    float masterGain();
    void setMasterGain(float fGain);
    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;
    ALCcontext* openALContext() { return m_pContext; }

    int lastErrorCode() const { return m_nLastErrorCode; }
    bool functioning() const { return m_bFunctioning; }
    bool getGainWorks() const { return m_bGetGainWorks; }
    int sourceTotal() const { return m_nSourceTotal; }
    unsigned sourceGroupTotal() const { return static_cast<unsigned>(m_sourceGroups.size()); }
    float asynchLoadProgress() const { return m_fAsynchLoadProgress; }
    void setAsynchLoadProgress(float f) { m_fAsynchLoadProgress = f; }
    // Waits for an asynchronous load to end (tests, tear-down).
    void waitForAsynchLoad();

    // ----- used by CDSoundSource -----
    bool _soundSourceAttachToBuffer(CDSoundSource* pSource, int nSoundId);
    void _soundSourcePreRelease(CDSoundSource* pSource);
    const _sourceInfo& sourceInfo(int nIndex) const { return m_sources[nIndex]; }
    // Sets a source's own gain and plays it at that times the master gain.
    void _setSourceGain(int nIndex, float fGain);

private:
    bool _initOpenAL();
    void _generateSources();
    void _generateBuffers(int nFirst, int nLast);
    bool _resizeBuffers(int nIncrement);
    void _testGetGain();
    bool countsFit(const int* pCounts, int nTotal) const;
    bool _setUpSourceGroups(const int* pCounts, int nTotal);
    bool _redefineSourceGroups(const int* pCounts, int nTotal);
    void _freeSourceGroups();
    int _getSourceIndexForSourceGroup(int nGroup);
    void _lockSource(int nSourceIndex, bool bLock);
    bool validGroup(int nGroup) const { return nGroup >= 0 && nGroup < static_cast<int>(m_sourceGroups.size()); }
    bool validBuffer(int nSoundId) const { return nSoundId >= 0 && nSoundId < m_nBufferTotal; }
    void postBadContextIfNone();
    void _applySourceGain(int nIndex);

    std::vector<_bufferInfo> m_buffers;
    _sourceInfo m_sources[CD_SOURCE_LIMIT];
    std::vector<_sourceGroup> m_sourceGroups;
    ALCcontext* m_pContext;
    ALCdevice* m_pDevice;
    float m_fMasterGain;  // kept while muted
    std::recursive_mutex m_mutexBufferLoad;
    bool m_bMute;
    bool m_bEnabled;
    int m_nLastErrorCode;
    bool m_bFunctioning;
    std::atomic<float> m_fAsynchLoadProgress;
    bool m_bGetGainWorks;
    int m_nSourceTotal;
    int m_nBufferTotal;
    std::thread m_oAsynchLoader;

    friend class CDSoundSource;

    // The OpenAL state of a source (AL_PLAYING, AL_PAUSED, ...).
    inline ALint cdSourceState(ALuint nSource) {
        ALint nState = 0;
        alGetSourcei(nSource, AL_SOURCE_STATE, &nState);
        return nState;
    }
};

}  // namespace EngineAudio
