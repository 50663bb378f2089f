// The sound-effect engine on OpenAL Soft's wave output: the source pool and groups,
// round-robin stealing, the buffer table, gain and mute, and the caller-kept sources.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixtures.h"
#include "WaitUntil.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCString.h"
#include "base/CCValue.h"

using namespace EngineAudio;

namespace {

// Fixture for the engine tests: each test gets a new engine whose buffer 0 already holds one
// second of sound, so sound 0 can be played at once.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::waveOutputPath();
        m_pEngine = new CDSoundEngine();
        // An ASSERT in SetUp ends the test here if the engine did not come up, and every test
        // below relies on a working engine.
        ASSERT_TRUE(m_pEngine->functioning());
        // One second of mono 16-bit sound at 8 kHz in buffer 0.
        m_samples = audiotest::pattern(8000, 1);
        // Loads buffer 0, the buffer that playLooping and most of the tests below play.
        ASSERT_TRUE(load(0));
    }
    void TearDown() override {
        // Pops the current autorelease pool first, so the objects the test made with create() or
        // got back from the engine are dropped before the engine itself is released.
        e2d::CCPoolManager::sharedPoolManager()->pop();
        m_pEngine->release();
    }
    bool load(int nId) {
        // The size is in bytes: 8000 samples × 2 bytes = 16000 bytes, which at 8000 Hz mono 16-bit
        // is one second.
        return m_pEngine->loadBufferFromData(nId, m_samples.data(), AL_FORMAT_MONO16,
                                             static_cast<int>(m_samples.size() * 2), 8000);
    }
    // Plays buffer 0 looped at pitch 1, centre pan and gain 1. Because it loops, the source stays
    // AL_PLAYING for as long as the test runs, which the stealing and group tests depend on. The
    // result is either a source id or one of the CD_RESULT codes.
    ALuint playLooping(int nGroup = 0) { return m_pEngine->playSound(0, nGroup, 1.0f, 0.0f, 1.0f, true); }

    CDSoundEngine* m_pEngine = nullptr;
    std::vector<short> m_samples;
};

}  // namespace

// The defaults: a pool of 32 sources, a 64-entry buffer table, a single group that holds the whole
// pool, gain control working, not muted, and enabled.
TEST_F(SoundEngineTest, StartsWithThePoolTheTableAndOneGroup) {
    EXPECT_EQ(32, m_pEngine->sourceTotal());
    EXPECT_EQ(64, m_pEngine->bufferTotal());
    EXPECT_EQ(1u, m_pEngine->sourceGroupTotal());
    EXPECT_TRUE(m_pEngine->getGainWorks());
    EXPECT_FALSE(m_pEngine->mute());
    EXPECT_TRUE(m_pEngine->enabled());
}

// Once all 32 sources in the one group are busy, each new effect takes a source in round-robin
// order. The 33rd play reuses ids[0] and the 34th reuses ids[1], and the taken source goes on
// playing the new effect.
TEST_F(SoundEngineTest, TheThirtyThirdEffectTakesOverTheFirstSource) {
    std::vector<ALuint> ids;
    for (int i = 0; i < 32; ++i) ids.push_back(playLooping());
    // A sorted copy plus std::unique checks that the 32 plays got 32 distinct source ids.
    std::vector<ALuint> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::unique(sorted.begin(), sorted.end()));
    for (ALuint id : ids) {
        EXPECT_NE(CD_RESULT_MUTED, id);
        EXPECT_NE(CD_RESULT_NO_SOURCE, id);
        EXPECT_EQ(AL_PLAYING, cdSourceState(id));
    }
    EXPECT_EQ(ids[0], playLooping());
    EXPECT_EQ(AL_PLAYING, cdSourceState(ids[0]));
    EXPECT_EQ(ids[1], playLooping());
}

// What an effect is started with lands on its source: pitch and gain unchanged, the
// pan as the x of the position, the loop flag.
TEST_F(SoundEngineTest, EffectParametersReachTheSource) {
    struct Case {
        float fPitch, fPan, fGain;
        bool bLoop;
    } cases[] = {{1.0f, 0.0f, 1.0f, false}, {1.5f, -1.0f, 0.25f, true}, {0.5f, 0.75f, 0.0f, false}};
    for (const Case& c : cases) {
        const ALuint id = m_pEngine->playSound(0, 0, c.fPitch, c.fPan, c.fGain, c.bLoop);
        // Valid source ids sit below the result codes. Stopping here keeps the test from querying
        // a result code as if it were a source.
        ASSERT_LT(id, CD_RESULT_MUTED);
        // Each sentinel differs from every expected value, so an out-parameter that OpenAL left
        // untouched makes the check fail.
        ALfloat fPitch = -1, fGain = -1, x = -9, y = -9, z = -9;
        ALint nLoop = -1, nBuffer = 0;
        alGetSourcef(id, AL_PITCH, &fPitch);
        alGetSourcef(id, AL_GAIN, &fGain);
        alGetSource3f(id, AL_POSITION, &x, &y, &z);
        alGetSourcei(id, AL_LOOPING, &nLoop);
        // A non-zero AL_BUFFER shows that the loaded buffer was attached to the source.
        alGetSourcei(id, AL_BUFFER, &nBuffer);
        EXPECT_FLOAT_EQ(c.fPitch, fPitch) << c.fPan;
        EXPECT_FLOAT_EQ(c.fGain, fGain) << c.fPan;
        EXPECT_FLOAT_EQ(c.fPan, x);
        EXPECT_EQ(0.0f, y);
        EXPECT_EQ(0.0f, z);
        EXPECT_EQ(c.bLoop ? AL_TRUE : AL_FALSE, nLoop) << c.fPan;
        EXPECT_NE(0, nBuffer);
    }
}

// The counts {2, 30} give group 0 two sources and group 1 thirty, which uses the whole pool of 32.
TEST_F(SoundEngineTest, GroupsSplitThePoolAndCountsAreChecked) {
    const int counts[] = {2, 30};
    ASSERT_TRUE(m_pEngine->defineSourceGroups(counts, 2));
    EXPECT_EQ(2u, m_pEngine->sourceGroupTotal());
    // Group 0 is made non-interruptible, so its playing sources cannot be taken. The third play
    // then fails with CD_RESULT_NO_SOURCE instead of stealing a source.
    m_pEngine->setSourceGroupNonInterruptible(0, true);
    const ALuint a = playLooping(0), b = playLooping(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(CD_RESULT_NO_SOURCE, playLooping(0));  // both playing, none may be taken
    // With only groups 0 and 1 defined, group 2 does not exist.
    EXPECT_EQ(CD_RESULT_NO_SOURCE, playLooping(2));  // no such group
    m_pEngine->stopSound(a);
    // Stopping a frees its source, and the next play in group 0 gets that same source back.
    EXPECT_EQ(a, playLooping(0));
    // Counts that name more sources than exist are refused and the groups stay.
    struct Case {
        std::vector<int> counts;
    } bad[] = {{{33}}, {{16, 17}}, {{-1, 4}}};
    for (const Case& c : bad)
        EXPECT_FALSE(m_pEngine->defineSourceGroups(c.counts.data(), static_cast<int>(c.counts.size())));
    // A refused definition keeps the earlier groups and leaves the source b, which is already
    // playing, alone.
    EXPECT_EQ(2u, m_pEngine->sourceGroupTotal());
    EXPECT_EQ(AL_PLAYING, cdSourceState(b));
}

// The array form: numbers of any kind give their counts, anything else counts as 0.
TEST_F(SoundEngineTest, GroupsFromAnArrayOfNumbers) {
    // The counts are 3, the string "7" and 2.9. The string counts as 0, so group 1 ends up with no
    // source, while the double still gives group 2 at least one source.
    e2d::CCArray* pCounts = e2d::CCArray::create();
    pCounts->addObject(e2d::CCInteger::create(3));
    pCounts->addObject(e2d::CCString::create("7"));
    pCounts->addObject(e2d::CCDouble::create(2.9));
    ASSERT_TRUE(m_pEngine->defineSourceGroups(pCounts));
    ASSERT_EQ(3u, m_pEngine->sourceGroupTotal());
    // Group 0 holds 3 sources, so three plays in it get three different ids.
    const ALuint a = playLooping(0), b = playLooping(0), c = playLooping(0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(CD_RESULT_NO_SOURCE, playLooping(1));  // the string's group has no source
    EXPECT_NE(CD_RESULT_NO_SOURCE, playLooping(2));
    // Adding 40 takes the total past the 32 sources that exist.
    pCounts->addObject(e2d::CCFloat::create(40.0f));  // more sources than exist: refused
    EXPECT_FALSE(m_pEngine->defineSourceGroups(pCounts));
    EXPECT_EQ(3u, m_pEngine->sourceGroupTotal());
}

// Passing true to setSourceGroupEnabled silences the group: its playing source stops, plays return
// CD_RESULT_MUTED, and sourceGroupEnabled reports true. Passing false lifts the silence. Group 7
// does not exist and reports false.
TEST_F(SoundEngineTest, SilencedGroupRefusesUntilReleased) {
    const ALuint a = playLooping();
    m_pEngine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(m_pEngine->sourceGroupEnabled(0));
    EXPECT_EQ(AL_STOPPED, cdSourceState(a));
    EXPECT_EQ(CD_RESULT_MUTED, playLooping());
    m_pEngine->setSourceGroupEnabled(0, false);
    EXPECT_NE(CD_RESULT_MUTED, playLooping());
    EXPECT_FALSE(m_pEngine->sourceGroupEnabled(7));
}

// In each case here, loading an id at or past the table's end grows the table to the smallest
// multiple of 16 above that id. So 63 still fits in 64, 64 gives 80, 80 gives 96, 97 gives 112 and
// 140 gives 144.
TEST_F(SoundEngineTest, BufferTableGrowsInStepsOfSixteen) {
    struct Case {
        int nId;
        int nTotalAfter;
    } cases[] = {{63, 64}, {64, 80}, {80, 96}, {97, 112}, {140, 144}};
    for (const Case& c : cases) {
        EXPECT_TRUE(load(c.nId)) << c.nId;
        EXPECT_EQ(c.nTotalAfter, m_pEngine->bufferTotal()) << c.nId;
        EXPECT_TRUE(m_pEngine->validateBufferId(c.nId)) << c.nId;
    }
    // A negative id is refused outright.
    EXPECT_FALSE(m_pEngine->loadBufferFromData(-1, m_samples.data(), AL_FORMAT_MONO16, 2, 8000));
    // Null data is refused, and the buffer slot is marked BufferFailed.
    EXPECT_FALSE(m_pEngine->loadBufferFromData(5, nullptr, AL_FORMAT_MONO16, 2, 8000));
    EXPECT_EQ(BufferFailed, m_pEngine->bufferState(5));
    // Playing a failed buffer, or an id far beyond the table, returns CD_RESULT_MUTED and not
    // CD_RESULT_NO_SOURCE.
    EXPECT_EQ(CD_RESULT_MUTED, m_pEngine->playSound(5, 0, 1, 0, 1, false));
    EXPECT_EQ(CD_RESULT_MUTED, m_pEngine->playSound(500, 0, 1, 0, 1, false));
}

// The expected seconds follow bytes ÷ (8000 × channels × bytes per sample). That gives 16000/16000
// = 1 for mono16, 16000/32000 = 0.5 for stereo16, 16000/8000 = 2 for mono8 and 16000/16000 = 1 for
// stereo8.
TEST_F(SoundEngineTest, DurationFollowsTheFormat) {
    struct Case {
        ALenum nFormat;
        float fSeconds;
    } cases[] = {
        {AL_FORMAT_MONO16, 1.0f}, {AL_FORMAT_STEREO16, 0.5f}, {AL_FORMAT_MONO8, 2.0f}, {AL_FORMAT_STEREO8, 1.0f}};
    for (const Case& c : cases) {
        // Each case reloads id 3, replacing what the previous case loaded there. The 16000 bytes
        // are exactly the fixture's 8000 shorts.
        ASSERT_TRUE(m_pEngine->loadBufferFromData(3, m_samples.data(), c.nFormat, 16000, 8000));
        EXPECT_FLOAT_EQ(c.fSeconds, m_pEngine->bufferDurationInSeconds(3));
        EXPECT_EQ(16000, m_pEngine->bufferSizeInBytes(3));
        EXPECT_EQ(8000, m_pEngine->bufferFrequencyInHertz(3));
    }
    // The result is -1 both for an id inside the table that was never loaded (40 < 64) and for a
    // negative id.
    EXPECT_EQ(-1.0f, m_pEngine->bufferDurationInSeconds(40));
    EXPECT_EQ(-1, m_pEngine->bufferSizeInBytes(-3));
}

// Unloading a buffer that a source is playing leaves that source not playing and with no buffer
// attached (AL_BUFFER 0). The slot becomes BufferEmpty, so playing it again returns
// CD_RESULT_MUTED. Id 64 is past the 64-entry table and is refused.
TEST_F(SoundEngineTest, UnloadingDetachesPlayingSources) {
    const ALuint a = playLooping();
    EXPECT_TRUE(m_pEngine->unloadBuffer(0));
    EXPECT_EQ(BufferEmpty, m_pEngine->bufferState(0));
    EXPECT_NE(AL_PLAYING, cdSourceState(a));
    ALint nBuffer = -1;
    alGetSourcei(a, AL_BUFFER, &nBuffer);
    EXPECT_EQ(0, nBuffer);
    EXPECT_EQ(CD_RESULT_MUTED, playLooping());
    EXPECT_FALSE(m_pEngine->unloadBuffer(64));
}

TEST_F(SoundEngineTest, PauseResumeAndStop) {
    const ALuint a = playLooping();
    // resumeSound acts only on a paused source. On a playing source, and on the stopped one
    // further down, it changes nothing.
    m_pEngine->resumeSound(a);  // playing: nothing happens
    EXPECT_EQ(AL_PLAYING, cdSourceState(a));
    m_pEngine->pauseSound(a);
    EXPECT_EQ(AL_PAUSED, cdSourceState(a));
    m_pEngine->resumeSound(a);
    EXPECT_EQ(AL_PLAYING, cdSourceState(a));
    m_pEngine->stopSound(a);
    m_pEngine->resumeSound(a);  // stopped: stays stopped
    EXPECT_EQ(AL_STOPPED, cdSourceState(a));
    const ALuint b = playLooping();
    m_pEngine->pauseAllSounds();
    EXPECT_EQ(AL_PAUSED, cdSourceState(b));
    m_pEngine->resumeAllSounds();
    EXPECT_EQ(AL_PLAYING, cdSourceState(b));
    // Passing a result code as the source id must leave no OpenAL error pending, as the alGetError
    // check below shows.
    m_pEngine->stopSound(CD_RESULT_NO_SOURCE);  // names no source: cleared, nothing else
    EXPECT_EQ(AL_NO_ERROR, alGetError());
    // Disabling the engine stops sources that are playing, and new plays return CD_RESULT_MUTED
    // until it is enabled again.
    m_pEngine->setEnabled(false);
    EXPECT_EQ(AL_STOPPED, cdSourceState(b));
    EXPECT_EQ(CD_RESULT_MUTED, playLooping());
    m_pEngine->setEnabled(true);
    EXPECT_NE(CD_RESULT_MUTED, playLooping());
}

// In the first case, muting and then unmuting brings back 0.5. In the second, the 0.3 set while
// muted is reported by masterGain at once, yet the sources stay silent until unmute and then play
// at 0.5 × 0.3.
TEST_F(SoundEngineTest, MuteRemembersTheMasterGain) {
    struct Case {
        float fBefore;
        float fWhileMuted;  // < 0: not set while muted
        float fRestored;
    } cases[] = {{0.5f, -1.0f, 0.5f}, {0.8f, 0.3f, 0.3f}};
    // The master gain reaches the engine's sources (times their own gain), never the
    // listener, which other players share.
    const ALuint nSource = m_pEngine->playSound(0, 0, 1.0f, 0.0f, 0.5f, true);
    ASSERT_LT(nSource, CD_RESULT_MUTED);
    auto sourceGain = [&] {
        ALfloat f = -1;
        alGetSourcef(nSource, AL_GAIN, &f);
        return f;
    };
    for (const Case& c : cases) {
        m_pEngine->setMasterGain(c.fBefore);
        // A source's gain is its own gain times the master gain: 0.5 × 0.5 = 0.25, and 0.5 × 0.8 =
        // 0.4.
        EXPECT_FLOAT_EQ(0.5f * c.fBefore, sourceGain());
        m_pEngine->setMute(true);
        EXPECT_EQ(0.0f, sourceGain());
        if (c.fWhileMuted >= 0) m_pEngine->setMasterGain(c.fWhileMuted);
        EXPECT_FLOAT_EQ(c.fRestored, m_pEngine->masterGain());
        EXPECT_EQ(0.0f, sourceGain());
        m_pEngine->setMute(false);
        EXPECT_FLOAT_EQ(0.5f * c.fRestored, sourceGain());
        ALfloat fListener = -1;
        alGetListenerf(AL_GAIN, &fListener);
        EXPECT_EQ(1.0f, fListener);
    }
    m_pEngine->stopSound(nSource);
}

// Group 0 is given just 2 sources. The kept source is retained so that it outlives the pool pops.
TEST_F(SoundEngineTest, KeptSourcesAreLockedOutOfTheirGroup) {
    const int counts[] = {2};
    ASSERT_TRUE(m_pEngine->defineSourceGroups(counts, 1));
    CDSoundSource* pKept = m_pEngine->soundSourceForSound(0, 0);
    ASSERT_NE(nullptr, pKept);
    pKept->retain();
    EXPECT_EQ(0, pKept->soundId());
    // The duration is one second, from the fixture's 16000 bytes of mono 16-bit at 8000 Hz.
    EXPECT_FLOAT_EQ(1.0f, pKept->durationInSeconds());
    pKept->setPan(0.25f);
    EXPECT_FLOAT_EQ(0.25f, pKept->pan());
    pKept->setMute(true);
    // A gain set while the source is muted is stored and reported, and unmuting keeps it at 0.4.
    pKept->setGain(0.4f);
    EXPECT_FLOAT_EQ(0.4f, pKept->gain());
    pKept->setMute(false);
    EXPECT_FLOAT_EQ(0.4f, pKept->gain());
    EXPECT_TRUE(pKept->play());
    EXPECT_TRUE(pKept->isPlaying());
    // The group's other source is all that is left, however often we ask.
    const ALuint other = playLooping();
    EXPECT_NE(pKept->sourceId(), other);
    // With one of the group's two sources kept, round-robin has only one candidate, so asking
    // again steals that same source.
    EXPECT_EQ(other, playLooping());
    CDSoundSource* pSecond = m_pEngine->soundSourceForSound(0, 0);
    ASSERT_NE(nullptr, pSecond);
    pSecond->retain();
    // A second kept source takes the group's last free source. From then on plays return
    // CD_RESULT_NO_SOURCE, and soundSourceForSound returns null, as it also does for group 9,
    // which does not exist.
    EXPECT_EQ(CD_RESULT_NO_SOURCE, playLooping());
    EXPECT_EQ(nullptr, m_pEngine->soundSourceForSound(0, 0));
    EXPECT_EQ(nullptr, m_pEngine->soundSourceForSound(0, 9));
    pSecond->release();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    // Once pSecond's last reference goes with the release and the pool pop, its source is back in
    // group 0 and plays succeed again.
    EXPECT_NE(CD_RESULT_NO_SOURCE, playLooping());
    pKept->setEnabled(false);
    // A disabled kept source stops playing and refuses to play.
    EXPECT_FALSE(pKept->isPlaying());
    EXPECT_FALSE(pKept->play());
    pKept->release();
}

TEST_F(SoundEngineTest, AsynchronousLoadReportsProgressAndCompletion) {
    audiotest::TempDir oDir;
    std::vector<CDBufferLoadRequest> requests;
    for (int i = 0; i < 3; ++i) {
        const std::string strPath = oDir.file("s" + std::to_string(i) + ".wav");
        ASSERT_TRUE(
            audiotest::writeSound(strPath, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(800, 1, i)));
        requests.emplace_back(10 + i, strPath.c_str());
    }
    requests.emplace_back(13, oDir.file("missing.wav").c_str());
    m_pEngine->loadBuffersAsynchronously(requests);
    m_pEngine->waitForAsynchLoad();
    EXPECT_FLOAT_EQ(1.0f, m_pEngine->asynchLoadProgress());
    for (int i = 10; i < 13; ++i) EXPECT_TRUE(m_pEngine->validateBufferId(i)) << i;
    EXPECT_FALSE(m_pEngine->validateBufferId(13));
}

// A fresh process with no usable device: the engine is not functioning and refuses.
TEST(SoundEngineNoDevice, RefusesToLoadAndPlay) {
    // The threadsafe style re-runs the test binary for the child process. The environment set
    // inside the block therefore reaches OpenAL in a process that has not opened a device yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // ALSOFT_DRIVERS names a backend that does not exist, and ALSOFT_CONF is removed. The child
    // exits 0 only if all three refusals hold, so a crash in stopSound or release also fails the
    // check.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            unsetenv("ALSOFT_CONF");
            CDSoundEngine* pEngine = new CDSoundEngine();
            const short data[4] = {};
            const bool bRefused = !pEngine->functioning() &&
                                  !pEngine->loadBufferFromData(0, data, AL_FORMAT_MONO16, 8, 8000) &&
                                  pEngine->playSound(0, 0, 1, 0, 1, false) == CD_RESULT_MUTED;
            pEngine->stopSound(1);
            pEngine->release();
            std::exit(bRefused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
