// The audio manager: modes and the session, the music channel on the streaming
// player (loops, finish, same-path reload, pause and resume rules), interruptions and
// a lost context, resign handling, the buffer manager's ids, faders and groups.
#include <gtest/gtest.h>

#include <atomic>

#include "AudioFixtures.h"
#include "WaitUntil.h"
#include "audio/CDAudioFaders.h"
#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "base/CCAutoreleasePool.h"

using namespace EngineAudio;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // waveOutputPath is called first because OpenAL Soft reads its config only before the first
    // device opens. The session is reset so one test's simulated state does not leak into the
    // next. A 1 ms retry interval keeps the activation retries in the interruption test quick.
    void SetUp() override {
        audiotest::waveOutputPath();
        CDAudioSession::reset();
        CDAudioManager::setResumeRetryInterval(std::chrono::milliseconds(1));
        m_strMusic = m_oDir.file("music.wav");
        // A quarter second of stereo (22050 / 4 frames), short enough for the end and loop tests
        // to finish quickly.
        ASSERT_TRUE(audiotest::writeSound(m_strMusic, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050,
                                          audiotest::pattern(22050 / 4, 2)));
    }
    void TearDown() override {
        // Ending the shared manager lets the next configure call apply a fresh mode.
        CDAudioManager::end();
        e2d::CCPoolManager::sharedPoolManager()->pop();
    }
    CDAudioManager* manager(int nMode = AudioModeEffectsAndMusicIfNoOtherAudio) {
        CDAudioManager::configure(nMode);
        return CDAudioManager::sharedManager();
    }
    // 400 mono frames at 8000 Hz, or 0.05 s. The seed makes each file's samples differ. The result
    // of writeSound is not checked here.
    std::string soundFile(const std::string& strName, int nSeed = 1) {
        const std::string strPath = m_oDir.file(strName);
        audiotest::writeSound(strPath, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, audiotest::pattern(400, 1, nSeed));
        return strPath;
    }

    audiotest::TempDir m_oDir;
    std::string m_strMusic;
};

// Counts completion calls (they arrive on the player's thread).
class CompletionCounter : public e2d::CCObject {
public:
    void onFinished(e2d::CCObject*) { ++m_nCalls; }
    // Atomic because the count is written on the player's thread and read by WaitUntil on the test
    // thread.
    std::atomic<int> m_nCalls{0};
};

}  // namespace

// Category and music follow the mode. IfNoOtherAudio alone depends on other audio playing:
// SoloAmbient with music when there is none, Ambient without music when there is. An unknown mode
// (42) falls back to Ambient without music. Each case ends the manager so the next configure takes
// effect.
TEST_F(AudioManagerTest, ModeChoosesCategoryAndMusic) {
    struct Case {
        int nMode;
        bool bOtherAudio;
        const char* pszCategory;
        bool bWillPlay;
    } cases[] = {
        {AudioModeEffectsOnly, false, AVAudioSessionCategoryAmbient, false},
        {AudioModeEffectsAndMusic, true, AVAudioSessionCategorySoloAmbient, true},
        {AudioModeEffectsAndMusicIfNoOtherAudio, false, AVAudioSessionCategorySoloAmbient, true},
        {AudioModeEffectsAndMusicIfNoOtherAudio, true, AVAudioSessionCategoryAmbient, false},
        {AudioModeMediaPlayback, true, AVAudioSessionCategoryPlayback, true},
        {AudioModePlayAndRecord, false, AVAudioSessionCategoryPlayAndRecord, true},
        {42, true, AVAudioSessionCategoryAmbient, false},
    };
    for (const Case& c : cases) {
        CDAudioSession::sharedSession()->setOtherAudioPlaying(c.bOtherAudio);
        CDAudioManager* pManager = manager(c.nMode);
        EXPECT_EQ(AudioManagerInitialised, CDAudioManager::sharedManagerState());
        EXPECT_EQ(c.pszCategory, CDAudioSession::sharedSession()->category()) << c.nMode;
        EXPECT_EQ(c.bWillPlay, pManager->willPlayBackgroundMusic()) << c.nMode;
        CDAudioManager::end();
    }
}

TEST_F(AudioManagerTest, MusicPlaysToItsEndAndTellsTheListener) {
    CDAudioManager* pManager = manager();
    CompletionCounter* pListener = new CompletionCounter();
    pManager->setBackgroundMusicCompletionListener(pListener, callfuncO_selector(CompletionCounter::onFinished));
    pManager->playBackgroundMusic(m_strMusic.c_str(), false);
    // Non-looping music plays once, which shows as 0 loops.
    EXPECT_EQ(0, pManager->backgroundMusic()->numberOfLoops());
    EXPECT_TRUE(pManager->isBackgroundMusicPlaying());
    EXPECT_TRUE(rztest::WaitUntil([&] { return pListener->m_nCalls == 1; }));
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    // The listener is cleared before release so the player's thread cannot call into a freed
    // object.
    pManager->setBackgroundMusicCompletionListener(nullptr, nullptr);
    pListener->release();
}

TEST_F(AudioManagerTest, LoopingMusicStartsOverAndKeepsPlaying) {
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    // Looping music reports -1 loops.
    EXPECT_EQ(-1, pManager->backgroundMusic()->numberOfLoops());
    CDStreamPlayer* pPlayer = pManager->backgroundMusic()->audioSourcePlayer();
    ASSERT_NE(nullptr, pPlayer);
    double dLast = 0;
    bool bWrapped = false;
    // A wrap is a drop of more than 0.05 s between two readings, for example 0.24 then 0.01.
    // Waiting until the time passes 0.05 again shows playback went on after the restart.
    EXPECT_TRUE(rztest::WaitUntil([&] {
        const double dNow = pPlayer->currentTime();
        bWrapped = bWrapped || dNow + 0.05 < dLast;
        dLast = dNow;
        return bWrapped && dNow > 0.05;
    }));
    EXPECT_TRUE(pManager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, SamePathPausesAndRewindsTheSamePlayer) {
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    CDStreamPlayer* pPlayer = pManager->backgroundMusic()->audioSourcePlayer();
    ASSERT_TRUE(rztest::WaitUntil([&] { return pPlayer->currentTime() > 0.02; }));
    // Preloading the path that is already loaded keeps the same player but stops it and rewinds it
    // to 0.
    pManager->preloadBackgroundMusic(m_strMusic.c_str());
    EXPECT_EQ(pPlayer, pManager->backgroundMusic()->audioSourcePlayer());
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    EXPECT_NEAR(0.0, pPlayer->currentTime(), 1e-9);
    // Another text for the same file makes a new player.
    const std::string strOther = m_oDir.file("./music.wav");
    pManager->preloadBackgroundMusic(strOther.c_str());
    EXPECT_NE(nullptr, pManager->backgroundMusic()->audioSourcePlayer());
    EXPECT_EQ(strOther, pManager->backgroundMusic()->audioSourceFilePath());
}

TEST_F(AudioManagerTest, ResumeOnlyAfterPause) {
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    // Resume without an earlier pause changes nothing, and the music keeps playing.
    pManager->resumeBackgroundMusic();
    EXPECT_TRUE(pManager->isBackgroundMusicPlaying());
    pManager->pauseBackgroundMusic();
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    pManager->resumeBackgroundMusic();
    EXPECT_TRUE(pManager->isBackgroundMusicPlaying());
    pManager->pauseBackgroundMusic();
    pManager->stopBackgroundMusic();  // clears paused
    pManager->resumeBackgroundMusic();
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    pManager->setMute(true);
    // While muted, playBackgroundMusic does not start playback.
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
}

// With other audio playing in IfNoOtherAudio mode, music is loaded but never plays, not even after
// pause and resume. Sound effects still play, with a result below CD_RESULT_MUTED.
TEST_F(AudioManagerTest, OtherAudioLeavesMusicLoadedButSilent) {
    CDAudioSession::sharedSession()->setOtherAudioPlaying(true);
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_strMusic.c_str(), false);
    EXPECT_EQ(LongAudioLoaded, pManager->backgroundMusic()->state());
    EXPECT_EQ(0, pManager->backgroundMusic()->numberOfLoops());
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    pManager->pauseBackgroundMusic();
    pManager->resumeBackgroundMusic();
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    CDBufferManager oBuffers(pManager->soundEngine());
    const int nId = oBuffers.bufferForFile(soundFile("fx.wav").c_str(), true);
    EXPECT_LT(pManager->soundEngine()->playSound(nId, 0, 1, 0, 1, false), CD_RESULT_MUTED);
}

// A missing music file still moves the channel to LongAudioLoaded, with no player behind it.
// Volume, pause and resume must then do nothing and not crash.
TEST_F(AudioManagerTest, UnreadableMusicLeavesNoPlayer) {
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_oDir.file("missing.ogg").c_str(), true);
    EXPECT_EQ(LongAudioLoaded, pManager->backgroundMusic()->state());
    EXPECT_EQ(nullptr, pManager->backgroundMusic()->audioSourcePlayer());
    pManager->backgroundMusic()->setVolume(0.5f);
    pManager->pauseBackgroundMusic();
    pManager->resumeBackgroundMusic();
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, InterruptionReleasesAndRestoresTheContext) {
    CDAudioManager* pManager = manager();
    CDAudioSession* pSession = CDAudioSession::sharedSession();
    ALCcontext* pContext = pManager->soundEngine()->openALContext();
    struct Case {
        int nFailing;
        int nAttempts;
        bool bActiveAfter;
    } cases[] = {{0, 1, true}, {3, 4, true}, {20, 11, false}};
    for (const Case& c : cases) {
        pSession->simulateInterruptionBegin();
        EXPECT_TRUE(pManager->interrupted());
        EXPECT_EQ(nullptr, alcGetCurrentContext());
        pSession->failNextActivations(c.nFailing);
        const int nBefore = pSession->activationAttempts();
        pSession->simulateInterruptionEnd();
        EXPECT_EQ(c.nAttempts, pSession->activationAttempts() - nBefore) << c.nFailing;
        EXPECT_EQ(c.bActiveAfter, pSession->active()) << c.nFailing;
        EXPECT_EQ(pContext, alcGetCurrentContext()) << c.nFailing;
        EXPECT_FALSE(pManager->interrupted());
        // Clears the failures the capped case left unused, 20 − 11 = 9, before the next case.
        pSession->failNextActivations(0);
    }
}

TEST_F(AudioManagerTest, PlayingWithoutAContextRestoresIt) {
    CDAudioManager* pManager = manager();
    CDBufferManager oBuffers(pManager->soundEngine());
    const int nId = oBuffers.bufferForFile(soundFile("fx.wav").c_str(), true);
    ASSERT_NE(CD_NO_BUFFER, nId);
    CDAudioSession::sharedSession()->simulateInterruptionBegin();
    // Playing during an interruption fails with CD_RESULT_NO_SOURCE, but that call also restores
    // the context and clears the interrupted state, so the very next play succeeds.
    EXPECT_EQ(CD_RESULT_NO_SOURCE, pManager->soundEngine()->playSound(nId, 0, 1, 0, 1, false));
    EXPECT_FALSE(pManager->interrupted());
    EXPECT_EQ(pManager->soundEngine()->openALContext(), alcGetCurrentContext());
    EXPECT_LT(pManager->soundEngine()->playSound(nId, 0, 1, 0, 1, false), CD_RESULT_MUTED);
}

TEST_F(AudioManagerTest, ResignStopsAndBecomingActiveRestarts) {
    CDAudioManager* pManager = manager();
    // With ResignStopAndRestart, resigning stops the music and switches the category to Ambient.
    // Becoming active restarts the music under SoloAmbient, and terminating stops it again.
    pManager->setResignBehavior(ResignStopAndRestart, true);
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    e2d::CCNotificationCenter* pCenter = e2d::CCNotificationCenter::sharedNotificationCenter();
    pCenter->postNotification(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    EXPECT_EQ(AVAudioSessionCategoryAmbient, CDAudioSession::sharedSession()->category());
    pCenter->postNotification(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(pManager->isBackgroundMusicPlaying());
    EXPECT_EQ(AVAudioSessionCategorySoloAmbient, CDAudioSession::sharedSession()->category());
    pCenter->postNotification(UIApplicationWillTerminateNotification);
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
}

// Ids start at 0 and are handed out in order. Released ids are reused last released first. A
// lookup with false only finds an id already loaded and never loads. In the trace, c gets 1
// (released last), the missing file takes 0 and gives it back, d gets 0, and a then needs the
// fresh id 2.
TEST_F(AudioManagerTest, BufferIdsComeBackLastInFirstOut) {
    CDAudioManager* pManager = manager();
    CDBufferManager oBuffers(pManager->soundEngine());
    const std::string a = soundFile("a.wav", 1), b = soundFile("b.wav", 2), c = soundFile("c.wav", 3),
                      d = soundFile("d.wav", 4);
    const int nA = oBuffers.bufferForFile(a.c_str(), true), nB = oBuffers.bufferForFile(b.c_str(), true);
    EXPECT_EQ(0, nA);
    EXPECT_EQ(1, nB);
    EXPECT_EQ(nA, oBuffers.bufferForFile(a.c_str(), false));
    oBuffers.releaseBufferForFile(a.c_str());
    oBuffers.releaseBufferForFile(b.c_str());
    oBuffers.releaseBufferForFile(b.c_str());  // no longer loaded: nothing
    EXPECT_EQ(CD_NO_BUFFER, oBuffers.bufferForFile(a.c_str(), false));
    EXPECT_EQ(nB, oBuffers.bufferForFile(c.c_str(), true));
    // A file that does not load gives its id back for the next file.
    EXPECT_EQ(CD_NO_BUFFER, oBuffers.bufferForFile(m_oDir.file("missing.wav").c_str(), true));
    EXPECT_EQ(nA, oBuffers.bufferForFile(d.c_str(), true));
    EXPECT_EQ(2, oBuffers.bufferForFile(a.c_str(), true));
}

// Mute reaches the sound engine, the music channel and the channel sources. The music player's
// volume goes to 0 while muted and back to 1 after unmuting. Disabling stops the music and makes
// channel 2 return null.
TEST_F(AudioManagerTest, MuteAndEnableReachEffectsAndMusic) {
    CDAudioManager* pManager = manager();
    pManager->playBackgroundMusic(m_strMusic.c_str(), true);
    pManager->setMute(true);
    EXPECT_TRUE(pManager->soundEngine()->mute());
    EXPECT_TRUE(pManager->backgroundMusic()->mute());
    EXPECT_TRUE(pManager->audioSourceForChannel(1)->mute());
    EXPECT_EQ(0.0f, pManager->backgroundMusic()->audioSourcePlayer()->volume());
    pManager->setMute(false);
    EXPECT_EQ(1.0f, pManager->backgroundMusic()->audioSourcePlayer()->volume());
    pManager->setEnabled(false);
    EXPECT_FALSE(pManager->soundEngine()->enabled());
    EXPECT_FALSE(pManager->isBackgroundMusicPlaying());
    EXPECT_EQ(nullptr, pManager->audioSourceForChannel(2));
}

// Linear at 0.25 gives 2 + 4 × 0.25 = 3, and the S-curve passes the midpoint 4 at 0.5. Exponential
// follows start + (end − start) × (2^(10(t − 1)) − 0.001) near t = 0. A NaN t gives the end value,
// and an unknown type (7) gives 0.
TEST(CDFloatInterpolator, Curves) {
    const float s = 2.0f, e = 6.0f, fTiny = 1e-4f;
    struct Case {
        int nType;
        float fStart, fEnd, t, fExpected;
    } cases[] = {
        {InterpolationLinear, s, e, 0.0f, s},
        {InterpolationSCurve, s, e, 0.0f, s},
        {InterpolationExponential, s, e, 0.0f, s},
        {InterpolationExponential, e, s, 0.0f, e},
        {InterpolationLinear, s, e, 0.25f, 3.0f},
        {InterpolationSCurve, s, e, 0.5f, 4.0f},
        {InterpolationExponential, s, e, fTiny, s + (e - s) * (std::pow(2.0f, 10.0f * (fTiny - 1)) - 0.001f)},
        {InterpolationExponential, e, s, 0.5f, e + (s - e) * (1.0f - std::pow(2.0f, -5.0f))},
        {InterpolationLinear, s, e, 1.0f, e},
        {InterpolationSCurve, s, e, NAN, e},
        {7, s, e, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        CDFloatInterpolator oInterpolator(c.nType, c.fStart, c.fEnd);
        EXPECT_FLOAT_EQ(c.fExpected, oInterpolator.interpolate(c.t)) << c.nType << " " << c.t;
    }
    // 2^(10(t − 1)) falls just under 0.001 for a tiny t, so the rising exponential curve dips
    // slightly below its start, to about 1.9999 here.
    EXPECT_LT(CDFloatInterpolator(InterpolationExponential, s, e).interpolate(fTiny), s);
}

TEST_F(AudioManagerTest, FadersAndTargetGroups) {
    CDAudioManager* pManager = manager();
    // A linear fade of the master gain from 1 to 0. modify(0.25) gives 1 − 0.25 = 0.75.
    CDSoundEngineFader oFader(pManager->soundEngine(), InterpolationLinear, 1.0f, 0.0f);
    oFader.modify(0.25f);
    EXPECT_FLOAT_EQ(0.75f, pManager->soundEngine()->masterGain());
    oFader.modify(1.0f);
    EXPECT_FLOAT_EQ(0.0f, pManager->soundEngine()->masterGain());
    CDAudioInterruptTargetGroup oGroup;
    oGroup.addAudioInterruptTarget(pManager->audioSourceForChannel(1));
    oGroup.setMute(true);
    EXPECT_TRUE(pManager->audioSourceForChannel(1)->mute());
    // A target added while the group is muted is muted on joining.
    oGroup.addAudioInterruptTarget(pManager->soundEngine());  // added later: muted as well
    EXPECT_TRUE(pManager->soundEngine()->mute());
    EXPECT_TRUE(oGroup.mute());
    oGroup.removeAudioInterruptTarget(pManager->soundEngine());
    // Removing a target leaves it in its current state, so the engine stays muted after the group
    // unmutes. Only the targets still in the group are unmuted.
    oGroup.setMute(false);
    EXPECT_TRUE(pManager->soundEngine()->mute());
    EXPECT_FALSE(pManager->audioSourceForChannel(1)->mute());
}
