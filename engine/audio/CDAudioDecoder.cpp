// Sound files to PCM through libsndfile, with every size from the file checked
// against the bytes present and the decode limit.
#include "audio/CDAudioDecoder.h"

#include <AL/al.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "audio/CDSndfileMemory.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

using e2d::CCLog;

namespace EngineAudio {

namespace {

// The default decode limit is 256 MiB of PCM, and setMaxPcmBytes changes it.
size_t s_nMaxPcmBytes = 256u << 20;
// Frames per read in the converted path, and also the smallest buffer it starts with.
const sf_count_t kChunkFrames = 4096;

bool isBigEndian(int nFormat) {
    const int nEndian = nFormat & SF_FORMAT_ENDMASK;
    if (nEndian == SF_ENDIAN_BIG) return true;
    // AIFF stores its samples big-endian unless it says otherwise.
    return (nFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF && nEndian != SF_ENDIAN_LITTLE;
}

// It always returns false, so callers can return its result directly.
bool refuse(const char* pszName, const char* pszWhy) {
    CCLog("AUDIO: [%s] %s", pszName != nullptr ? pszName : "?", pszWhy);
    return false;
}

// libsndfile shortens a sound whose data chunk claims more bytes than the file holds
// and notes it in its log ("data : 1600 (should be 400)"): such a file was cut off.
bool dataChunkCut(SNDFILE* pFile) {
    // The buffer is zeroed and one byte is left out of the size, so the log text always ends in a
    // null byte.
    char szLog[4096] = {};
    sf_command(pFile, SFC_GET_LOG_INFO, szLog, sizeof(szLog) - 1);
    for (const char* pLine = szLog; pLine != nullptr && *pLine != '\0';) {
        while (*pLine == ' ') ++pLine;
        const char* pEnd = std::strchr(pLine, '\n');
        const std::string strLine(pLine, pEnd != nullptr ? static_cast<size_t>(pEnd - pLine) : std::strlen(pLine));
        // Only a line that starts with "data" or "SSND" and carries "(should be" counts as a cut
        // chunk.
        if ((strLine.compare(0, 4, "data") == 0 || strLine.compare(0, 4, "SSND") == 0) &&
            strLine.find("(should be") != std::string::npos)
            return true;
        pLine = pEnd != nullptr ? pEnd + 1 : nullptr;
    }
    return false;
}

// Formats whose header states the exact length (not estimated from pages or frames).
bool declaresExactLength(int nFormat) {
    const int nMajor = nFormat & SF_FORMAT_TYPEMASK;
    // Other formats estimate their length, so decoding fewer frames than the header says is not
    // treated as truncation there.
    return nMajor != SF_FORMAT_OGG && nMajor != SF_FORMAT_MPEG;
}

// Moves the bytes into pcm; nBytes > 0.
void deliver(unsigned char* pData, size_t nBytes, int nFormat, int nFreq, CDPcmData& pcm) {
    pcm.pData = pData;
    // The size fits int because maxPcmBytes is capped at 0x7fffffff.
    pcm.nSize = static_cast<int>(nBytes);
    pcm.nFormat = nFormat;
    pcm.nFreq = nFreq;
}

}  // namespace

void setMaxPcmBytes(size_t nBytes) { s_nMaxPcmBytes = nBytes; }
// The cap keeps every delivered size within int, which CDPcmData::nSize holds.
size_t maxPcmBytes() { return s_nMaxPcmBytes < 0x7fffffffu ? s_nMaxPcmBytes : 0x7fffffffu; }

bool isLinearPcmPath(const char* pszPath) {
    // A null path or a name without an extension counts as linear PCM. Otherwise only a
    // case-insensitive "wav" does.
    if (pszPath == nullptr) return true;
    const char* pszSlash = std::strrchr(pszPath, '/');
    const char* pszBase = pszSlash != nullptr ? pszSlash + 1 : pszPath;
    // The dot is searched in the base name only, so a dot in a directory name is not taken as an
    // extension.
    const char* pszDot = std::strrchr(pszBase, '.');
    if (pszDot == nullptr) return true;
    return strcasecmp(pszDot + 1, "wav") == 0;
}

// ===== linear PCM =====

bool loadLinearPcmFileData(const unsigned char* pBytes, size_t nBytes, const char* pszName, CDPcmData& pcm) {
    // pcm is reset first, so every refusal leaves it empty.
    pcm = CDPcmData();
    CDSndfileReader oReader(pBytes, nBytes);
    if (oReader.handle() == nullptr) return refuse(pszName, oReader.error());
    const SF_INFO& oInfo = oReader.info();
    const int nSubtype = oInfo.format & SF_FORMAT_SUBMASK;
    // FLAC reports a PCM subtype, but its raw bytes are compressed, so raw reading cannot deliver
    // it.
    if ((oInfo.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC ||
        (nSubtype != SF_FORMAT_PCM_U8 && nSubtype != SF_FORMAT_PCM_16))
        return refuse(pszName, "not 8-bit unsigned or 16-bit linear PCM");
    if (isBigEndian(oInfo.format)) return refuse(pszName, "big-endian samples");
    if (oInfo.channels < 1 || oInfo.channels > 2) return refuse(pszName, "more than 2 channels");
    if (oInfo.samplerate <= 0) return refuse(pszName, "no sample rate");
    if (dataChunkCut(oReader.handle())) return refuse(pszName, "truncated audio data");
    const sf_count_t nSampleBytes = nSubtype == SF_FORMAT_PCM_16 ? 2 : 1;
    // For example, 16-bit stereo gives 4-byte frames.
    const sf_count_t nFrameBytes = nSampleBytes * oInfo.channels;
    if (oInfo.frames <= 0) return refuse(pszName, "no audio data");
    // Comparing against quotients avoids overflowing frames times frame size. With 4-byte frames
    // and a 1000-byte file, more than 250 frames are refused.
    if (oInfo.frames > static_cast<sf_count_t>(nBytes) / nFrameBytes ||
        oInfo.frames > static_cast<sf_count_t>(maxPcmBytes()) / nFrameBytes)
        return refuse(pszName, "audio data larger than the file or the decode limit");
    const sf_count_t nWant = oInfo.frames * nFrameBytes;
    unsigned char* pData = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(nWant), 1));
    if (pData == nullptr) return refuse(pszName, "out of memory");
    // The raw read copies sample bytes as stored, which is why only little-endian 8-bit and 16-bit
    // data are accepted above.
    const sf_count_t nRead = sf_read_raw(oReader.handle(), pData, nWant);
    if (nRead != nWant) {
        std::free(pData);
        return refuse(pszName, "truncated audio data");
    }
    // This relies on the OpenAL order MONO8, MONO16, STEREO8, STEREO16: stereo adds 2 and 16-bit
    // adds 1, so 16-bit stereo is MONO8 + 3.
    const int nFormat = AL_FORMAT_MONO8 + (oInfo.channels == 2 ? 2 : 0) + (nSampleBytes == 2 ? 1 : 0);
    deliver(pData, static_cast<size_t>(nRead), nFormat, oInfo.samplerate, pcm);
    return true;
}

// ===== converted to 16-bit =====

bool loadConvertedAudioFileData(const unsigned char* pBytes, size_t nBytes, const char* pszName, CDPcmData& pcm) {
    pcm = CDPcmData();
    CDSndfileReader oReader(pBytes, nBytes);
    if (oReader.handle() == nullptr) return refuse(pszName, oReader.error());
    const SF_INFO& oInfo = oReader.info();
    if (oInfo.channels < 1 || oInfo.channels > 2) return refuse(pszName, "more than 2 channels");
    if (oInfo.samplerate <= 0) return refuse(pszName, "no sample rate");
    if (dataChunkCut(oReader.handle())) return refuse(pszName, "truncated audio data");
    // Samples are always read as 16-bit shorts here, whatever the file stores.
    const size_t nFrameBytes = 2u * static_cast<size_t>(oInfo.channels);
    const size_t nLimitFrames = maxPcmBytes() / nFrameBytes;
    // The header's frame count is only a first guess at the capacity.
    size_t nCapacity = oInfo.frames > 0 ? static_cast<size_t>(oInfo.frames) : kChunkFrames;
    // Capacity is clamped to the limit, then raised to at least one chunk. A header of 1000 frames
    // thus starts with 4096.
    if (nCapacity > nLimitFrames) nCapacity = nLimitFrames;
    if (nCapacity < static_cast<size_t>(kChunkFrames)) nCapacity = kChunkFrames;
    short* pSamples = static_cast<short*>(std::malloc(nCapacity * nFrameBytes));
    size_t nFrames = 0;
    bool bOk = pSamples != nullptr;
    while (bOk) {
        // The buffer grows when less than a full chunk is free. Capacity doubles, capped at the
        // limit, and the file is refused once the capacity has reached the limit.
        if (nCapacity - nFrames < static_cast<size_t>(kChunkFrames)) {
            if (nCapacity >= nLimitFrames) {
                bOk = refuse(pszName, "audio data larger than the decode limit");
                break;
            }
            size_t nGrown = nCapacity * 2 < nLimitFrames ? nCapacity * 2 : nLimitFrames;
            short* pGrown = static_cast<short*>(std::realloc(pSamples, nGrown * nFrameBytes));
            if (pGrown == nullptr) {
                bOk = refuse(pszName, "out of memory");
                break;
            }
            pSamples = pGrown;
            nCapacity = nGrown;
        }
        // Frames are interleaved, so the next write starts frames times channels shorts in.
        const sf_count_t nGot = sf_readf_short(oReader.handle(), pSamples + nFrames * oInfo.channels, kChunkFrames);
        // End of file and read errors both end the loop; errors are told apart just below.
        if (nGot <= 0) break;
        nFrames += static_cast<size_t>(nGot);
    }
    if (bOk && sf_error(oReader.handle()) != SF_ERR_NO_ERROR) bOk = refuse(pszName, oReader.error());
    if (bOk && nFrames == 0) bOk = refuse(pszName, "no audio data");
    // For a format with an exact length, decoding fewer frames than the header states means the
    // data was cut off.
    if (bOk && declaresExactLength(oInfo.format) && static_cast<sf_count_t>(nFrames) < oInfo.frames)
        bOk = refuse(pszName, "truncated audio data");
    if (!bOk) {
        std::free(pSamples);
        return false;
    }
    const int nFormat = oInfo.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The malloc'd buffer passes to pcm.
    deliver(reinterpret_cast<unsigned char*>(pSamples), nFrames * nFrameBytes, nFormat, oInfo.samplerate, pcm);
    return true;
}

// ===== by path =====

bool loadAudioFileData(const char* pszPath, CDPcmData& pcm) {
    pcm = CDPcmData();
    if (pszPath == nullptr || *pszPath == '\0') return false;
    unsigned long nSize = 0;
    unsigned char* pBytes = e2d::CCFileUtils::sharedFileUtils()->getFileData(pszPath, "rb", &nSize);
    if (pBytes == nullptr) return refuse(pszPath, "cannot be read");
    const bool bOk = isLinearPcmPath(pszPath) ? loadLinearPcmFileData(pBytes, nSize, pszPath, pcm)
                                              : loadConvertedAudioFileData(pBytes, nSize, pszPath, pcm);
    // The file bytes are only read by the decoders, so they are released here whether decoding
    // succeeded or not.
    delete[] pBytes;
    return bOk;
}

std::string CDUtilities::fullPathFromRelativePath(const char* pszPath) {
    if (pszPath == nullptr) return "";
    // Absolute and empty paths are returned unchanged; only relative ones go through the file
    // utilities.
    if (pszPath[0] == '/') return pszPath;
    if (pszPath[0] == '\0') return pszPath;
    return e2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPath);
}

}  // namespace EngineAudio
