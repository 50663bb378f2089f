// File-to-buffer bookkeeping over the sound-effect engine.
#include "audio/CDBufferManager.h"

#include "audio/CDConfig.h"
#include "audio/CDSoundEngine.h"

namespace EngineAudio {

CDBufferManager::CDBufferManager(CDSoundEngine* pEngine) : m_pSoundEngine(pEngine), m_nNextBufferId(0) {}

// A path already loaded returns its id even when bCreate is false. New loads reuse the most
// recently freed id first: with 0, 1 and 2 loaded, releasing 1 then 2 gives the next new file id
// 2.
int CDBufferManager::bufferForFile(const char* pszPath, bool bCreate) {
    if (pszPath == nullptr) return CD_NO_BUFFER;
    auto found = m_loadedBuffers.find(pszPath);
    if (found != m_loadedBuffers.end()) return found->second;
    if (!bCreate) return CD_NO_BUFFER;
    int nId = m_nNextBufferId;
    if (!m_freedBuffers.empty()) {
        nId = m_freedBuffers.back();
        m_freedBuffers.pop_back();
    } else {
        ++m_nNextBufferId;
    }
    // A failed load pushes the id back onto the free list so it is neither lost nor left mapped to
    // the path.
    if (!m_pSoundEngine->loadBuffer(nId, pszPath)) {
        m_freedBuffers.push_back(nId);
        return CD_NO_BUFFER;
    }
    m_loadedBuffers[pszPath] = nId;
    return nId;
}

void CDBufferManager::releaseBufferForFile(const char* pszPath) {
    // Looked up with bCreate false, so releasing a path that was never loaded does nothing instead
    // of loading it.
    const int nId = bufferForFile(pszPath, false);
    if (nId == CD_NO_BUFFER) return;
    m_pSoundEngine->unloadBuffer(nId);
    m_loadedBuffers.erase(pszPath);
    m_freedBuffers.push_back(nId);
}

}  // namespace EngineAudio
