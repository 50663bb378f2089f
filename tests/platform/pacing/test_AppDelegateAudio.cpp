// The application and the music: background pauses it, foreground resumes it, and an
// application that never played a sound does not start the audio stack for either.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "TempDir.h"
#include "audio/SimpleAudioEngine.h"
#include "director/CCDirector.h"
#include "pacing/AppDelegate.h"

using EngineAudio::SimpleAudioEngine;

TEST(AppDelegateAudioTest, BackgroundPausesTheMusicAndForegroundResumesIt) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // no sound from the test, device or not
    rztest::TempDir dir;
    const std::string strMusic = dir / "loop.wav";
    SF_INFO oInfo = {};
    oInfo.samplerate = 22050;
    oInfo.channels = 1;
    oInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<short> tone(22050 / 4);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<short>(8000 * std::sin(0.1 * static_cast<double>(i)));
    SNDFILE* pFile = sf_open(strMusic.c_str(), SFM_WRITE, &oInfo);
    ASSERT_NE(nullptr, pFile);
    sf_writef_short(pFile, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(pFile);

    {
        AppDelegate app;
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_FALSE(SimpleAudioEngine::isStarted());

        SimpleAudioEngine* pAudio = SimpleAudioEngine::sharedEngine();
        pAudio->playBackgroundMusic(strMusic.c_str(), true);
        ASSERT_TRUE(pAudio->isBackgroundMusicPlaying());
        app.applicationDidEnterBackground();
        EXPECT_FALSE(pAudio->isBackgroundMusicPlaying());
        app.applicationWillEnterForeground();
        EXPECT_TRUE(pAudio->isBackgroundMusicPlaying());

        // Music the game stopped, or paused itself, stays silent through a round trip.
        pAudio->stopBackgroundMusic();
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_FALSE(pAudio->isBackgroundMusicPlaying());
        pAudio->playBackgroundMusic(strMusic.c_str(), true);
        pAudio->pauseBackgroundMusic();
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_FALSE(pAudio->isBackgroundMusicPlaying());
    }
    // The application ended the audio stack with itself.
    EXPECT_FALSE(SimpleAudioEngine::isStarted());
    if (e2d::CCDirector::hasSharedDirector()) e2d::CCDirector::sharedDirector()->purgeDirector();
}
