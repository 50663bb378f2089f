// The sound-effect engine's buffer table: loading by file or from PCM, growth,
// unloading, queries and the asynchronous loader.
#include <cstdlib>

#include "audio/CDAudioDecoder.h"
#include "audio/CDSoundEngine.h"
#include "support/CCNotificationCenter.h"

namespace EngineAudio {

// Resolves the path, decodes the whole file into memory and passes the PCM to loadBufferFromData.
// The decoded block is freed here whether or not the load succeeds, so the only copy kept is the
// one inside OpenAL. A null path or one that resolves to nothing fails before any slot is touched.
bool CDSoundEngine::loadBuffer(int nSoundId, const char* pszFilePath) {
    if (pszFilePath == nullptr) return false;
    const std::string strPath = CDUtilities::fullPathFromRelativePath(pszFilePath);
    if (strPath.empty()) return false;
    CDPcmData pcm;
    // If decoding leaves pcm.pData null, loadBufferFromData marks the slot BufferFailed and
    // returns false.
    loadAudioFileData(strPath.c_str(), pcm);
    const bool bOk = loadBufferFromData(nSoundId, pcm.pData, pcm.nFormat, pcm.nSize, pcm.nFreq);
    std::free(pcm.pData);
    return bOk;
}

bool CDSoundEngine::loadBufferFromData(int nSoundId, const void* pData, ALenum nFormat, int nSize, int nFreq) {
    // The mutex is recursive because unloadBuffer, called below, locks it again on the same
    // thread. It also keeps loads from the asynchronous loader apart from calls made on other
    // threads.
    std::lock_guard<std::recursive_mutex> oLock(m_mutexBufferLoad);
    if (!m_bFunctioning || nSoundId < 0) return false;
    if (nSoundId >= m_nBufferTotal) {
        // The table grows only in whole increments of 16. With 32 slots and id 40, nMissing is 9
        // and nSteps is (9 + 15) / 16 = 1, so the table grows to 48.
        const int nMissing = nSoundId - m_nBufferTotal + 1;
        const int nSteps = (nMissing + CD_BUFFERS_INCREMENT - 1) / CD_BUFFERS_INCREMENT;
        if (!_resizeBuffers(nSteps * CD_BUFFERS_INCREMENT)) return false;
    }
    _bufferInfo* pBuffer = &m_buffers[static_cast<size_t>(nSoundId)];
    if (pData == nullptr) {
        pBuffer->state = BufferFailed;
        return false;
    }
    // A slot that already holds data, or that failed, is emptied first. That detaches it from
    // every source and gives it a fresh buffer name.
    if (pBuffer->state != BufferEmpty && !unloadBuffer(nSoundId)) return false;
    // Clears any older error so that the check below judges alBufferData alone.
    alGetError();
    alBufferData(pBuffer->alBuffer, nFormat, pData, nSize, nFreq);
    m_nLastErrorCode = alGetError();
    if (m_nLastErrorCode != AL_NO_ERROR) {
        pBuffer->state = BufferFailed;
        return false;
    }
    pBuffer->alFormat = nFormat;
    pBuffer->byteSize = nSize;
    pBuffer->sampleRate = nFreq;
    pBuffer->state = BufferLoaded;
    return true;
}

// Before deleting, every source bound to this buffer is stopped and detached, because OpenAL
// refuses to delete a buffer that is still attached. A source's boundBuffer is cleared only when
// its detach succeeds.
bool CDSoundEngine::unloadBuffer(int nSoundId) {
    std::lock_guard<std::recursive_mutex> oLock(m_mutexBufferLoad);
    if (!validBuffer(nSoundId)) return false;
    _bufferInfo& b = m_buffers[static_cast<size_t>(nSoundId)];
    for (int i = 0; i < m_nSourceTotal; ++i) {
        _sourceInfo& s = m_sources[i];
        if (b.alBuffer == 0 || s.boundBuffer != b.alBuffer) continue;
        alSourceStop(s.alSource);
        alGetError();
        alSourcei(s.alSource, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR) s.boundBuffer = 0;
    }
    alGetError();
    alDeleteBuffers(1, &b.alBuffer);
    if (alGetError() != AL_NO_ERROR) {
        b.state = BufferFailed;
        return false;
    }
    // The slot gets a newly generated name right away, so a later load into the same id has a
    // buffer to fill.
    alGenBuffers(1, &b.alBuffer);
    if (alGetError() != AL_NO_ERROR) {
        b.state = BufferFailed;
        return false;
    }
    b.state = BufferEmpty;
    return true;
}

bool CDSoundEngine::validateBufferId(int nSoundId) {
    return validBuffer(nSoundId) && m_buffers[static_cast<size_t>(nSoundId)].state == BufferLoaded;
}

int CDSoundEngine::bufferState(int nSoundId) const {
    return validBuffer(nSoundId) ? m_buffers[static_cast<size_t>(nSoundId)].state : BufferFailed;
}

// The factor is one over the bytes per frame. For example, STEREO16 at 44100 Hz with 176400 bytes
// gives 0.25 * 176400 / 44100 = 1.0 s. An unlisted format gives 0.
float CDSoundEngine::bufferDurationInSeconds(int nSoundId) {
    if (!validateBufferId(nSoundId)) return -1.0f;
    const _bufferInfo& b = m_buffers[static_cast<size_t>(nSoundId)];
    float fFactor = 0.0f;
    switch (b.alFormat) {
        case AL_FORMAT_MONO8: fFactor = 1.0f; break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: fFactor = 0.5f; break;
        case AL_FORMAT_STEREO16: fFactor = 0.25f; break;
        default: break;
    }
    return b.sampleRate > 0 ? fFactor * static_cast<float>(b.byteSize) / static_cast<float>(b.sampleRate) : 0.0f;
}

int CDSoundEngine::bufferSizeInBytes(int nSoundId) {
    return validateBufferId(nSoundId) ? m_buffers[static_cast<size_t>(nSoundId)].byteSize : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int nSoundId) {
    return validateBufferId(nSoundId) ? m_buffers[static_cast<size_t>(nSoundId)].sampleRate : -1;
}

// ===== asynchronous loading =====

void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests) {
    // Joins any earlier loader first, since assigning a new thread to a joinable std::thread would
    // call std::terminate.
    waitForAsynchLoad();
    m_fAsynchLoadProgress = 0.0f;
    // The requests are captured by copy, so the caller's vector may go away. Each finished request
    // adds 1/n to the progress, whether it loaded or not.
    m_oAsynchLoader = std::thread([this, requests]() {
        m_fAsynchLoadProgress = 0.0f;
        for (const CDBufferLoadRequest& r : requests) {
            loadBuffer(r.soundId(), r.filePath().c_str());
            m_fAsynchLoadProgress = m_fAsynchLoadProgress + 1.0f / static_cast<float>(requests.size());
        }
        // Set to exactly 1 to cover float rounding and an empty list. The notification is posted
        // on the loader thread, not the caller's.
        m_fAsynchLoadProgress = 1.0f;
        e2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(kCDN_AsynchLoadComplete);
    });
}

void CDSoundEngine::waitForAsynchLoad() {
    if (m_oAsynchLoader.joinable()) m_oAsynchLoader.join();
}

}  // namespace EngineAudio
