// Sound files to PCM: which reader takes a file, the formats each accepts and the
// bytes they produce, and bad files refused without a crash.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "AudioFixtures.h"
#include "audio/CDAudioDecoder.h"

using namespace EngineAudio;

namespace {

// Frees the decoded buffer when the test scope ends, whether decoding succeeded or not. Refused
// decodes leave pData null, and std::free(nullptr) does nothing.
struct PcmGuard {
    CDPcmData pcm;
    ~PcmGuard() { std::free(pcm.pData); }
};

bool decodeFile(const std::string& strPath, PcmGuard& out) { return loadAudioFileData(strPath.c_str(), out.pcm); }

}  // namespace

// A path counts as linear PCM when its last extension is "wav" in any letter case, or when it has
// no extension. A dot in a folder name ("dir.x/noext") does not count as an extension, and
// "e.wav.mp3" is judged by ".mp3".
TEST(CDAudioDecoder, ExtensionChoosesTheReader) {
    struct Case {
        const char* pszPath;
        bool bLinear;
    } cases[] = {{"a.wav", true},  {"dir/b.WAV", true}, {"noext", true},      {"dir.x/noext", true},
                 {"c.ogg", false}, {"d.aiff", false},   {"e.wav.mp3", false}, {"f.Wav", true}};
    for (const Case& c : cases) EXPECT_EQ(c.bLinear, isLinearPcmPath(c.pszPath)) << c.pszPath;
}

// Every file holds 3000 frames at 22050 Hz. Files routed to the wav reader are refused unless they
// hold little-endian 16-bit or unsigned 8-bit data in one or two channels, even when the content
// is AIFF or FLAC. Other extensions come back as 16-bit, including 24-bit AIFF. Three channels are
// refused by both paths.
TEST(CDAudioDecoder, FormatsAcceptedAndProduced) {
    audiotest::TempDir oDir;
    const int nFrames = 3000;
    struct Case {
        const char* pszName;
        int nSfFormat;
        int nChannels;
        int nAlFormat;  // 0: refused
        // Exact means the shorts written come back bit for bit. Lossy Vorbis and 8-bit files
        // cannot meet that.
        bool bExact;    // samples must come back unchanged
    } cases[] = {
        {"m16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, AL_FORMAT_MONO16, true},
        {"s16.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, AL_FORMAT_STEREO16, true},
        {"s8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, AL_FORMAT_STEREO8, false},
        {"m8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, AL_FORMAT_MONO8, false},
        {"m24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 0, false},
        {"big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, 0, false},
        {"aiff.wav", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 0, false},
        {"three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 0, false},
        {"flac.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 0, false},
        {"m.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, AL_FORMAT_MONO16, true},
        {"m24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, AL_FORMAT_STEREO16, true},
        {"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, AL_FORMAT_STEREO16, true},
        {"s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, AL_FORMAT_STEREO16, false},
        {"three.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3, 0, false},
    };
    for (const Case& c : cases) {
        const std::vector<short> samples = audiotest::pattern(nFrames, c.nChannels);
        const std::string strPath = oDir.file(c.pszName);
        ASSERT_TRUE(audiotest::writeSound(strPath, c.nSfFormat, c.nChannels, 22050, samples)) << c.pszName;
        PcmGuard out;
        const bool bOk = decodeFile(strPath, out);
        EXPECT_EQ(c.nAlFormat != 0, bOk) << c.pszName;
        if (!bOk) {
            // A refusal must leave no buffer behind for the caller to free.
            EXPECT_EQ(nullptr, out.pcm.pData) << c.pszName;
            continue;
        }
        EXPECT_EQ(c.nAlFormat, out.pcm.nFormat) << c.pszName;
        EXPECT_EQ(22050, out.pcm.nFreq) << c.pszName;
        const bool b8 = c.nAlFormat == AL_FORMAT_MONO8 || c.nAlFormat == AL_FORMAT_STEREO8;
        // Byte size is frames times channels times bytes per sample. For example, s16.WAV gives
        // 3000 × 2 × 2 = 12000 bytes, and s8.wav gives 3000 × 2 × 1 = 6000.
        EXPECT_EQ(nFrames * c.nChannels * (b8 ? 1 : 2), out.pcm.nSize) << c.pszName;
        if (c.bExact) {
            EXPECT_EQ(0, std::memcmp(samples.data(), out.pcm.pData, samples.size() * 2)) << c.pszName;
        }
        if (b8) {  // unsigned 8-bit: the top byte of each sample, offset by 128
            EXPECT_EQ(static_cast<unsigned char>((samples[0] >> 8) + 128), out.pcm.pData[0]) << c.pszName;
        }
    }
}

// Each damaged file is cut from a valid one, so only truncation or the wrong content is tested.
// The source files are 8000 Hz mono 16-bit.
TEST(CDAudioDecoder, DamagedFilesAreRefused) {
    audiotest::TempDir oDir;
    const std::string strGood = oDir.file("good.wav");
    ASSERT_TRUE(audiotest::writeSound(strGood, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(800, 1)));
    const std::vector<unsigned char> wav = audiotest::readBytes(strGood);
    const std::string strOgg = oDir.file("good.ogg");
    ASSERT_TRUE(audiotest::writeSound(strOgg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, audiotest::pattern(8000, 1)));
    const std::vector<unsigned char> ogg = audiotest::readBytes(strOgg);
    const std::string strFlac = oDir.file("good.flac"), strAiff = oDir.file("good.aiff");
    ASSERT_TRUE(
        audiotest::writeSound(strFlac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(8000, 1)));
    ASSERT_TRUE(
        audiotest::writeSound(strAiff, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(8000, 1)));
    const std::vector<unsigned char> flac = audiotest::readBytes(strFlac), aiff = audiotest::readBytes(strAiff);
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};
    struct Case {
        const char* pszName;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"header-only.wav", std::vector<unsigned char>(wav.begin(), wav.begin() + 30)},
        {"half-data.wav", std::vector<unsigned char>(wav.begin(), wav.begin() + 44 + 400)},
        {"text.wav", text},
        {"text.ogg", text},
        {"empty.wav", {}},
        {"wav-named.ogg", std::vector<unsigned char>(wav.begin(), wav.begin() + 40)},
        {"cut.ogg", std::vector<unsigned char>(ogg.begin(), ogg.begin() + 60)},
        {"cut.flac", std::vector<unsigned char>(flac.begin(), flac.begin() + static_cast<long>(flac.size() / 2))},
        {"cut.aiff", std::vector<unsigned char>(aiff.begin(), aiff.begin() + static_cast<long>(aiff.size() / 2))},
    };
    for (const Case& c : cases) {
        const std::string strPath = oDir.file(c.pszName);
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        PcmGuard out;
        EXPECT_FALSE(decodeFile(strPath, out)) << c.pszName;
        EXPECT_EQ(nullptr, out.pcm.pData) << c.pszName;
    }
    PcmGuard missing;
    // A missing file is refused like a damaged one.
    EXPECT_FALSE(decodeFile(oDir.file("missing.wav"), missing));
}

TEST(CDAudioDecoder, DecodeLimitRefusesLargerSounds) {
    audiotest::TempDir oDir;
    const std::string strWav = oDir.file("a.wav"), strOgg = oDir.file("a.ogg");
    // 20000 mono 16-bit frames decode to 40000 bytes, which is over the 30000-byte limit set
    // below, so both readers must refuse.
    ASSERT_TRUE(audiotest::writeSound(strWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(20000, 1)));
    ASSERT_TRUE(audiotest::writeSound(strOgg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, audiotest::pattern(20000, 1)));
    const size_t nOld = maxPcmBytes();
    setMaxPcmBytes(30000);
    PcmGuard a, b;
    EXPECT_FALSE(decodeFile(strWav, a));
    EXPECT_FALSE(decodeFile(strOgg, b));
    // The old limit is restored before the last check so later tests see the default. Guard a is
    // reused safely because the refused decode left its pData null.
    setMaxPcmBytes(nOld);
    EXPECT_TRUE(decodeFile(strWav, a));
}
