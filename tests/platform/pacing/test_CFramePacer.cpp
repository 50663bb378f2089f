// Frame pacing over a fake clock, shell and director: one table of single refreshes
// (the worked example, late calls, zero drawing interval, no double draw, the sleep
// bounds, rates, a shell-less host, both clock wraps), then a run over many refreshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pacing/CFramePacer.h"

namespace {

// Answers clock readings from a list (the last one repeats) and records the rest.
class FakePacerHost : public IFramePacerHost {
public:
    uint32_t NowMs() override {
        const uint32_t u = m_vecNow[m_nReads < m_vecNow.size() ? m_nReads : m_vecNow.size() - 1];
        ++m_nReads;
        return u;
    }
    int LogicFps() override { return m_nFps; }
    int DrawInterval() override { return m_nDraw; }
    void LogicTick() override { ++m_nTicks; }
    void DrawFrame() override { ++m_nDraws; }
    void Sleep(double dSeconds) override { m_vecSleeps.push_back(dSeconds); }

    std::vector<uint32_t> m_vecNow;
    size_t m_nReads = 0;
    int m_nFps = 60;
    int m_nDraw = 16;
    int m_nTicks = 0;
    int m_nDraws = 0;
    std::vector<double> m_vecSleeps;
};

struct PacerCase {
    const char* pszName;
    int nFps, nDraw;
    FramePacerState before;
    std::vector<uint32_t> vecNow;  // the three readings
    double dDuration;
    bool bTick, bDraw;
    FramePacerState after;
    double dSleep;  // < 0: no sleep
};

const uint32_t kWrap31 = 0x7FFFFFF0u;  // 16 ms before the signed 32-bit wrap

// One row a case: name, rates, state before, clock readings, duration, then what happens.
// clang-format off
const PacerCase kCases[] = {
    {"worked example", 20, 100, {950, 900, false}, {1010, 1012, 1020}, 1.0 / 60,
     true, true, {1000, 1000, false}, 0.030 - (1.0 / 60 - 0.010)},
    {"2.5 intervals late: one tick on the grid", 20, 100, {1000, 1000, false}, {1125, 1125, 1125}, 0,
     true, true, {1100, 1100, false}, 0.025},
    {"draw interval 0 draws after a tick", 60, 0, {1000, 1000, false}, {1016, 1016, 1016}, 0,
     true, true, {1016, 1016, false}, -1},
    {"draw interval 0 without a tick draws nothing", 60, 0, {1016, 1016, false}, {1020, 1020, 1020}, 0,
     false, false, {1016, 1016, false}, -1},
    {"frame due but no tick since the last: no draw", 20, 10, {1000, 900, false}, {1020, 1020, 1020}, 0,
     false, false, {1000, 900, false}, -1},
    {"tick pending, frame not yet due: sleeps to the tick", 60, 33, {1000, 990, true}, {1010, 1010, 1010}, 0,
     false, false, {1000, 990, true}, 0.006},
    {"wait equal to the logic interval: no sleep", 20, 50, {950, 950, false}, {1000, 1000, 1000}, 0,
     true, true, {1000, 1000, false}, -1},
    {"wait past the display period's rest: no sleep", 20, 100, {1000, 1000, true}, {1040, 1040, 1040}, 1.0 / 60,
     false, false, {1000, 1000, true}, -1},
    {"negative duration subtracts nothing", 20, 100, {950, 900, false}, {1010, 1012, 1020}, -1,
     true, true, {1000, 1000, false}, 0.030},
    {"rate 7 is 142 ms: 141 ms is early", 7, 200, {1000, 1000, false}, {1141, 1141, 1141}, 0,
     false, false, {1000, 1000, false}, 0.001},
    {"rate 7 is 142 ms: 142 ms ticks", 7, 200, {1000, 1000, false}, {1142, 1142, 1142}, 0,
     true, false, {1142, 1000, true}, 0.058},
    {"rate 60 is 16 ms", 60, 100, {1000, 1000, false}, {1016, 1016, 1016}, 0,
     true, false, {1016, 1000, true}, -1},
    {"no shell: rates 0 tick and draw every call, never sleep", 0, 0, {0, 0, false}, {5, 5, 5}, 1.0 / 60,
     true, true, {5, 5, false}, -1},
    {"across the signed wrap after 24.8 days", 60, 16, {kWrap31, kWrap31, false},
     {kWrap31 + 32, kWrap31 + 32, kWrap31 + 36}, 0,
     true, true, {kWrap31 + 32, kWrap31 + 32, false}, 0.012},
    {"across the unsigned wrap after 49.7 days", 60, 16, {0xFFFFFFF0u, 0xFFFFFFF0u, false}, {0x10u, 0x10u, 0x14u}, 0,
     true, true, {0x10u, 0x10u, false}, 0.012},
    {"a clock that stepped back ticks at once", 60, 16, {5000, 5000, false}, {4000, 4000, 4000}, 0,
     true, true, {3992, 3992, false}, 0.008},
};
// clang-format on

TEST(CFramePacerTest, OneRefreshPerCase) {
    for (const PacerCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        FakePacerHost host;
        host.m_nFps = c.nFps;
        host.m_nDraw = c.nDraw;
        host.m_vecNow = c.vecNow;
        CFramePacer pacer(host);
        pacer.SetState(c.before);
        pacer.Tick(c.dDuration);

        EXPECT_EQ(3u, host.m_nReads);
        EXPECT_EQ(c.bTick ? 1 : 0, host.m_nTicks);
        EXPECT_EQ(c.bDraw ? 1 : 0, host.m_nDraws);
        EXPECT_EQ(c.after.uLastLogicMs, pacer.GetState().uLastLogicMs);
        EXPECT_EQ(c.after.uLastRenderMs, pacer.GetState().uLastRenderMs);
        EXPECT_EQ(c.after.bRenderPending, pacer.GetState().bRenderPending);
        if (c.dSleep < 0) {
            EXPECT_TRUE(host.m_vecSleeps.empty()) << host.m_vecSleeps[0];
        } else {
            ASSERT_EQ(1u, host.m_vecSleeps.size());
            EXPECT_NEAR(c.dSleep, host.m_vecSleeps[0], 1e-9);
        }
    }
}

TEST(CFramePacerTest, LogicIntervalIsIntegerDivision) {
    const struct {
        int nFps, nMs;
    } kRates[] = {{60, 16}, {7, 142}, {30, 33}, {1, 1000}, {1000, 1}, {2000, 0}, {0, 0}, {-5, 0}};
    for (const auto& r : kRates) EXPECT_EQ(r.nMs, CFramePacer::LogicIntervalMs(r.nFps)) << r.nFps;
}

// Many refreshes with time moving between them: ticks stay on the grid (never in
// bursts), frames never outnumber ticks, and a long stall costs one tick, not many.
TEST(CFramePacerTest, TicksKeepTheGridOverARun) {
    FakePacerHost host;
    host.m_nFps = 20;  // 50 ms
    host.m_nDraw = 100;
    CFramePacer pacer(host);
    pacer.SetState({1000, 1000, false});
    uint32_t uNow = 1000;
    int nTicksBefore = 0;
    for (int i = 0; i < 600; ++i) {
        uNow += (i == 300) ? 1234 : 7;  // one stall of 1.234 s
        host.m_vecNow = {uNow};
        host.m_nReads = 0;
        pacer.Tick(1.0 / 60);
        EXPECT_EQ(0u, (pacer.GetState().uLastLogicMs - 1000) % 50) << "refresh " << i;
        EXPECT_LE(host.m_nTicks - nTicksBefore, 1);
        nTicksBefore = host.m_nTicks;
        EXPECT_LE(host.m_nDraws, host.m_nTicks);
    }
    // 600 x 7 ms + 1227 ms more = 5427 ms of time: about one tick per 50 ms of the
    // 7 ms steps (the stall counts once).
    EXPECT_GE(host.m_nTicks, 80);
    EXPECT_LE(host.m_nTicks, 87);
}

}  // namespace
