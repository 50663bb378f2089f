// Scheduler under random changes made from inside its own callbacks: a model of
// which timers exist says, after every pass, which of them had to fire exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "SchedulerTestFixture.h"

using namespace e2dtest;

namespace {

// A target whose four timers and update all call back into the test.
class Churner : public CCObject {
public:
    explicit Churner(std::function<void(int)> onCall) : m_onCall(std::move(onCall)) {}
    void update(float) override { m_onCall(-1); }
    void tick0(float) { m_onCall(0); }
    void tick1(float) { m_onCall(1); }
    void tick2(float) { m_onCall(2); }
    void tick3(float) { m_onCall(3); }

private:
    std::function<void(int)> m_onCall;  // the selector's number, -1 for update
};

const e2d::SEL_SCHEDULE kSelectors[] = {schedule_selector(Churner::tick0), schedule_selector(Churner::tick1),
                                        schedule_selector(Churner::tick2), schedule_selector(Churner::tick3)};
const int kTargets = 4;
const int kFrames = 2000;

// One timer as the test knows it: a new generation each time it is scheduled anew.
struct ModelTimer {
    unsigned uGeneration;
    bool bFired;  // fired at least once: past its first (counting-only) step
};

class RandomSchedulerTest : public SchedulerTest {
protected:
    typedef std::pair<int, int> Key;  // target, selector

    // A random change to the scheduler, made from a callback; the model follows it.
    // A random change made by the callback of selector nSelfSel of target nSelf (both
    // -1 between frames); its own target and its own timer are picked more often.
    void randomChange(int nSelf, int nSelfSel) {
        const bool bSelf = nSelf >= 0 && pick(4) != 0;
        const int t = bSelf ? nSelf : pick(kTargets);
        const int s = bSelf && nSelfSel >= 0 && pick(2) == 0 ? nSelfSel : pick(4);
        Churner* pTarget = m_vecTargets[t];
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (!m_mapTimers.count(Key(t, s))) m_mapTimers[Key(t, s)] = ModelTimer{++m_uGenerations, false};
                m_pScheduler->scheduleSelector(kSelectors[s], pTarget, 0, false);
                break;
            case 4:
            case 5:
                m_mapTimers.erase(Key(t, s));
                m_pScheduler->unscheduleSelector(kSelectors[s], pTarget);
                break;
            case 6:
                for (int k = 0; k < 4; ++k) m_mapTimers.erase(Key(t, k));
                m_pScheduler->unscheduleAllForTarget(pTarget);
                break;
            case 7:
                if (pick(2) == 0) m_pScheduler->scheduleUpdateForTarget(pTarget, pick(3) - 1, false);
                else m_pScheduler->unscheduleUpdateForTarget(pTarget);
                break;
            case 8:
                m_setPausedInPass.insert(t);  // its timers may be skipped in this pass
                if (pick(3) == 0) m_pScheduler->pauseTarget(pTarget);
                else m_pScheduler->resumeTarget(pTarget);
                break;
            default:
                if (pick(30) == 0) {
                    m_mapTimers.clear();
                    m_pScheduler->unscheduleAll();
                }
                break;
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // A timer fired: it must be one the model holds, at most once per pass.
    void onFired(int t, int s) {
        std::map<Key, ModelTimer>::iterator it = m_mapTimers.find(Key(t, s));
        ASSERT_TRUE(it != m_mapTimers.end()) << "a removed timer fired: target " << t << " selector " << s;
        EXPECT_EQ(0, m_mapFiredInPass[Key(t, s)]++) << "fired twice in one pass: target " << t << " selector " << s;
        it->second.bFired = true;
    }

    std::mt19937 m_rng{20261212};
    std::vector<Churner*> m_vecTargets;
    std::map<Key, ModelTimer> m_mapTimers;
    std::map<Key, int> m_mapFiredInPass;
    std::set<int> m_setPausedInPass;
    unsigned m_uGenerations = 0;
};

}  // namespace

TEST_F(RandomSchedulerTest, EveryTimerThatLivesThroughAPassFiresOnceInIt) {
    for (int t = 0; t < kTargets; ++t) {
        // Timers fire with interval 0 on every step after their first; a callback makes
        // up to two changes, often to its own target (say, removing itself and another).
        m_vecTargets.push_back(new Churner([this, t](int s) {
            if (s >= 0) onFired(t, s);
            if (pick(4) != 0) return;
            randomChange(t, s);
            if (pick(2) == 0) randomChange(t, s);
        }));
    }
    for (int t = 0; t < kTargets; ++t) {
        for (int s = 0; s < 4; ++s) {
            m_mapTimers[Key(t, s)] = ModelTimer{++m_uGenerations, false};
            m_pScheduler->scheduleSelector(kSelectors[s], m_vecTargets[t], 0, false);
        }
        m_pScheduler->scheduleUpdateForTarget(m_vecTargets[t], t % 3 - 1, false);
    }
    unsigned uChecked = 0;
    for (int f = 0; f < kFrames && !HasFailure(); ++f) {
        for (int k = 0; k < 3; ++k) randomChange(-1, -1);  // between frames too: the walk never runs dry
        std::map<Key, ModelTimer> before = m_mapTimers;
        m_mapFiredInPass.clear();
        m_setPausedInPass.clear();
        for (int t = 0; t < kTargets; ++t)
            if (m_pScheduler->isTargetPaused(m_vecTargets[t])) m_setPausedInPass.insert(t);
        frame();
        for (const auto& entry : before) {
            const Key& key = entry.first;
            std::map<Key, ModelTimer>::const_iterator now = m_mapTimers.find(key);
            const bool bLived = now != m_mapTimers.end() && now->second.uGeneration == entry.second.uGeneration;
            if (!bLived || !entry.second.bFired || m_setPausedInPass.count(key.first)) continue;
            ++uChecked;
            EXPECT_EQ(1, m_mapFiredInPass[key])
                << "frame " << f << ": target " << key.first << " selector " << key.second << " lived through the pass";
        }
        if (pick(50) == 0) drain();
    }
    EXPECT_GT(uChecked, 2000u);  // the walk was really put to the test
    m_pScheduler->unscheduleAll();
    drain();
    for (Churner* pTarget : m_vecTargets) {
        EXPECT_EQ(1u, pTarget->retainCount());
        pTarget->release();
    }
}
