// The sound-effect engine: OpenAL start-up and tear-down, the buffer table, source
// groups and the playing of effects.
#include "audio/CDSoundEngine.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "base/CCValue.h"
#include "platform/CCCommon.h"

namespace EngineAudio {

namespace {

// The sample rate set by setMixerSampleRate, used only by engines created after the call.
bool s_bMixerRateSet = false;
float s_fMixerRate = CD_SAMPLE_RATE_DEFAULT;
typedef ALvoid (*MixerOutputRateFn)(const ALdouble value);
// The mixer-rate entry point is looked up once per process and the result cached, including when
// it is not found.
bool s_bMixerRateLookedUp = false;
MixerOutputRateFn s_pMixerOutputRate = nullptr;

// A machine without a sound card or sound server (a server, CI) mixes into OpenAL
// Soft's null output, so that effects and music still run; read before the first
// device opens, and left alone when the driver list was chosen outside.
bool hasAudioDevice() {
    const char* pszRuntime = getenv("XDG_RUNTIME_DIR");
    // A sound server is assumed when PULSE_SERVER is set or when the runtime directory has a
    // pulse/native socket.
    if (getenv("PULSE_SERVER") != nullptr) return true;
    if (pszRuntime != nullptr && access((std::string(pszRuntime) + "/pulse/native").c_str(), F_OK) == 0) return true;
    // Otherwise a device counts only if /dev/snd has an entry whose name starts with pcm.
    DIR* pDir = opendir("/dev/snd");
    if (pDir == nullptr) return false;
    bool bPcm = false;
    while (dirent* pEntry = readdir(pDir)) bPcm = bPcm || std::strncmp(pEntry->d_name, "pcm", 3) == 0;
    closedir(pDir);
    return bPcm;
}

void chooseOutputOnce() {
    static bool s_bChosen = false;
    if (s_bChosen) return;
    s_bChosen = true;
    // Runs once per process. Output is left alone when ALSOFT_DRIVERS is already set or a device
    // was found.
    if (getenv("ALSOFT_DRIVERS") != nullptr || hasAudioDevice()) return;
    // Overwrite is 0, so an ALSOFT_DRIVERS value set meanwhile is kept.
    setenv("ALSOFT_DRIVERS", "null", 0);
    e2d::CCLog("AUDIO: no audio device; sound is mixed into the null output");
}

}  // namespace

// Takes effect at the next _initOpenAL; it does not touch a device that is already open.
void CDSoundEngine::setMixerSampleRate(float fSampleRate) {
    s_bMixerRateSet = true;
    s_fMixerRate = fSampleRate;
}

// ===== start-up and tear-down =====

CDSoundEngine::CDSoundEngine()
    : m_pContext(nullptr),
      m_pDevice(nullptr),
      m_fMasterGain(1.0f),
      m_bMute(false),
      m_bEnabled(true),
      m_nLastErrorCode(AL_NO_ERROR),
      m_bFunctioning(false),
      m_fAsynchLoadProgress(0.0f),
      m_bGetGainWorks(false),
      m_nSourceTotal(0),
      m_nBufferTotal(CD_BUFFERS_START) {
    // Every source slot is reset before OpenAL runs, so slots stay unavailable if initialisation
    // fails.
    for (_sourceInfo& s : m_sources) s = _sourceInfo{false, 0, 0, 1.0f};
    // Every slot starts as BufferFailed until _generateBuffers creates an OpenAL buffer for it.
    m_buffers.resize(static_cast<size_t>(m_nBufferTotal), _bufferInfo{0, BufferFailed, nullptr, 0, 0, 0});
    // On failure the engine is left with no source groups and m_bFunctioning false.
    if (!_initOpenAL()) return;
    const int nCount = m_nSourceTotal;
    // One group holding every source created: with 32 sources, group 0 covers indices 0 to 31.
    _setUpSourceGroups(&nCount, 1);
    m_bFunctioning = true;
    m_bMute = false;
    m_bEnabled = true;
    _testGetGain();
}

CDSoundEngine::~CDSoundEngine() {
    // Waits for any asynchronous load before buffers are freed.
    waitForAsynchLoad();
    if (m_pContext == nullptr) return;
    stopAllSounds();
    _freeSourceGroups();
    // Each source is detached from its buffer before deletion so the buffers can then be deleted.
    for (int i = 0; i < m_nSourceTotal; ++i) {
        alSourcei(m_sources[i].alSource, AL_BUFFER, 0);
        alDeleteSources(1, &m_sources[i].alSource);
    }
    for (_bufferInfo& b : m_buffers) alDeleteBuffers(1, &b.alBuffer);
    m_buffers.clear();
    // The context is made non-current before it is destroyed if it is current.
    if (alcGetCurrentContext() == m_pContext) alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

bool CDSoundEngine::_initOpenAL() {
    m_pContext = nullptr;
    chooseOutputOnce();
    // Without an explicit rate, each start-up falls back to the default rate.
    if (!s_bMixerRateSet) s_fMixerRate = CD_SAMPLE_RATE_DEFAULT;
    if (!s_bMixerRateLookedUp) {
        s_bMixerRateLookedUp = true;
        s_pMixerOutputRate =
            reinterpret_cast<MixerOutputRateFn>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    }
    // Called only where the platform supplies this entry point, and before the device opens.
    if (s_pMixerOutputRate != nullptr) s_pMixerOutputRate(static_cast<ALdouble>(s_fMixerRate));
    m_pDevice = alcOpenDevice(nullptr);
    if (m_pDevice == nullptr) return false;
    m_pContext = alcCreateContext(m_pDevice, nullptr);
    if (m_pContext == nullptr) {
        // A device without a context cannot play: the engine is not functioning.
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
        return false;
    }
    alcMakeContextCurrent(m_pContext);
    // The range is inclusive: with 64 buffers this generates indices 0 to 63.
    _generateBuffers(0, m_nBufferTotal - 1);
    _generateSources();
    // Clears any error left by start-up so later checks see only their own errors.
    alGetError();
    return true;
}

void CDSoundEngine::_generateSources() {
    m_nSourceTotal = 0;
    alGetError();
    // Stops at the first source OpenAL refuses, so m_nSourceTotal is the count actually created,
    // up to CD_SOURCE_LIMIT.
    while (m_nSourceTotal < CD_SOURCE_LIMIT) {
        _sourceInfo& s = m_sources[m_nSourceTotal];
        alGenSources(1, &s.alSource);
        if (alGetError() != AL_NO_ERROR) {
            s.available = false;
            break;
        }
        alSourcei(s.alSource, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &s.alSource);
            s.available = false;
            break;
        }
        s.available = true;
        s.boundBuffer = 0;
        ++m_nSourceTotal;
    }
    // Slots past the last source created are marked unavailable.
    for (int i = m_nSourceTotal; i < CD_SOURCE_LIMIT; ++i) m_sources[i].available = false;
}

// Both bounds are inclusive. Each slot becomes BufferEmpty, or BufferFailed if OpenAL reported an
// error.
void CDSoundEngine::_generateBuffers(int nFirst, int nLast) {
    alGetError();
    for (int i = nFirst; i <= nLast; ++i) {
        _bufferInfo& b = m_buffers[static_cast<size_t>(i)];
        alGenBuffers(1, &b.alBuffer);
        b.data = nullptr;
        b.state = alGetError() == AL_NO_ERROR ? BufferEmpty : BufferFailed;
    }
}

// Appends and generates the new slots; growing 64 by 16 creates slots 64 to 79. Existing slots
// keep their indices.
bool CDSoundEngine::_resizeBuffers(int nIncrement) {
    const int nOld = m_nBufferTotal;
    m_buffers.resize(static_cast<size_t>(nOld + nIncrement), _bufferInfo{0, BufferFailed, nullptr, 0, 0, 0});
    m_nBufferTotal = nOld + nIncrement;
    _generateBuffers(nOld, m_nBufferTotal - 1);
    return true;
}

void CDSoundEngine::_testGetGain() {
    if (m_nSourceTotal == 0) return;
    const ALuint nSource = m_sources[0].alSource;
    alSourcef(nSource, AL_GAIN, 0.0f);
    alSourcef(nSource, AL_GAIN, 0.7f);
    ALfloat fGain = 0.0f;
    alGetSourcef(nSource, AL_GAIN, &fGain);
    // The gain is set to 0 and then 0.7, so reading back exactly 0.7 shows the driver returned the
    // value set rather than an earlier or default one.
    m_bGetGainWorks = fGain == 0.7f;
    // The probe source is restored to full gain, and its errors are cleared.
    alSourcef(nSource, AL_GAIN, 1.0f);
    alGetError();
}

// ===== source groups =====

bool CDSoundEngine::countsFit(const int* pCounts, int nTotal) const {
    // Each count must be non-negative and fit in the sources not yet given out. With 32 sources,
    // {8, 24} fits but {8, 25} does not.
    if (pCounts == nullptr || nTotal < 0) return false;
    int nSum = 0;
    for (int i = 0; i < nTotal; ++i) {
        if (pCounts[i] < 0 || pCounts[i] > m_nSourceTotal - nSum) return false;
        nSum += pCounts[i];
    }
    return true;
}

bool CDSoundEngine::_setUpSourceGroups(const int* pCounts, int nTotal) {
    // Counts past the sources created would hand out sources that do not exist.
    if (!countsFit(pCounts, nTotal)) return false;
    // Groups take consecutive, non-overlapping ranges of source indices in order.
    m_sourceGroups.assign(static_cast<size_t>(nTotal), _sourceGroup());
    int nStart = 0;
    for (int i = 0; i < nTotal; ++i) {
        _sourceGroup& g = m_sourceGroups[static_cast<size_t>(i)];
        g.nextStart = 0;
        g.cursor = 0;
        g.silenced = false;
        g.noInterrupt = false;
        g.sourceCount = pCounts[i];
        g.statuses.resize(static_cast<size_t>(pCounts[i]));
        // Each status holds the source index shifted left by one, with the low bit as the lock
        // flag. In a group starting at source 8, entry 2 is (8+2)<<1 = 20, or 21 when locked.
        for (int j = 0; j < pCounts[i]; ++j) g.statuses[static_cast<size_t>(j)] = (nStart + j) << 1;
        nStart += pCounts[i];
    }
    return true;
}

bool CDSoundEngine::_redefineSourceGroups(const int* pCounts, int nTotal) {
    // Counts are checked before anything stops, so rejected counts leave the current groups and
    // their playing sounds intact.
    if (!countsFit(pCounts, nTotal)) return false;
    if (!m_sourceGroups.empty()) {
        stopAllSounds();
        _freeSourceGroups();
    }
    return _setUpSourceGroups(pCounts, nTotal);
}

void CDSoundEngine::_freeSourceGroups() { m_sourceGroups.clear(); }

bool CDSoundEngine::defineSourceGroups(const int* pCounts, int nTotal) {
    return _redefineSourceGroups(pCounts, nTotal);
}

namespace {
// A group count from an array element: numbers truncated and held to the int range,
// anything else 0.
int CountOf(e2d::CCObject* pObject) {
    // Integers and booleans return directly. Floats and doubles are truncated toward zero, so 3.9
    // gives 3 and -2.5 gives -2.
    double dValue = 0;
    if (auto* pInt = dynamic_cast<e2d::CCInteger*>(pObject)) return pInt->getValue();
    if (auto* pFloat = dynamic_cast<e2d::CCFloat*>(pObject)) dValue = pFloat->getValue();
    if (auto* pDouble = dynamic_cast<e2d::CCDouble*>(pObject)) dValue = pDouble->getValue();
    if (auto* pBool = dynamic_cast<e2d::CCBool*>(pObject)) return pBool->getValue() ? 1 : 0;
    // NaN is the only value that compares unequal to itself.
    if (!(dValue == dValue)) return 0;  // NaN
    // Values at or past the int limits are clamped; a count such as 1e10 then fails countsFit.
    if (dValue >= 2147483647.0) return 2147483647;
    if (dValue <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(dValue);
}
}  // namespace

bool CDSoundEngine::defineSourceGroups(e2d::CCArray* pCounts) {
    std::vector<int> counts;
    // A null array counts as zero groups.
    const unsigned uCount = pCounts ? pCounts->count() : 0;
    counts.reserve(uCount);
    for (unsigned i = 0; i < uCount; ++i) counts.push_back(CountOf(pCounts->objectAtIndex(i)));
    return _redefineSourceGroups(counts.data(), static_cast<int>(counts.size()));
}

// Round-robin from nextStart: locked entries are skipped, and in a non-interruptible group so are
// sources still playing.
int CDSoundEngine::_getSourceIndexForSourceGroup(int nGroup) {
    if (!validGroup(nGroup)) return static_cast<int>(CD_RESULT_NO_SOURCE);
    _sourceGroup& g = m_sourceGroups[static_cast<size_t>(nGroup)];
    if (g.sourceCount <= 0) return static_cast<int>(CD_RESULT_NO_SOURCE);
    int nTaken = -1;
    g.cursor = g.nextStart;
    do {
        const int nStatus = g.statuses[static_cast<size_t>(g.cursor)];
        if ((nStatus & 1) == 0) {
            const int nIndex = nStatus >> 1;
            if (!g.noInterrupt || cdSourceState(m_sources[nIndex].alSource) != AL_PLAYING) {
                nTaken = nIndex;
                // The next search starts after the source taken. With 4 sources and nextStart 3,
                // taking entry 3 makes nextStart 4, which wraps to 0 below.
                g.nextStart = g.cursor + 1;
                break;
            }
        }
        // The loop ends after one full lap, so a group with every source locked or busy returns
        // CD_RESULT_NO_SOURCE.
        if (++g.cursor >= g.sourceCount) g.cursor = 0;
    } while (g.cursor != g.nextStart);
    if (g.nextStart >= g.sourceCount) g.nextStart = 0;
    return nTaken >= 0 ? nTaken : static_cast<int>(CD_RESULT_NO_SOURCE);
}

void CDSoundEngine::_lockSource(int nSourceIndex, bool bLock) {
    for (_sourceGroup& g : m_sourceGroups) {
        for (int& nStatus : g.statuses) {
            // Group ranges do not overlap, so the first match is the only entry for that source.
            if ((nStatus >> 1) != nSourceIndex) continue;
            nStatus = bLock ? (nStatus | 1) : (nStatus & ~1);
            return;
        }
    }
}

void CDSoundEngine::setSourceGroupNonInterruptible(int nGroup, bool bNonInterruptible) {
    if (validGroup(nGroup)) m_sourceGroups[static_cast<size_t>(nGroup)].noInterrupt = bNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int nGroup, bool bEnabled) {
    if (!validGroup(nGroup)) return;
    m_sourceGroups[static_cast<size_t>(nGroup)].silenced = bEnabled;
    if (bEnabled) stopSourceGroup(nGroup);
}

bool CDSoundEngine::sourceGroupEnabled(int nGroup) {
    return validGroup(nGroup) && m_sourceGroups[static_cast<size_t>(nGroup)].silenced;
}

void CDSoundEngine::stopSourceGroup(int nGroup) {
    // Does nothing when OpenAL did not start or the group index is invalid.
    if (!m_bFunctioning || !validGroup(nGroup)) return;
    for (int nStatus : m_sourceGroups[static_cast<size_t>(nGroup)].statuses)
        alSourceStop(m_sources[nStatus >> 1].alSource);
    // Errors from stopping are cleared rather than reported.
    alGetError();
}

}  // namespace EngineAudio
