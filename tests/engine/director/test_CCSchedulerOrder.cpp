// Scheduler ordering rules that callbacks and bulk removal can disturb: the timer
// walk after removals of earlier timers, the place of a target scheduled again
// after losing its timers, the order in which bulk removal lets targets go, timers
// added and removed during the walk and the order after many removals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchedulerTestFixture.h"

using namespace e2dtest;

namespace {

// Owned only by the scheduler; logs "name~" when destroyed.
class Mortal : public CCObject {
public:
    Mortal(const std::string& strName, std::vector<std::string>* pLog) : m_strName(strName), m_pLog(pLog) {}
    ~Mortal() override { m_pLog->push_back(m_strName + "~"); }
    void tick(float) {}

private:
    std::string m_strName;
    std::vector<std::string>* m_pLog;
};

}  // namespace

TEST_F(SchedulerTest, FirstTimerRemovingItselfAndAnotherLeavesTheRestToRunInThePass) {
    struct Case {
        e2d::SEL_SCHEDULE removedToo;
        Log expected;
    } cases[] = {
        {kTickC, {"t.a@0.25", "t.b@0.25", "t.d@0.25", "t.b@0.50", "t.d@0.50"}},
        {kTickB, {"t.a@0.25", "t.c@0.25", "t.d@0.25", "t.c@0.50", "t.d@0.50"}},
        {kTickD, {"t.a@0.25", "t.b@0.25", "t.c@0.25", "t.b@0.50", "t.c@0.50"}},
    };
    for (const Case& c : cases) {
        CCScheduler* s = new CCScheduler();
        Ticker* t = ticker("t");
        for (e2d::SEL_SCHEDULE sel : {kTickA, kTickB, kTickC, kTickD}) s->scheduleSelector(sel, t, 0, false);
        t->m_onA = [s, t, &c] {
            s->unscheduleSelector(kTickA, t);
            s->unscheduleSelector(c.removedToo, t);
        };
        for (float fNow : {0.0f, 0.25f, 0.5f}) {
            m_fNow = fNow;
            s->update(fNow == 0 ? 0 : 0.25f);
        }
        EXPECT_EQ(c.expected, takeLog());
        s->release();
    }
}

TEST_F(SchedulerTest, TargetEmptiedAndScheduledAgainInOnePassTakesANewPlaceAtTheEnd) {
    Ticker* x = ticker("x");
    Ticker* y = ticker("y");
    Ticker* z = ticker("z");
    for (Ticker* t : {x, y, z}) m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    bool bDone = false;
    z->m_onA = [&] {
        if (bDone) return;
        bDone = true;
        m_pScheduler->unscheduleSelector(kTickA, x);  // x's element is left without timers
        m_pScheduler->scheduleSelector(kTickB, x, 0, false);
    };
    runUntil(0.75f);
    // x's new timer is stepped at the end of the same pass (it starts counting there)
    // and fires from the next frame on, after the others.
    EXPECT_EQ((Log{"x.a@0.25", "y.a@0.25", "z.a@0.25", "y.a@0.50", "z.a@0.50", "x.b@0.50", "y.a@0.75", "z.a@0.75",
                   "x.b@0.75"}),
              takeLog());
    m_pScheduler->unscheduleAll();
}

TEST_F(SchedulerTest, BulkRemovalLetsTimerTargetsGoFirstThenUpdateTargetsByList) {
    // Outside a pass and from inside one (a callback of the first timer target).
    for (bool bFromCallback : {false, true}) {
        CCScheduler* s = new CCScheduler();
        Log log;
        const e2d::SEL_SCHEDULE kTick = schedule_selector(Mortal::tick);
        Mortal* t1 = new Mortal("t1", &log);
        Mortal* t2 = new Mortal("t2", &log);
        Mortal* both = new Mortal("both", &log);  // a timer and an update entry
        Mortal* pos = new Mortal("pos", &log);
        Mortal* zero = new Mortal("zero", &log);
        Mortal* neg = new Mortal("neg", &log);
        s->scheduleSelector(kTick, t1, 0, false);
        s->scheduleSelector(kTick, both, 0, false);
        s->scheduleSelector(kTick, t2, 0, false);
        s->scheduleUpdateForTarget(pos, 3, false);
        s->scheduleUpdateForTarget(zero, 0, false);
        s->scheduleUpdateForTarget(both, 0, false);
        s->scheduleUpdateForTarget(neg, -3, false);
        Ticker* caller = ticker("caller");  // steps after every timer above
        s->scheduleSelector(kTickA, caller, 0, false);
        caller->m_onA = [s] { s->unscheduleAll(); };
        for (Mortal* m : {t1, t2, both, pos, zero, neg}) m->release();
        if (bFromCallback) {
            s->update(0);
            s->update(0.25f);
        } else {
            s->unscheduleAll();
        }
        EXPECT_EQ((Log{"t1~", "t2~", "neg~", "zero~", "both~", "pos~"}), log)
            << (bFromCallback ? "from a callback" : "outside a pass");
        takeLog();
        s->release();
    }
}

// A timer added from a callback is stepped in the same pass (it starts counting there,
// so it fires from the next frame on) when the walk has not yet reached its target,
// and only from the next pass when the walk has passed it.
TEST_F(SchedulerTest, TimerAddedDuringTheWalkWaitsWhenTheWalkHasPassedItsTarget) {
    Ticker* a = ticker("a");
    Ticker* b = ticker("b");
    Ticker* c = ticker("c");
    for (Ticker* t : {a, b, c}) m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    runUntil(0);
    bool bDone = false;
    b->m_onA = [&] {
        if (bDone) return;
        bDone = true;
        m_pScheduler->scheduleSelector(kTickB, a, 0, false);  // passed
        m_pScheduler->scheduleSelector(kTickB, c, 0, false);  // ahead
    };
    runUntil(0.75f);
    EXPECT_EQ((Log{"a.a@0.25", "b.a@0.25", "c.a@0.25", "a.a@0.50", "b.a@0.50", "c.a@0.50", "c.b@0.50", "a.a@0.75",
                   "a.b@0.75", "b.a@0.75", "c.a@0.75", "c.b@0.75"}),
              takeLog());
    m_pScheduler->unscheduleAll();
}

// A callback removing timers of the targets before and after its own, and pausing its
// own target: the removed ones stop at once, its own next timer still runs in this
// pass (a target's pause is read as its step begins), and resuming brings it back.
TEST_F(SchedulerTest, CallbackUnschedulingOtherTargetsAndPausingItsOwnDuringTheWalk) {
    Ticker* a = ticker("a");
    Ticker* b = ticker("b");
    Ticker* c = ticker("c");
    for (Ticker* t : {a, b, c}) {
        m_pScheduler->scheduleSelector(kTickA, t, 0, false);
        m_pScheduler->scheduleSelector(kTickB, t, 0, false);
    }
    runUntil(0);
    bool bDone = false;
    b->m_onA = [&] {
        if (bDone) return;
        bDone = true;
        m_pScheduler->unscheduleSelector(kTickB, a);  // ran already in this pass
        m_pScheduler->unscheduleSelector(kTickA, c);  // not yet
        m_pScheduler->pauseTarget(b);
    };
    runUntil(0.5f);
    EXPECT_EQ((Log{"a.a@0.25", "a.b@0.25", "b.a@0.25", "b.b@0.25", "c.b@0.25", "a.a@0.50", "c.b@0.50"}), takeLog());
    m_pScheduler->resumeTarget(b);
    runUntil(0.75f);
    EXPECT_EQ((Log{"a.a@0.75", "b.a@0.75", "b.b@0.75", "c.b@0.75"}), takeLog());
    m_pScheduler->unscheduleAll();
}

// Many timers removed between frames, then one added to the first target: the walk
// keeps the order of targets and of each target's timers.
TEST_F(SchedulerTest, WalkKeepsItsOrderAfterManyRemovalsAndAnAdditionToAnEarlyTarget) {
    const int kCount = 20;
    std::vector<Ticker*> targets;
    for (int i = 0; i < kCount; ++i) {
        targets.push_back(ticker("t" + std::to_string(i)));
        m_pScheduler->scheduleSelector(kTickA, targets.back(), 0, false);
        m_pScheduler->scheduleSelector(kTickB, targets.back(), 0, false);
    }
    runUntil(0);
    for (int i = 1; i < kCount; ++i) m_pScheduler->unscheduleSelector(i % 2 ? kTickA : kTickB, targets[i]);
    for (int i = 3; i < kCount; ++i) m_pScheduler->unscheduleAllForTarget(targets[i]);
    runUntil(0.25f);
    m_pScheduler->scheduleSelector(kTickC, targets[0], 0, false);
    m_pScheduler->scheduleSelector(kTickD, targets[1], 0, false);
    runUntil(0.75f);
    EXPECT_EQ((Log{"t0.a@0.25", "t0.b@0.25", "t1.b@0.25", "t2.a@0.25", "t0.a@0.50", "t0.b@0.50", "t1.b@0.50",
                   "t2.a@0.50", "t0.a@0.75", "t0.b@0.75", "t0.c@0.75", "t1.b@0.75", "t1.d@0.75", "t2.a@0.75"}),
              takeLog());
    m_pScheduler->unscheduleAll();
}
