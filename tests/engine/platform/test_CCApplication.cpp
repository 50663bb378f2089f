// The application and the frame clocks: intervals, languages, the start of the
// main loop and the tick.
#include <cmath>

#include "../nodes/SceneTestEnv.h"
#include "platform/CCApplication.h"
#include "platform/CCCommon.h"
#include "platform/CCFrameClock.h"
#include "platform/CCHostConfig.h"

using namespace e2d;

namespace {

class CountingApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override {
        ++m_nLaunches;
        return m_bLaunchOk;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // The callback runs after m_nTicks is incremented and before the base tick, so a callback that
    // stops the clock at the third tick still lets that third tick reach the director.
    void tick(double duration) override {
        ++m_nTicks;
        m_dLastDuration = duration;
        if (m_onTick) m_onTick();
        CCApplication::tick(duration);
    }

    // Setting this to false makes applicationDidFinishLaunching report failure, which run must
    // answer by leaving the clock unstarted.
    bool m_bLaunchOk = true;
    int m_nLaunches = 0;
    int m_nTicks = 0;
    double m_dLastDuration = 0;
    std::function<void()> m_onTick;
};

class ApplicationTest : public e2dtest::SceneTest {
protected:
    // Clears the shared clock so a clock set up in one test cannot drive the next. The tests pass
    // clocks made with new and never delete them.
    void TearDown() override {
        CCFrameClock::setSharedFrameClock(nullptr);
        SceneTest::TearDown();
    }
};

// Intervals are counted in display refreshes: 0.25 s gives 15 and 1/30 s gives 2. Anything below
// one refresh, zero, negative or NaN comes out as 1, and 1e12 s stops at 1000000 rather than the
// 6e13 that multiplying by 60 would give.
TEST(FrameClockInterval, SecondsBecomeDisplayRefreshes) {
    struct {
        double seconds;
        int refreshes;
    } const cases[] = {
        {1.0 / 60, 1}, {0.25, 15}, {1.0 / 30, 2}, {0.001, 1}, {0, 1}, {-1, 1}, {std::nan(""), 1}, {1e12, 1000000},
    };
    for (const auto& c : cases) EXPECT_EQ(c.refreshes, CCFrameClock::intervalForSeconds(c.seconds)) << c.seconds;
}

TEST(EngineVersion, IsTheReleaseTheScriptsWereWrittenFor) { EXPECT_STREQ("2.2.3", engineVersion()); }

// Region and encoding suffixes do not change the result ("pt-BR", "zh_CN.UTF-8"). Codes with no
// table entry, whole words, the empty string and null all fall back to English. "hu:en" resolves
// by its leading "hu".
TEST(ApplicationLanguage, CodesMapToTheLanguageTable) {
    struct {
        const char* code;
        ccLanguageType language;
    } const cases[] = {
        {"nl-NL", kLanguageDutch},         {"pt-BR", kLanguagePortuguese}, {"sv", kLanguageEnglish},
        {"zh_CN.UTF-8", kLanguageChinese}, {"ja", kLanguageJapanese},      {"ar", kLanguageArabic},
        {"english", kLanguageEnglish},     {"", kLanguageEnglish},         {nullptr, kLanguageEnglish},
        {"hu:en", kLanguageHungarian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.language, CCApplication::languageFromCode(c.code)) << (c.code ? c.code : "null");
}

// Both getters read the host config when they are called, so changing the config after the app
// exists changes their answers. An unknown idiom reports iPhone. resetConfig restores the host for
// later tests.
TEST_F(ApplicationTest, LanguageAndPlatformComeFromTheHost) {
    CountingApp app;
    CCHostConfig config = CCHost::config();
    config.strLanguage = "pt-BR";
    config.nIdiom = kCCIdiomPad;
    CCHost::setConfig(config);
    EXPECT_EQ(kLanguagePortuguese, app.getCurrentLanguage());
    EXPECT_EQ(kTargetIpad, app.getTargetPlatform());
    config.nIdiom = kCCIdiomUnknown;
    CCHost::setConfig(config);
    EXPECT_EQ(kTargetIphone, app.getTargetPlatform());
    CCHost::resetConfig();
}

// sharedApplication returns the app constructed here. run returns 0 whether or not the launch
// succeeded, so isStarted is the only sign of the outcome. After stop, steps deliver nothing until
// a later run starts the clock again.
TEST_F(ApplicationTest, RunStartsTheLoopOnlyAfterASuccessfulLaunch) {
    CCSteppedFrameClock* clock = new CCSteppedFrameClock();
    CCFrameClock::setSharedFrameClock(clock);
    CountingApp app;
    EXPECT_EQ(&app, CCApplication::sharedApplication());
    app.m_bLaunchOk = false;
    EXPECT_EQ(0, app.run());
    EXPECT_FALSE(clock->isStarted());
    app.m_bLaunchOk = true;
    EXPECT_EQ(0, app.run());
    EXPECT_TRUE(clock->isStarted());
    clock->step();
    EXPECT_EQ(1, app.m_nTicks);
    // One step is one tick whose duration is one display period, and it advances the director by
    // exactly one frame.
    EXPECT_DOUBLE_EQ(CCFrameClock::kDisplayPeriod, app.m_dLastDuration);
    EXPECT_EQ(1u, m_pDirector->getTotalFrames());
    clock->stop();
    clock->step();
    EXPECT_EQ(1, app.m_nTicks) << "a stopped clock does not tick";
    app.run();
    clock->step();
    EXPECT_EQ(2, app.m_nTicks);
}

TEST_F(ApplicationTest, DirectorAnimationReachesTheClock) {
    CCSteppedFrameClock* clock = new CCSteppedFrameClock();
    CCFrameClock::setSharedFrameClock(clock);
    CountingApp app;
    // The director passes the interval on to the shared clock in refreshes, with the same
    // conversion as intervalForSeconds (0.25 s → 15).
    m_pDirector->setAnimationInterval(0.25);
    EXPECT_EQ(15, clock->getInterval());
    m_pDirector->setAnimationInterval(1.0 / 60);
    EXPECT_EQ(1, clock->getInterval());
}

TEST_F(ApplicationTest, RealTimeLoopRunsUntilStopped) {
    CCRealTimeFrameClock* clock = new CCRealTimeFrameClock();
    CCFrameClock::setSharedFrameClock(clock);
    CountingApp app;
    app.m_onTick = [&] {
        if (app.m_nTicks == 3) clock->stop();
    };
    // On a real-time clock, run blocks until the clock stops. Here that happens inside the third
    // tick, so run returns after exactly three ticks and three director frames.
    EXPECT_EQ(0, app.run());
    EXPECT_EQ(3, app.m_nTicks);
    EXPECT_FALSE(clock->isRunning());
    EXPECT_EQ(3u, m_pDirector->getTotalFrames());
}

// Replacing the shared clock from inside a tick ends the running real-time loop after that one
// tick. run still returns 0, and the new stepped clock stays shared.
TEST_F(ApplicationTest, ClockReplacedFromItsOwnTickEndsItsLoopSafely) {
    CCRealTimeFrameClock* clock = new CCRealTimeFrameClock();
    CCFrameClock::setSharedFrameClock(clock);
    CountingApp app;
    CCSteppedFrameClock* stepped = nullptr;
    app.m_onTick = [&] {
        if (!stepped) {
            stepped = new CCSteppedFrameClock();
            CCFrameClock::setSharedFrameClock(stepped);
        }
    };
    EXPECT_EQ(0, app.run());
    EXPECT_EQ(1, app.m_nTicks);
    EXPECT_EQ(stepped, CCFrameClock::sharedFrameClock());
}

}  // namespace
