// Audio test fixtures: OpenAL Soft writing its mix to a wave file in a temporary
// folder (no audio device needed), and sound files generated with libsndfile.
#pragma once

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// A fresh folder under TMPDIR, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string strTemplate =
            (getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + std::string("/rzaudioXXXXXX");
        std::vector<char> name(strTemplate.begin(), strTemplate.end());
        name.push_back('\0');
        m_strPath = mkdtemp(name.data()) != nullptr ? name.data() : "/tmp";
    }
    ~TempDir() { std::system(("rm -rf '" + m_strPath + "'").c_str()); }
    std::string file(const std::string& strName) const { return m_strPath + "/" + strName; }

private:
    std::string m_strPath;
};

// Points OpenAL Soft at its wave-file writer: 44.1 kHz 16-bit stereo, no dithering
// or limiting, so a stereo effect comes out sample for sample. Read once per
// process, before the first device opens.
inline void useWaveOutput(const TempDir& oDir, const std::string& strWavePath) {
    const std::string strConf = oDir.file("alsoft.conf");
    std::ofstream(strConf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                              "sample-type = int16\ndither = false\noutput-limiter = false\nhrtf = false\n"
                              "[wave]\nfile = "
                           << strWavePath << "\n";
    setenv("ALSOFT_CONF", strConf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

// The process's wave output, set up on first call (before any device opens).
inline const std::string& waveOutputPath() {
    static TempDir s_oDir;
    static const std::string s_strPath = [] {
        const std::string strPath = s_oDir.file("mix.wav");
        useWaveOutput(s_oDir, strPath);
        return strPath;
    }();
    return s_strPath;
}

// Interleaved 16-bit frames of a distinct, non-silent pattern per channel.
inline std::vector<short> pattern(int nFrames, int nChannels, int nSeed = 1) {
    std::vector<short> samples(static_cast<size_t>(nFrames * nChannels));
    for (int f = 0; f < nFrames; ++f)
        for (int c = 0; c < nChannels; ++c)
            samples[static_cast<size_t>(f * nChannels + c)] =
                static_cast<short>(9000.0 * std::sin(0.03 * (f + 1) * (nSeed + c)) + 3000 * ((f * 7 + c) % 5 - 2));
    return samples;
}

// Writes the frames with libsndfile in the given format; false on failure.
inline bool writeSound(const std::string& strPath, int nFormat, int nChannels, int nRate,
                       const std::vector<short>& samples) {
    SF_INFO oInfo = {};
    oInfo.samplerate = nRate;
    oInfo.channels = nChannels;
    oInfo.format = nFormat;
    SNDFILE* pFile = sf_open(strPath.c_str(), SFM_WRITE, &oInfo);
    if (pFile == nullptr) return false;
    const sf_count_t nFrames = static_cast<sf_count_t>(samples.size()) / nChannels;
    const bool bOk = sf_writef_short(pFile, samples.data(), nFrames) == nFrames;
    sf_close(pFile);
    return bOk;
}

inline std::vector<unsigned char> readBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every frame of a sound file as 16-bit samples (empty when unreadable).
inline std::vector<short> readSound(const std::string& strPath, int* pChannels = nullptr) {
    SF_INFO oInfo = {};
    SNDFILE* pFile = sf_open(strPath.c_str(), SFM_READ, &oInfo);
    if (pFile == nullptr) return {};
    std::vector<short> samples(static_cast<size_t>(oInfo.frames * oInfo.channels));
    samples.resize(static_cast<size_t>(sf_readf_short(pFile, samples.data(), oInfo.frames) * oInfo.channels));
    sf_close(pFile);
    if (pChannels != nullptr) *pChannels = oInfo.channels;
    return samples;
}

}  // namespace audiotest
