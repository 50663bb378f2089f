// libsndfile's virtual I/O over a byte range.
#include "audio/CDSndfileMemory.h"

#include <cstring>

namespace EngineAudio {

namespace {

// pUser is the CDMemoryStream that the reader passed to sf_open_virtual.
CDMemoryStream& stream(void* pUser) { return *static_cast<CDMemoryStream*>(pUser); }

sf_count_t memLength(void* pUser) { return stream(pUser).nSize; }

sf_count_t memSeek(sf_count_t nOffset, int nWhence, void* pUser) {
    CDMemoryStream& s = stream(pUser);
    // SEEK_CUR is measured from the current position, SEEK_END from the size, and anything else
    // from 0.
    sf_count_t nBase = nWhence == SEEK_CUR ? s.nPos : nWhence == SEEK_END ? s.nSize : 0;
    // Targets outside 0..nSize fail with -1 and leave the position unchanged. With nSize 100 and
    // nPos 40, SEEK_CUR by -50 fails, while SEEK_END by 0 moves to 100.
    if (nOffset < -nBase || nOffset > s.nSize - nBase) return -1;
    s.nPos = nBase + nOffset;
    return s.nPos;
}

sf_count_t memRead(void* pDest, sf_count_t nCount, void* pUser) {
    CDMemoryStream& s = stream(pUser);
    if (nCount <= 0) return 0;
    sf_count_t nLeft = s.nSize - s.nPos;
    // Reads are clamped to the bytes left, so a read at the end returns 0.
    if (nCount > nLeft) nCount = nLeft;
    std::memcpy(pDest, s.pBytes + s.nPos, static_cast<size_t>(nCount));
    s.nPos += nCount;
    return nCount;
}

// The stream is read-only; writes accept nothing.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* pUser) { return stream(pUser).nPos; }

// The functions must appear in the order of SF_VIRTUAL_IO's fields: length, seek, read, write,
// tell.
SF_VIRTUAL_IO s_oMemoryIo = {memLength, memSeek, memRead, memWrite, memTell};

}  // namespace

CDSndfileReader::CDSndfileReader(const unsigned char* pBytes, size_t nBytes) : m_oInfo(), m_pFile(nullptr) {
    m_oStream.pBytes = pBytes;
    // A null pointer gives size 0, so every read returns nothing and libsndfile fails to open.
    m_oStream.nSize = pBytes != nullptr ? static_cast<sf_count_t>(nBytes) : 0;
    // m_oInfo was value-initialised to zeros above, as libsndfile expects when opening for
    // reading; on success it holds the stream's format.
    m_pFile = sf_open_virtual(&s_oMemoryIo, SFM_READ, &m_oInfo, &m_oStream);
}

CDSndfileReader::~CDSndfileReader() {
    // A null handle means the open failed and there is nothing to close.
    if (m_pFile != nullptr) sf_close(m_pFile);
}

}  // namespace EngineAudio
