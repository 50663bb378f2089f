// Sound files to PCM: the linear-PCM reader for WAV files, the converting reader
// (16-bit output) for everything else libsndfile reads, and the path lookup of
// relative audio paths. Files are read as bytes through the engine's file utilities,
// so sounds inside resource packages decode the same way as loose files.
#pragma once

#include <cstddef>
#include <string>

namespace EngineAudio {

// Decoded sound: pData from malloc (the caller frees it), nSize bytes, an OpenAL
// format (AL_FORMAT_MONO8 .. AL_FORMAT_STEREO16) and a frequency in Hz.
struct CDPcmData {
    unsigned char* pData = nullptr;
    int nSize = 0;
    int nFormat = 0;
    int nFreq = 0;
};

// Whole file by path: the linear-PCM reader when the extension is "wav" (any case) or
// missing, else the converting reader. False (and pcm empty) when it cannot be read.
bool loadAudioFileData(const char* pszPath, CDPcmData& pcm);
// The two readers over bytes in memory; pszName only names the file in log lines.
// Linear PCM: at most 2 channels, little-endian, unsigned 8 or signed 16 bits.
bool loadLinearPcmFileData(const unsigned char* pBytes, size_t nBytes, const char* pszName, CDPcmData& pcm);
// Any readable format with at most 2 channels, converted to native 16-bit.
bool loadConvertedAudioFileData(const unsigned char* pBytes, size_t nBytes, const char* pszName, CDPcmData& pcm);
// True when the path's extension takes the linear-PCM reader.
bool isLinearPcmPath(const char* pszPath);

// Upper bound of one decoded sound in bytes (default 256 MiB); larger ones are refused.
void setMaxPcmBytes(size_t nBytes);
size_t maxPcmBytes();

class CDUtilities {
public:
    // An absolute path unchanged; a relative one looked up among the resources, or
    // returned unchanged when not found.
    static std::string fullPathFromRelativePath(const char* pszPath);
};

}  // namespace EngineAudio
