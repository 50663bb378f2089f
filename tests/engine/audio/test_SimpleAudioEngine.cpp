// The audio facade: its operations over the whole stack, volume clamping, the type
// hash, packaged sounds, and the effect heard in OpenAL Soft's recorded output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "AudioFixtures.h"
#include "WaitUntil.h"
#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSimpleAudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCAutoreleasePool.h"
#include "support/CCFileUtils.h"

using namespace EngineAudio;

namespace {

// Fixture for the facade tests: each test writes two files into a temporary directory. The effect
// is 0.2 s of mono 16-bit WAV at 44.1 kHz (44100 / 5 = 8820 samples). The music is one second of
// stereo Ogg Vorbis at 22.05 kHz.
class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::waveOutputPath();
        CDAudioSession::reset();
        m_pAudio = SimpleAudioEngine::sharedEngine();
        m_effect = audiotest::pattern(44100 / 5, 1);
        m_strEffect = m_oDir.file("effect.wav");
        ASSERT_TRUE(audiotest::writeSound(m_strEffect, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, m_effect));
        m_strMusic = m_oDir.file("music.ogg");
        ASSERT_TRUE(audiotest::writeSound(m_strMusic, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050,
                                          audiotest::pattern(22050, 2, 5)));
    }
    void TearDown() override {
        // The delegate is cleared in TearDown as well, so that when an ASSERT ends a test early,
        // no pointer to that test's local PackagedFiles stays installed.
        e2d::CCFileUtils::sharedFileUtils()->setDelegate(nullptr);
        SimpleAudioEngine::end();
        e2d::CCPoolManager::sharedPoolManager()->pop();
    }
    static bool playing(unsigned int nId) { return cdSourceState(nId) == AL_PLAYING; }

    audiotest::TempDir m_oDir;
    SimpleAudioEngine* m_pAudio = nullptr;
    std::vector<short> m_effect;
    std::string m_strEffect;
    std::string m_strMusic;
};

// Serves one sound from memory, as the resource packages do.
class PackagedFiles : public e2d::CCFileUtilsDelegate {
public:
    // Serves a single name. fullPathForFilename returns the name unchanged, so the name passed to
    // playEffect is the lookup key, and only an exact match counts as existing.
    PackagedFiles(std::string strName, std::vector<unsigned char> bytes)
        : m_strName(std::move(strName)), m_bytes(std::move(bytes)) {}
    const char* fullPathForFilename(const char* pszFileName) override { return pszFileName; }
    bool isFileExist(const char* pszFilePath) override { return m_strName == pszFilePath; }
    // Returns a new[] copy for the caller. The size is set to 0 first, so a miss reports zero
    // bytes along with the null pointer.
    unsigned char* getFileData(const char* pszFileName, const char*, unsigned long* pSize) override {
        *pSize = 0;
        if (m_strName != pszFileName) return nullptr;
        unsigned char* pCopy = new unsigned char[m_bytes.size()];
        std::memcpy(pCopy, m_bytes.data(), m_bytes.size());
        *pSize = m_bytes.size();
        return pCopy;
    }

private:
    std::string m_strName;
    std::vector<unsigned char> m_bytes;
};

}  // namespace

// Values above 1 read back as 1 and values below 0 as 0, while NaN reads back as 1. Values in
// range are kept as given. Both volumes are clamped the same way.
TEST_F(SimpleAudioEngineTest, VolumesAreClamped) {
    struct Case {
        float fSet;
        float fRead;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 1.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        m_pAudio->setEffectsVolume(c.fSet);
        EXPECT_FLOAT_EQ(c.fRead, m_pAudio->getEffectsVolume()) << c.fSet;
        m_pAudio->setBackgroundMusicVolume(c.fSet);
        EXPECT_FLOAT_EQ(c.fRead, m_pAudio->getBackgroundMusicVolume()) << c.fSet;
    }
}

// The expected value is rebuilt from the run-time type name, which differs between compilers.
// Starting from 0, each upper-cased byte is folded in with h = h × 16777619 XOR byte, wrapping
// modulo 2^32.
TEST_F(SimpleAudioEngineTest, TypeHashOfTheRunTimeName) {
    unsigned int h = 0;
    for (const char* p = typeid(SimpleAudioEngine).name(); *p; ++p)
        h = (h * 16777619u) ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*p)));
    EXPECT_EQ(h, m_pAudio->getClassTypeInfo());
    EXPECT_EQ(m_pAudio, SimpleAudioEngine::sharedEngine());
}

// Playing the same file twice gives two sources but a single buffer. bufferForFile with false only
// looks the name up, which is why an unknown name gives CD_NO_BUFFER.
TEST_F(SimpleAudioEngineTest, EffectsLoadOncePlayOnDistinctSources) {
    const unsigned int a = m_pAudio->playEffect(m_strEffect.c_str());
    const unsigned int b = m_pAudio->playEffect(m_strEffect.c_str(), true);
    EXPECT_LT(a, CD_RESULT_MUTED);
    EXPECT_LT(b, CD_RESULT_MUTED);
    EXPECT_NE(a, b);
    CDBufferManager* pBuffers = CDSimpleAudioEngine::sharedEngine()->bufferManager();
    EXPECT_EQ(0, pBuffers->bufferForFile(m_strEffect.c_str(), false));
    EXPECT_EQ(CD_NO_BUFFER, pBuffers->bufferForFile("anything-else.wav", false));
    m_pAudio->pauseEffect(b);
    EXPECT_EQ(AL_PAUSED, cdSourceState(b));
    m_pAudio->resumeEffect(b);
    EXPECT_TRUE(playing(b));
    m_pAudio->pauseAllEffects();
    EXPECT_EQ(AL_PAUSED, cdSourceState(b));
    m_pAudio->resumeAllEffects();
    EXPECT_TRUE(playing(b));
    m_pAudio->stopEffect(b);
    EXPECT_EQ(AL_STOPPED, cdSourceState(b));
    const unsigned int c = m_pAudio->playEffect(m_strEffect.c_str(), true);
    // stopAllEffects also stops the looping effect c.
    m_pAudio->stopAllEffects();
    EXPECT_FALSE(playing(c));
    // Unloading removes the file's buffer mapping. Unloading a file that was never loaded does
    // nothing visible. Preloading maps the file again, and it gets id 0 again.
    m_pAudio->unloadEffect(m_strEffect.c_str());
    EXPECT_EQ(CD_NO_BUFFER, pBuffers->bufferForFile(m_strEffect.c_str(), false));
    m_pAudio->unloadEffect(m_oDir.file("never-loaded.wav").c_str());
    m_pAudio->preloadEffect(m_strEffect.c_str());
    EXPECT_EQ(0, pBuffers->bufferForFile(m_strEffect.c_str(), false));
}

// A missing file, the first 200 bytes of a valid WAV, and text saved under an .ogg name each make
// playEffect return 0xFEEDBAB, while a null path returns CD_RESULT_MUTED. Music that cannot be
// read leaves isBackgroundMusicPlaying false.
TEST_F(SimpleAudioEngineTest, BadFilesAreMuted) {
    const std::string strCut = m_oDir.file("cut.wav");
    const std::vector<unsigned char> bytes = audiotest::readBytes(m_strEffect);
    // The temporary ofstream writes the 200 bytes and closes at the end of the statement, so the
    // file is complete before playEffect reads it.
    std::ofstream(strCut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 200);
    const std::string strFake = m_oDir.file("fake.ogg");
    std::ofstream(strFake) << "this is not an ogg file";
    for (const std::string& strPath : {m_oDir.file("missing.wav"), strCut, strFake})
        EXPECT_EQ(0xFEEDBABu, m_pAudio->playEffect(strPath.c_str())) << strPath;
    EXPECT_EQ(CD_RESULT_MUTED, m_pAudio->playEffect(nullptr));
    m_pAudio->playBackgroundMusic(strFake.c_str(), true);
    EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, MusicOperations) {
    // Preloading does not start the music; only playBackgroundMusic does.
    EXPECT_TRUE(m_pAudio->willPlayBackgroundMusic());
    m_pAudio->preloadBackgroundMusic(m_strMusic.c_str());
    EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());
    m_pAudio->playBackgroundMusic(m_strMusic.c_str(), true);
    EXPECT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    m_pAudio->pauseBackgroundMusic();
    EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());
    m_pAudio->resumeBackgroundMusic();
    EXPECT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    m_pAudio->rewindBackgroundMusic();
    EXPECT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    // Whichever release flag stopBackgroundMusic gets, resume cannot restart stopped music.
    for (bool bRelease : {true, false}) {
        m_pAudio->playBackgroundMusic(m_strMusic.c_str(), true);
        m_pAudio->stopBackgroundMusic(bRelease);
        EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());
        m_pAudio->resumeBackgroundMusic();
        EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());
    }
}

// Mute set on the platform engine reaches its audio manager. Disabling it makes effects return
// CD_RESULT_MUTED. soundSourceForFile gives a source for a loadable file and null for a missing
// one.
TEST_F(SimpleAudioEngineTest, PlatformSideMuteAndEnable) {
    CDSimpleAudioEngine* pPlatform = CDSimpleAudioEngine::sharedEngine();
    pPlatform->setMute(true);
    EXPECT_TRUE(pPlatform->audioManager()->mute());
    pPlatform->setMute(false);
    pPlatform->setEnabled(false);
    EXPECT_EQ(CD_RESULT_MUTED, m_pAudio->playEffect(m_strEffect.c_str()));
    pPlatform->setEnabled(true);
    CDSoundSource* pSource = pPlatform->soundSourceForFile(m_strEffect.c_str());
    ASSERT_NE(nullptr, pSource);
    EXPECT_EQ(nullptr, pPlatform->soundSourceForFile(m_oDir.file("missing.wav").c_str()));
}

// The delegate serves the effect's bytes under a name that does not exist on disk, and the effect
// plays from them. A name the delegate does not know returns CD_RESULT_MUTED.
TEST_F(SimpleAudioEngineTest, PackagedSoundsPlay) {
    PackagedFiles oPackage("sound/boom.wav", audiotest::readBytes(m_strEffect));
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&oPackage);
    const unsigned int nId = m_pAudio->playEffect("sound/boom.wav");
    EXPECT_LT(nId, CD_RESULT_MUTED);
    EXPECT_EQ(CD_RESULT_MUTED, m_pAudio->playEffect("sound/other.wav"));
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(nullptr);
}

// The effects volume scales the effects' sources as they play and leaves the music alone.
TEST_F(SimpleAudioEngineTest, EffectsVolumeScalesOnlyTheEffects) {
    // The volume set before playing becomes the source's gain. A later change also reaches the
    // source that is already playing, while the music volume stays at 1.
    m_pAudio->setEffectsVolume(0.5f);
    const unsigned int nId = m_pAudio->playEffect(m_strEffect.c_str(), true);
    ASSERT_LT(nId, CD_RESULT_MUTED);
    auto gain = [](unsigned int nSource) {
        ALfloat f = -1;
        alGetSourcef(nSource, AL_GAIN, &f);
        return f;
    };
    EXPECT_FLOAT_EQ(0.5f, gain(nId));
    m_pAudio->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(0.25f, gain(nId));
    EXPECT_FLOAT_EQ(0.25f, m_pAudio->getEffectsVolume());
    EXPECT_FLOAT_EQ(1.0f, m_pAudio->getBackgroundMusicVolume());
    m_pAudio->stopEffect(nId);
}

// With the effects silenced, the recorded output still holds the whole song.
TEST_F(SimpleAudioEngineTest, SilencedEffectsLeaveTheMusicHeard) {
    // With the effects at volume 0, the music is played once and the test waits for it to end.
    // end() closes the device, after which the count of samples above 1000 in magnitude shows that
    // the music was not scaled down by the effects volume.
    m_pAudio->setEffectsVolume(0);
    m_pAudio->playBackgroundMusic(m_strMusic.c_str(), false);
    ASSERT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    ASSERT_TRUE(rztest::WaitUntil([&] { return !m_pAudio->isBackgroundMusicPlaying(); }));
    SimpleAudioEngine::end();  // closes the device: the wave file is complete
    const std::vector<short> mix = audiotest::readSound(audiotest::waveOutputPath());
    size_t nLoud = 0;
    for (short v : mix) nLoud += std::abs(v) > 1000;
    // The song is a second of loud stereo: most of its 2 x 44,100 output samples.
    EXPECT_GT(nLoud, 40000u) << "of " << mix.size() << " samples";
}

// The mix OpenAL Soft writes while an effect plays holds the effect's samples.
TEST_F(SimpleAudioEngineTest, RecordedOutputHoldsTheEffect) {
    const unsigned int nId = m_pAudio->playEffect(m_strEffect.c_str());
    ASSERT_LT(nId, CD_RESULT_MUTED);
    // The effect is not looped, so waiting for AL_STOPPED waits until all of it has been mixed.
    ASSERT_TRUE(rztest::WaitUntil([&] { return cdSourceState(nId) == AL_STOPPED; }));
    SimpleAudioEngine::end();  // closes the device: the wave file is complete
    int nChannels = 0;
    const std::vector<short> mix = audiotest::readSound(audiotest::waveOutputPath(), &nChannels);
    ASSERT_EQ(2, nChannels);
    size_t nStart = 0;
    while (nStart < mix.size() / 2 && std::abs(mix[nStart * 2]) < 200) ++nStart;
    ASSERT_LT(nStart + m_effect.size(), mix.size() / 2) << "no effect in the recording";
    // Each channel is the effect at one gain: correlation close to 1 at the best offset.
    for (int c = 0; c < 2; ++c) {
        double dBest = 0;
        for (int nShift = -2; nShift <= 2; ++nShift) {
            double dXY = 0, dXX = 0, dYY = 0;
            for (size_t i = 16; i < m_effect.size() - 16; ++i) {
                // The mix is interleaved, so a sample sits at frame × 2 + channel.
                const double x = m_effect[i], y = mix[(nStart + i + nShift) * 2 + c];
                dXY += x * y;
                dXX += x * x;
                dYY += y * y;
            }
            dBest = std::max(dBest, dXY / std::sqrt(dXX * dYY + 1e-9));
        }
        EXPECT_GT(dBest, 0.999) << "channel " << c;
    }
}
