// Scheduler frame cost with 10,000 targets, each with a per-frame update (three
// priority lists) and an every-frame timer, against a plain loop calling the same
// callbacks through std::function in the same run. Also hosts the engine
// benchmarks' main, which prints each path's time over its reference's.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "director/CCScheduler.h"

using e2d::CCObject;
using e2d::CCScheduler;

namespace {

const float kFrameDelta = 1.0f / 60;

class BenchTarget : public CCObject {
public:
    void update(float dt) override { m_fSum += dt; }
    void tick(float elapsed) { m_fSum += elapsed; }
    float m_fSum = 0;
};

std::vector<BenchTarget*> makeTargets(int count) {
    std::vector<BenchTarget*> targets;
    for (int i = 0; i < count; ++i) targets.push_back(new BenchTarget());
    return targets;
}

// Spreads the updates over the three priority lists.
int targetPriority(size_t index) { return static_cast<int>(index % 3) - 1; }

void releaseTargets(std::vector<BenchTarget*>& targets) {
    for (BenchTarget* t : targets) t->release();
    targets.clear();
}

void Scheduler_Frame(benchmark::State& state) {
    std::vector<BenchTarget*> targets = makeTargets(static_cast<int>(state.range(0)));
    CCScheduler* scheduler = new CCScheduler();
    for (size_t i = 0; i < targets.size(); ++i) {
        scheduler->scheduleUpdateForTarget(targets[i], targetPriority(i), false);
        scheduler->scheduleSelector(schedule_selector(BenchTarget::tick), targets[i], 0, false);
    }
    scheduler->update(0);  // timers start counting
    for (auto _ : state) {
        scheduler->update(kFrameDelta);
        benchmark::ClobberMemory();
    }
    scheduler->release();
    benchmark::DoNotOptimize(targets[0]->m_fSum);
    releaseTargets(targets);
}

void Scheduler_Reference_StdFunctionLoop(benchmark::State& state) {
    std::vector<BenchTarget*> targets = makeTargets(static_cast<int>(state.range(0)));
    // The scheduler's calls in its order: the updates by priority (registration order
    // within one priority), then the timers in registration order.
    std::vector<std::function<void(float)>> calls;
    for (int priority = -1; priority <= 1; ++priority) {
        for (size_t i = 0; i < targets.size(); ++i) {
            BenchTarget* t = targets[i];
            if (targetPriority(i) == priority) calls.emplace_back([t](float dt) { t->update(dt); });
        }
    }
    for (BenchTarget* t : targets) calls.emplace_back([t](float dt) { t->tick(dt); });
    for (auto _ : state) {
        for (const auto& call : calls) call(kFrameDelta);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(targets[0]->m_fSum);
    releaseTargets(targets);
}

BENCHMARK(Scheduler_Frame)->Arg(10000)->Arg(1000);
BENCHMARK(Scheduler_Reference_StdFunctionLoop)->Arg(10000)->Arg(1000);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Scheduler_Frame/10000", "Scheduler_Reference_StdFunctionLoop/10000", "(aim <= 2)");
    r.TimeRatio("Scheduler_Frame/1000", "Scheduler_Reference_StdFunctionLoop/1000", "(aim <= 2)");
    r.TimeRatio("KmMat4_Multiply", "KmMat4_Reference_PlainProduct", "(aim <= 1.5)");
    r.TimeRatio("KmGL_PushMultiplyPop", "KmMat4_Reference_PlainProduct", "(aim <= 1.5)");
}

}  // namespace

// A matrix cycle takes tens of nanoseconds and a scheduler frame a fraction of a
// millisecond; one run of each side in a row could fall into a busy spell of a
// neighbour on the same core that the other side's run missed: every benchmark runs
// five times, the runs of all of them shuffled, and the fastest run of each side is
// compared.
int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(
        argc, argv, PrintSummary,
        {"--benchmark_repetitions=5", "--benchmark_min_time=0.2", "--benchmark_enable_random_interleaving=true"});
    e2d::CCPoolManager::purgePoolManager();
    return rc;
}
