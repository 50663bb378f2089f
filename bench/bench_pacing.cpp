// Frame pacing accuracy: 600 display refreshes at 60 Hz on the real-time frame clock,
// with the frame pacer deciding the logic ticks (60 a second, 16 ms drawing interval,
// its own sleeps), against the same clock ticking on every refresh without a pacer.
// Each reports how far the intervals between logic ticks stray from 1/60 s: the 50th
// and 99th percentile error in ms (counters p50_ms and p99_ms, and lines at the end).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CVxUtil.h"
#include "RatioReporter.h"
#include "pacing/CFramePacer.h"
#include "platform/CCApplication.h"
#include "platform/CCFrameClock.h"

namespace {

const int kRefreshes = 600;
const double kIdealMs = 1000.0 / 60;

using Clock = std::chrono::steady_clock;

struct Percentiles {
    double p50 = 0, p99 = 0;
};
Percentiles s_results[2];

// Error of each interval between the recorded ticks against 1/60 s.
Percentiles Errors(const std::vector<Clock::time_point>& vecTicks) {
    std::vector<double> vecErrors;
    for (size_t i = 1; i < vecTicks.size(); ++i) {
        const double dMs = std::chrono::duration<double, std::milli>(vecTicks[i] - vecTicks[i - 1]).count();
        vecErrors.push_back(std::fabs(dMs - kIdealMs));
    }
    Percentiles p;
    if (vecErrors.empty()) return p;
    std::sort(vecErrors.begin(), vecErrors.end());
    p.p50 = vecErrors[vecErrors.size() / 2];
    p.p99 = vecErrors[std::min(vecErrors.size() - 1, vecErrors.size() * 99 / 100)];
    return p;
}

// An application on the real-time clock: each refresh goes through the pacer (or
// straight to the tick without one) until the refresh count is reached.
class PacedApp : public e2d::CCApplication, private IFramePacerHost {
public:
    explicit PacedApp(bool bPaced) : m_bPaced(bPaced), m_pacer(*this) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void tick(double dDuration) override {
        if (m_bPaced) m_pacer.Tick(dDuration);
        else LogicTick();
        if (++m_nRefreshes >= kRefreshes) e2d::CCFrameClock::sharedFrameClock()->stop();
    }
    std::vector<Clock::time_point> m_vecTicks;

private:
    uint32_t NowMs() override { return TimeGetTime(); }
    int LogicFps() override { return 60; }
    int DrawInterval() override { return 16; }
    void LogicTick() override { m_vecTicks.push_back(Clock::now()); }
    void DrawFrame() override {}
    void Sleep(double dSeconds) override {
        const long lNs = static_cast<long>(dSeconds * 1e9);
        timespec ts = {lNs / 1000000000L, lNs % 1000000000L};
        nanosleep(&ts, nullptr);
    }

    bool m_bPaced;
    CFramePacer m_pacer;
    int m_nRefreshes = 0;
};

void Run(benchmark::State& state, bool bPaced) {
    for (auto _ : state) {
        PacedApp app(bPaced);
        e2d::CCFrameClock::sharedFrameClock()->startMainLoop();
        const Percentiles p = Errors(app.m_vecTicks);
        s_results[bPaced ? 1 : 0] = p;
        state.counters["ticks"] = static_cast<double>(app.m_vecTicks.size());
        state.counters["p50_ms"] = p.p50;
        state.counters["p99_ms"] = p.p99;
    }
}

void Pacing_Reference_TickEveryRefresh(benchmark::State& state) { Run(state, false); }
void Pacing_CFramePacer(benchmark::State& state) { Run(state, true); }

BENCHMARK(Pacing_Reference_TickEveryRefresh)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Pacing_CFramePacer)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintSummary(const rzbench::CRatioReporter&) {
    std::printf("pacing error of logic tick intervals against 1/60 s over %d refreshes:\n", kRefreshes);
    std::printf("  frame pacer:                p50 %.3f ms, p99 %.3f ms\n", s_results[1].p50, s_results[1].p99);
    std::printf("  reference (every refresh):  p50 %.3f ms, p99 %.3f ms\n", s_results[0].p50, s_results[0].p99);
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
