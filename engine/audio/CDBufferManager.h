// CDBufferManager: sound files to buffer ids of the sound-effect engine; ids given
// back are reused last in, first out.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace EngineAudio {

class CDSoundEngine;

class CDBufferManager {
public:
    // The engine is not retained.
    explicit CDBufferManager(CDSoundEngine* pEngine);

    // The file's buffer id, loading it when create is set; CD_NO_BUFFER when not loaded.
    int bufferForFile(const char* pszPath, bool bCreate);
    void releaseBufferForFile(const char* pszPath);

private:
    std::map<std::string, int> m_loadedBuffers;
    std::vector<int> m_freedBuffers;
    CDSoundEngine* m_pSoundEngine;
    int m_nNextBufferId;
};

}  // namespace EngineAudio
