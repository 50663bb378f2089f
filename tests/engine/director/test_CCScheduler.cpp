// Scheduler: timer countdown rules under a simulated clock, update priorities,
// removals and registrations from inside callbacks, pausing and script entries.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SchedulerTestFixture.h"
#include "director/CCScheduler.h"

using e2d::CCObject;
using e2d::CCScheduler;
using e2d::kCCRepeatForever;

using namespace e2dtest;

namespace {

// Owned only by the scheduler; on destruction it unschedules itself as a node does.
class DyingTicker : public CCObject {
public:
    DyingTicker(CCScheduler* pScheduler, std::vector<std::string>* pLog) : m_pScheduler(pScheduler), m_pLog(pLog) {}
    ~DyingTicker() override {
        m_pLog->push_back("destroyed");
        m_pScheduler->unscheduleAllForTarget(this);
    }
    void tick(float) {
        m_pLog->push_back("tick");
        m_pScheduler->unscheduleAllForTarget(this);
    }
    CCScheduler* m_pScheduler;
    std::vector<std::string>* m_pLog;
};

}  // namespace

TEST_F(SchedulerTest, TimerWithDelayFiresAtDelayThenEveryIntervalThenLeaves) {
    Ticker* t = ticker("t");
    m_pScheduler->scheduleSelector(kTickA, t, 1.0f, 2, 0.5f, false);
    EXPECT_EQ(2u, t->retainCount());
    runUntil(5);
    EXPECT_EQ((Log{"t.a@0.50", "t.a@1.50", "t.a@2.50"}), takeLog());
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f, 1.0f}), t->m_vecElapsedA);  // accumulated, not the frame delta
    EXPECT_EQ(1u, t->retainCount());                                      // the spent timer took its element with it
}

TEST_F(SchedulerTest, FinishedTimerAsksTheDirectorsScheduler) {
    // A spent timer of another scheduler removes the director's timer for the same
    // target and selector, and stays in its own scheduler.
    Ticker* t = ticker("t");
    CCScheduler* pOther = new CCScheduler();
    pOther->scheduleSelector(kTickA, t, 0, 0, 0, false);  // fires once, then is spent
    m_pScheduler->scheduleSelector(kTickA, t, 0, false);  // the director's, forever
    EXPECT_EQ(3u, t->retainCount());
    pOther->update(0);
    pOther->update(0.25f);  // fires at clock 0
    runUntil(0.5f);         // the director's timer is gone: nothing
    pOther->update(0.25f);  // the spent timer is still there and fires again
    EXPECT_EQ((Log{"t.a@0.00", "t.a@0.50"}), takeLog());
    pOther->release();
}

TEST_F(SchedulerTest, TimerCountdownRules) {
    struct Case {
        float interval;
        unsigned int repeat;
        float delay;
        Log fired;
    } cases[] = {
        {0, kCCRepeatForever, 0, {"t.a@0.25", "t.a@0.50", "t.a@0.75", "t.a@1.00"}},
        {0.5f, kCCRepeatForever, 0, {"t.a@0.50", "t.a@1.00"}},
        {0.5f, 0, 0, {"t.a@0.50"}},
        {0.25f, 1, 0.75f, {"t.a@0.75", "t.a@1.00"}},
        {0.5f, kCCRepeatForever, 0.25f, {"t.a@0.25", "t.a@0.75"}},
    };
    for (const Case& c : cases) {
        CCScheduler* s = new CCScheduler();
        e2d::CCDirector::sharedDirector()->setScheduler(s);  // where spent timers ask to leave
        Ticker* t = ticker("t");
        s->scheduleSelector(kTickA, t, c.interval, c.repeat, c.delay, false);
        float now = 0;
        m_fNow = 0;
        s->update(0);
        while (now < 1.0f) {
            now += 0.25f;
            m_fNow = now;
            s->update(0.25f);
        }
        EXPECT_EQ(c.fired, takeLog()) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        s->release();
    }
    e2d::CCDirector::sharedDirector()->setScheduler(m_pScheduler);
}

TEST_F(SchedulerTest, SchedulingASelectorTwiceOnlyChangesItsInterval) {
    Ticker* t = ticker("t");
    m_pScheduler->scheduleSelector(kTickA, t, 0.25f, false);
    m_pScheduler->scheduleSelector(kTickA, t, 1.0f, true);  // paused flag of an existing element is kept
    runUntil(2);
    EXPECT_EQ((Log{"t.a@1.00", "t.a@2.00"}), takeLog());
    EXPECT_EQ(2u, t->retainCount());
    m_pScheduler->unscheduleSelector(kTickA, t);
    EXPECT_EQ(1u, t->retainCount());
    m_pScheduler->unscheduleSelector(kTickA, t);  // nothing left: no effect
    m_pScheduler->unscheduleSelector(nullptr, t);
    m_pScheduler->scheduleSelector(kTickA, nullptr, 1, false);
}

TEST_F(SchedulerTest, TimerRemovingItselfFinishesAndTheNextTimerStillRuns) {
    Ticker* t = ticker("t");
    m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    m_pScheduler->scheduleSelector(kTickB, t, 0, false);
    t->m_onA = [&] {
        m_pScheduler->unscheduleSelector(kTickA, t);
        m_log.push_back("after-unschedule");  // the timer object is still alive here
    };
    runUntil(0.5f);
    EXPECT_EQ((Log{"t.a@0.25", "after-unschedule", "t.b@0.25", "t.b@0.50"}), takeLog());
}

TEST_F(SchedulerTest, RemovingEarlierAndLaterTimersOfTheSameTargetKeepsTheWalkRight) {
    Ticker* t = ticker("t");
    for (e2d::SEL_SCHEDULE sel : {kTickA, kTickB, kTickC, kTickD}) m_pScheduler->scheduleSelector(sel, t, 0, false);
    t->m_onB = [&] {
        m_pScheduler->unscheduleSelector(kTickA, t);  // before the stepped timer
        m_pScheduler->unscheduleSelector(kTickC, t);  // after it
    };
    runUntil(0.5f);
    EXPECT_EQ((Log{"t.a@0.25", "t.b@0.25", "t.d@0.25", "t.b@0.50", "t.d@0.50"}), takeLog());
    m_pScheduler->unscheduleAllForTarget(t);
}

TEST_F(SchedulerTest, TargetDestroyedByItsOwnRemovalMayCallBackIn) {
    DyingTicker* dying = new DyingTicker(m_pScheduler, &m_log);
    Ticker* other = ticker("o");
    m_pScheduler->scheduleSelector(schedule_selector(DyingTicker::tick), dying, 0, false);
    m_pScheduler->scheduleUpdateForTarget(dying, 0, false);
    m_pScheduler->scheduleSelector(kTickA, other, 0, false);
    dying->release();  // the scheduler holds it now
    runUntil(0.5f);
    // Its update entry goes, and with it the last reference, when the pass ends.
    EXPECT_EQ((Log{"tick", "o.a@0.25", "destroyed", "o.a@0.50"}), takeLog());
}

// Owned only by the scheduler; when destroyed it unschedules another target.
class ChainedTarget : public CCObject {
public:
    ChainedTarget(CCScheduler* pScheduler, int* pAlive) : m_pScheduler(pScheduler), m_pAlive(pAlive) { ++*m_pAlive; }
    ~ChainedTarget() override {
        --*m_pAlive;
        if (m_pNext) m_pScheduler->unscheduleAllForTarget(m_pNext);
    }
    void tick(float) {}
    CCScheduler* m_pScheduler;
    int* m_pAlive;
    CCObject* m_pNext = nullptr;
};

TEST_F(SchedulerTest, BulkRemovalSurvivesTargetsThatUnscheduleOthersWhenDestroyed) {
    for (int priority : {-1, 0, 1}) {
        CCScheduler* s = new CCScheduler();
        int alive = 0;
        std::vector<ChainedTarget*> chain;
        for (int i = 0; i < 4; ++i) chain.push_back(new ChainedTarget(s, &alive));
        for (int i = 0; i < 3; ++i) chain[i]->m_pNext = chain[i + 1];  // each drops the next one
        for (ChainedTarget* t : chain) {
            s->scheduleSelector(schedule_selector(ChainedTarget::tick), t, 0, false);
            s->scheduleUpdateForTarget(t, priority, false);
            t->release();
        }
        s->update(0);
        s->unscheduleAllWithMinPriority(INT_MIN);
        EXPECT_EQ(0, alive) << "priority " << priority;
        s->release();
    }
}

TEST_F(SchedulerTest, TargetLosingItsLastTimerKeepsItsElementUntilItsStepEnds) {
    Ticker* t = ticker("t");
    Ticker* u = ticker("u");
    m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    m_pScheduler->scheduleSelector(kTickB, t, 0, false);
    m_pScheduler->scheduleSelector(kTickA, u, 0, false);
    t->m_onA = [&] {
        m_pScheduler->unscheduleAllForTarget(t);
        EXPECT_EQ(2u, t->retainCount());  // the element still holds the target
    };
    runUntil(0.25f);
    EXPECT_EQ(1u, t->retainCount());
    frame();
    EXPECT_EQ((Log{"t.a@0.25", "u.a@0.25", "u.a@0.50"}), takeLog());
}

// Owned only by the scheduler; its last timer removes itself, and its destructor
// gives another target a timer and takes it away again.
class SchedulingOnDeath : public CCObject {
public:
    SchedulingOnDeath(CCScheduler* pScheduler, CCObject* pOther) : m_pScheduler(pScheduler), m_pOther(pOther) {}
    ~SchedulingOnDeath() override {
        m_pScheduler->scheduleSelector(kTickC, m_pOther, 0, false);
        m_pScheduler->unscheduleSelector(kTickC, m_pOther);
    }
    void tick(float) { m_pScheduler->unscheduleAllForTarget(this); }
    CCScheduler* m_pScheduler;
    CCObject* m_pOther;
};

TEST_F(SchedulerTest, ElementMadeByADyingTargetsDestructorIsNotMistakenForTheSteppedOne) {
    Ticker* other = ticker("o");
    SchedulingOnDeath* dying = new SchedulingOnDeath(m_pScheduler, other);
    m_pScheduler->scheduleSelector(schedule_selector(SchedulingOnDeath::tick), dying, 0, false);
    dying->release();  // the scheduler holds the last reference
    runUntil(0.5f);
    // The element the destructor emptied is gone, and with it its hold on the target.
    EXPECT_EQ(1u, other->retainCount());
}

TEST_F(SchedulerTest, CallbacksMayRemoveAndAddOtherTargetsDuringAPass) {
    Ticker* a = ticker("a");
    Ticker* b = ticker("b");
    Ticker* c = ticker("c");
    Ticker* d = ticker("d");
    for (Ticker* t : {a, b, c}) m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    a->m_onA = [&] {
        m_pScheduler->unscheduleAllForTarget(b);  // the next element in the walk
        m_pScheduler->unscheduleSelector(kTickA, a);
        m_pScheduler->scheduleSelector(kTickB, a, 0, false);  // the emptied element is reused
        m_pScheduler->scheduleSelector(kTickA, d, 0, false);
        a->m_onA = nullptr;
    };
    c->m_onA = [&] { m_pScheduler->unscheduleAllWithMinPriority(0); };
    runUntil(0.25f);
    EXPECT_EQ((Log{"a.a@0.25", "c.a@0.25"}), takeLog());
    for (Ticker* t : {a, b, c, d}) EXPECT_EQ(1u, t->retainCount()) << "all removed after the pass";
    frame();
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndRegistrationOrder) {
    struct {
        const char* name;
        int priority;
    } entries[] = {
        {"p5a", 5}, {"z1", 0}, {"n3", -3}, {"p5b", 5}, {"p1", 1}, {"z2", 0}, {"sys", INT_MIN}, {"n9", -9},
    };
    for (auto& e : entries) m_pScheduler->scheduleUpdateForTarget(ticker(e.name), e.priority, false);
    m_pScheduler->scheduleUpdateForTarget(m_vecTickers[0], -100, false);  // already registered: unchanged
    frame();
    EXPECT_EQ((Log{"sys.update@0.00", "n9.update@0.00", "n3.update@0.00", "z1.update@0.00", "z2.update@0.00",
                   "p1.update@0.00", "p5a.update@0.00", "p5b.update@0.00"}),
              takeLog());
}

TEST_F(SchedulerTest, UnscheduledUpdateIsDeferredAndCanBeRevivedInTheSamePass) {
    Ticker* a = ticker("a");
    Ticker* b = ticker("b");
    m_pScheduler->scheduleUpdateForTarget(a, 1, false);
    m_pScheduler->scheduleUpdateForTarget(b, 2, false);
    a->m_onUpdate = [&] {
        m_pScheduler->unscheduleUpdateForTarget(b);
        m_pScheduler->unscheduleUpdateForTarget(a);
        EXPECT_EQ(2u, a->retainCount());  // only marked while the pass runs
    };
    frame();
    EXPECT_EQ((Log{"a.update@0.00"}), takeLog());
    EXPECT_EQ(1u, a->retainCount());
    EXPECT_EQ(1u, b->retainCount());

    m_pScheduler->scheduleUpdateForTarget(a, 1, false);
    m_pScheduler->scheduleUpdateForTarget(b, 2, false);
    a->m_onUpdate = [&] {
        m_pScheduler->unscheduleUpdateForTarget(b);
        m_pScheduler->scheduleUpdateForTarget(b, -50, false);  // revives; keeps priority 2
    };
    frame();
    frame();
    EXPECT_EQ((Log{"a.update@0.25", "b.update@0.25", "a.update@0.50", "b.update@0.50"}), takeLog());
    m_pScheduler->unscheduleUpdateForTarget(a);
    m_pScheduler->unscheduleUpdateForTarget(b);
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriority) {
    struct Case {
        int minimum;
        Log left;
    } cases[] = {
        {INT_MIN, {}},
        {-5, {"n9.update"}},
        {0, {"n9.update", "n3.update"}},
        {1, {"n9.update", "n3.update", "z.update"}},
        {6, {"n9.update", "n3.update", "z.update", "p1.update", "p5.update"}},
    };
    for (const Case& c : cases) {
        CCScheduler* s = new CCScheduler();
        std::vector<Ticker*> ts;
        for (auto [name, prio] :
             std::vector<std::pair<const char*, int>>{{"n9", -9}, {"n3", -3}, {"z", 0}, {"p1", 1}, {"p5", 5}}) {
            ts.push_back(ticker(name));
            s->scheduleUpdateForTarget(ts.back(), prio, false);
            s->scheduleSelector(kTickA, ts.back(), 0, false);
        }
        s->scheduleScriptFunc(7, 0, false);
        s->unscheduleAllWithMinPriority(c.minimum);
        s->update(0);
        Log got;
        for (const std::string& line : takeLog()) got.push_back(line.substr(0, line.find('@')));
        EXPECT_EQ(c.left, got) << "minimum " << c.minimum;  // no timer and no script function left
        EXPECT_TRUE(m_pEngine->m_vecSchedules.empty());
        s->release();
    }
}

TEST_F(SchedulerTest, PausedTargetsSkipTimersAndUpdates) {
    Ticker* t = ticker("t");
    Ticker* p = ticker("p");
    m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    m_pScheduler->scheduleUpdateForTarget(t, 0, false);
    m_pScheduler->scheduleSelector(kTickA, p, 0, true);  // created paused
    EXPECT_TRUE(m_pScheduler->isTargetPaused(p));
    frame();
    m_pScheduler->pauseTarget(t);
    EXPECT_TRUE(m_pScheduler->isTargetPaused(t));
    frame();
    m_pScheduler->resumeTarget(t);
    m_pScheduler->resumeTarget(p);
    frame();
    // Paused time is not counted: p's timer only starts its countdown now.
    EXPECT_EQ((Log{"t.update@0.00", "t.update@0.50", "t.a@0.50"}), takeLog());
    frame();
    EXPECT_EQ((Log{"t.update@0.75", "t.a@0.75", "p.a@0.75"}), takeLog());
    m_pScheduler->unscheduleAll();
}

TEST_F(SchedulerTest, TimeScaleMultipliesEveryDelta) {
    Ticker* t = ticker("t");
    m_pScheduler->setTimeScale(2);
    m_pScheduler->scheduleSelector(kTickA, t, 1, false);
    runUntil(1);
    EXPECT_EQ((Log{"t.a@0.50", "t.a@1.00"}), takeLog());
    m_pScheduler->unscheduleAllForTarget(t);
}

TEST_F(SchedulerTest, ScriptFunctionsRunUntilTheirEntryIsUnscheduled) {
    unsigned int first = m_pScheduler->scheduleScriptFunc(11, 0.5f, false);
    unsigned int second = m_pScheduler->scheduleScriptFunc(22, 0, true);
    EXPECT_EQ(first + 1, second);
    runUntil(1.5f);
    using Calls = std::vector<std::pair<int, float>>;
    EXPECT_EQ((Calls{{11, 0.5f}, {11, 0.5f}, {11, 0.5f}}), m_pEngine->m_vecSchedules);  // repeat 0 never ends it

    m_pScheduler->unscheduleScriptEntry(12345);  // unknown id: nothing
    m_pEngine->m_vecSchedules.clear();
    runUntil(2);
    EXPECT_EQ(1u, m_pEngine->m_vecSchedules.size());

    drain();
    m_pScheduler->unscheduleScriptEntry(first);
    EXPECT_TRUE(m_pEngine->m_vecRemovedHandlers.empty());  // still in the array until the next update
    m_pEngine->m_vecSchedules.clear();
    runUntil(3);
    EXPECT_TRUE(m_pEngine->m_vecSchedules.empty());
    EXPECT_EQ((std::vector<int>{11, 11}), m_pEngine->m_vecRemovedHandlers);  // the timer's, then the entry's
}

TEST_F(SchedulerTest, ScriptFunctionMayUnscheduleEverythingFromItsCall) {
    Ticker* t = ticker("t");
    m_pScheduler->scheduleSelector(kTickA, t, 0, false);
    m_pScheduler->scheduleScriptFunc(1, 0, false);
    m_pScheduler->scheduleScriptFunc(2, 0, false);
    m_pScheduler->scheduleScriptFunc(3, 0, false);
    m_pEngine->m_onSchedule = [&](int handler) {
        if (handler == 3) m_pScheduler->unscheduleAll();
    };
    frame();
    frame();
    using Calls = std::vector<std::pair<int, float>>;
    EXPECT_EQ((Calls{{3, 0.25f}}), m_pEngine->m_vecSchedules);  // last entry first
    EXPECT_EQ((Log{"t.a@0.25"}), takeLog());
}

TEST_F(SchedulerTest, DestroyingTheSchedulerReleasesEveryTarget) {
    Ticker* t = ticker("t");
    CCScheduler* s = new CCScheduler();
    s->scheduleSelector(kTickA, t, 0, false);
    s->scheduleUpdateForTarget(t, 3, false);
    s->scheduleScriptFunc(9, 0, false);
    EXPECT_EQ(3u, t->retainCount());
    s->release();
    EXPECT_EQ(1u, t->retainCount());
    drain();
    EXPECT_EQ((std::vector<int>{9, 9}), m_pEngine->m_vecRemovedHandlers);
}

TEST_F(SchedulerTest, ScriptTimerDrivenByHandStartsThenFiresEveryInterval) {
    e2d::CCTimer* timer = e2d::CCTimer::timerWithScriptHandler(42, 2);
    EXPECT_EQ(2, timer->getInterval());
    timer->update(5);  // only starts it
    EXPECT_TRUE(m_pEngine->m_vecSchedules.empty());
    timer->update(5);
    timer->update(1);
    timer->update(1.5f);
    using Calls = std::vector<std::pair<int, float>>;
    EXPECT_EQ((Calls{{42, 5}, {42, 2.5f}}), m_pEngine->m_vecSchedules);  // no scheduler: it never stops
    drain();
    EXPECT_EQ((std::vector<int>{42}), m_pEngine->m_vecRemovedHandlers);
}

// A timer that its own callback sets up anew follows the new settings from its next
// update on, and one whose time was wound back to its unstarted mark starts again.
TEST_F(SchedulerTest, TimerSetUpAnewByItsCallbackFollowsTheNewSettings) {
    Ticker* t = ticker("t");
    e2d::CCTimer* timer = new e2d::CCTimer();
    timer->initWithTarget(t, e2dtest::kTickA, 0, kCCRepeatForever, 0);
    bool bSetUpAnew = false;
    t->m_onA = [&] {
        if (bSetUpAnew) return;
        bSetUpAnew = true;
        timer->initWithTarget(t, e2dtest::kTickA, 0.25f, kCCRepeatForever, 0.5f);  // half a second first
    };
    timer->update(0.25f);  // starts
    timer->update(0.25f);  // fires and sets itself up with a delay
    timer->update(0.25f);  // half of the delay
    timer->update(0.25f);  // the delay is over
    timer->update(0.25f);  // every interval from now on
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.25f}), t->m_vecElapsedA);

    timer->update(-1);  // back to -1: the mark of a timer never updated
    timer->update(5);       // so this only starts it again
    timer->update(0.25f);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.25f, 0.25f}), t->m_vecElapsedA);
    takeLog();
    timer->release();
}

// A timer without a target or selector never calls out, however often it runs.
TEST_F(SchedulerTest, TimerWithoutTargetOrSelectorCallsNothing) {
    Ticker* t = ticker("t");
    struct Case {
        CCObject* target;
        e2d::SEL_SCHEDULE selector;
    } cases[] = {{nullptr, e2dtest::kTickA}, {t, nullptr}};
    for (const Case& c : cases) {
        e2d::CCTimer* timer = new e2d::CCTimer();
        timer->initWithTarget(c.target, c.selector, 0, kCCRepeatForever, 0);
        for (int i = 0; i < 4; ++i) timer->update(0.25f);
        timer->release();
    }
    EXPECT_TRUE(takeLog().empty());
}
