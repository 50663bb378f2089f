// libsndfile over bytes in memory: the virtual I/O table and an owning handle.
#pragma once

#include <sndfile.h>

#include <cstddef>

namespace EngineAudio {

// A read-only stream over bytes the caller keeps alive while the handle is open.
struct CDMemoryStream {
    const unsigned char* pBytes = nullptr;
    sf_count_t nSize = 0;
    sf_count_t nPos = 0;
};

class CDSndfileReader {
public:
    CDSndfileReader(const unsigned char* pBytes, size_t nBytes);
    ~CDSndfileReader();
    CDSndfileReader(const CDSndfileReader&) = delete;
    CDSndfileReader& operator=(const CDSndfileReader&) = delete;

    // Null when libsndfile refused the bytes; error() then says why.
    SNDFILE* handle() const { return m_pFile; }
    const SF_INFO& info() const { return m_oInfo; }
    const char* error() const { return sf_strerror(m_pFile); }

private:
    CDMemoryStream m_oStream;
    SF_INFO m_oInfo;
    SNDFILE* m_pFile;
};

}  // namespace EngineAudio
