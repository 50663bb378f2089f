// CCTouchDispatcher: priorities, claiming and swallowing, the set left to standard
// handlers, registration changes during a dispatch, dispatch switched off.
#include <functional>

#include "../nodes/SceneTestEnv.h"
#include "EngineLogCapture.h"
#include "base/CCSet.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"

using namespace e2d;

namespace {

// A delegate that records "<name>:<call>" and claims when told to.
class Probe : public CCObject, public CCTouchDelegate {
public:
    // Returns an autoreleased probe; the dispatcher's handler keeps it alive while it is
    // registered (see `HandlersKeepTheirDelegatesAlive`).
    static Probe* create(e2dtest::EventLog* pLog, const char* pName, bool bClaim = true) {
        Probe* p = new Probe();
        p->m_pLog = pLog;
        p->m_name = pName;
        p->m_bClaim = bClaim;
        p->autorelease();
        return p;
    }
    // The return value decides whether a targeted handler claims the touch; a probe that returns
    // false gets no moved, ended or cancelled call for that touch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        note("began");
        // The hook runs in the middle of a dispatch, which is how the tests change registrations
        // during one.
        if (m_onBegan) m_onBegan();
        return m_bClaim;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { note("moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { note("ended"); }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { note("cancelled"); }
    // The set size is logged, so `"s:set1"` means one touch was left over for the standard
    // handlers.
    void ccTouchesBegan(CCSet* s, CCEvent*) override { note("set" + std::to_string(s->count())); }
    void ccTouchesMoved(CCSet* s, CCEvent*) override { note("setMoved" + std::to_string(s->count())); }
    void ccTouchesEnded(CCSet* s, CCEvent*) override { note("setEnded" + std::to_string(s->count())); }

    std::function<void()> m_onBegan;
    bool m_bClaim = true;

private:
    void note(const std::string& what) { m_pLog->push_back(m_name + ":" + what); }

    e2dtest::EventLog* m_pLog = nullptr;
    std::string m_name;
};

class TouchDispatcherTest : public e2dtest::SceneTest {
protected:
    // Builds a set holding one touch, id 1 at (10, 10), which every `phase()` call dispatches.
    void SetUp() override {
        SceneTest::SetUp();
        m_pDispatcher = m_pDirector->getTouchDispatcher();
        m_pTouches = new CCSet();
        CCTouch* touch = new CCTouch();
        touch->setTouchInfo(1, 10, 10);
        m_pTouches->addObject(touch);
        // The release leaves the touch's lifetime to the set, which is released in TearDown.
        touch->release();
    }
    void TearDown() override {
        m_pTouches->release();
        SceneTest::TearDown();
    }
    // `index` selects the phase (began, moved, ended or cancelled); the event argument is always
    // null.
    void phase(unsigned int index) { m_pDispatcher->touches(m_pTouches, nullptr, index); }

    CCTouchDispatcher* m_pDispatcher = nullptr;
    CCSet* m_pTouches = nullptr;
};

// Priority, not the order of registration, decides: `menu` at -128 is served before `late` at 0,
// and because it claims and swallows, `late` never sees the touch.
TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowedTouchesStop) {
    m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "late"), 0, true);
    m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "menu"), -128, true);
    phase(CCTOUCHBEGAN);
    phase(CCTOUCHMOVED);
    phase(CCTOUCHENDED);
    EXPECT_EQ((e2dtest::EventLog{"menu:began", "menu:moved", "menu:ended"}), m_log);
}

// Neither probe claims, so neither gets moved or ended; at equal priority the later registration
// is offered the touch first.
TEST_F(TouchDispatcherTest, UnclaimedTouchIsNotFollowedAndEqualPrioritiesServeTheNewestFirst) {
    m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "first", false), 0, true);
    m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "second", false), 0, true);
    phase(CCTOUCHBEGAN);
    phase(CCTOUCHMOVED);
    phase(CCTOUCHENDED);
    EXPECT_EQ((e2dtest::EventLog{"second:began", "first:began"}), m_log);
}

// Swallowing removes only claimed touches from the set passed to standard handlers. An unclaimed
// touch stays in that set even when its handler swallows, and a claimed but unswallowed touch goes
// to both kinds of handler. Targeted handlers run before standard ones in each phase.
TEST_F(TouchDispatcherTest, StandardHandlersGetWhatIsNotSwallowed) {
    struct {
        const char* name;
        bool claim, swallow;
        e2dtest::EventLog expected;
    } const cases[] = {
        {"claim and swallow", true, true, {"t:began", "t:ended"}},
        {"claim, no swallow", true, false, {"t:began", "s:set1", "t:ended", "s:setEnded1"}},
        {"no claim", false, true, {"t:began", "s:set1", "s:setEnded1"}},
    };
    for (const auto& c : cases) {
        m_log.clear();
        // Clears the previous case's registrations so each case starts with exactly one probe of
        // each kind.
        m_pDispatcher->removeAllDelegates();
        m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "t", c.claim), 0, c.swallow);
        m_pDispatcher->addStandardDelegate(Probe::create(&m_log, "s"), 0);
        phase(CCTOUCHBEGAN);
        phase(CCTOUCHENDED);
        EXPECT_EQ(c.expected, m_log) << c.name;
    }
}

// With two touches in the set, the targeted handler is offered each touch once. Claiming and
// swallowing both leaves the standard handler's set empty, and an empty set is not sent.
TEST_F(TouchDispatcherTest, SecondTouchOfASetIsOfferedSeparately) {
    CCTouch* other = new CCTouch();
    other->setTouchInfo(2, 20, 20);
    m_pTouches->addObject(other);
    other->release();
    Probe* picky = Probe::create(&m_log, "t");
    int offered = 0;
    picky->m_onBegan = [&offered] { ++offered; };
    m_pDispatcher->addTargetedDelegate(picky, 0, true);
    m_pDispatcher->addStandardDelegate(Probe::create(&m_log, "s"), 0);
    phase(CCTOUCHBEGAN);
    EXPECT_EQ(2, offered);
    EXPECT_EQ(2, static_cast<CCTargetedTouchHandler*>(m_pDispatcher->findHandler(picky))->getClaimedTouches()->count());
    EXPECT_EQ(m_log.end(), std::find(m_log.begin(), m_log.end(), "s:set0")) << "an emptied set is not sent";
}

// Every registration change made from a callback is queued and applied after the dispatch; the
// changes are checked once this dispatch finishes.
TEST_F(TouchDispatcherTest, ChangesDuringADispatchWaitUntilItEnds) {
    Probe* self = Probe::create(&m_log, "self", false);
    Probe* added = Probe::create(&m_log, "added", false);
    Probe* flicker = Probe::create(&m_log, "flicker", false);
    self->m_onBegan = [&] {
        m_pDispatcher->removeDelegate(self);
        m_pDispatcher->addTargetedDelegate(added, 0, false);
        m_pDispatcher->addTargetedDelegate(flicker, 0, false);
        // Removing a delegate whose addition is still queued cancels it, so `flicker` is never
        // registered.
        m_pDispatcher->removeDelegate(flicker);
        // Removed and added again: the first registration stays.
        m_pDispatcher->addTargetedDelegate(self, 99, false);
    };
    m_pDispatcher->addTargetedDelegate(self, 0, false);
    phase(CCTOUCHBEGAN);
    // `added` is not called during the dispatch that registered it.
    EXPECT_EQ((e2dtest::EventLog{"self:began"}), m_log);
    EXPECT_EQ(nullptr, m_pDispatcher->findHandler(flicker));
    ASSERT_NE(nullptr, m_pDispatcher->findHandler(self));
    // The re-add at priority 99 is ignored, and the original priority 0 registration remains.
    EXPECT_EQ(0, m_pDispatcher->findHandler(self)->getPriority());

    m_log.clear();
    self->m_onBegan = nullptr;
    phase(CCTOUCHBEGAN);
    // Both handlers now have priority 0, so the newer one, `added`, is served first.
    EXPECT_EQ((e2dtest::EventLog{"added:began", "self:began"}), m_log);
}

// Even `removeAllDelegates` is held back during a dispatch: `next` still gets this touch, and
// `quitter` is gone only afterwards.
TEST_F(TouchDispatcherTest, RemovalOfEveryoneFromACallbackIsDeferred) {
    Probe* quitter = Probe::create(&m_log, "q", false);
    quitter->m_onBegan = [&] { m_pDispatcher->removeAllDelegates(); };
    m_pDispatcher->addTargetedDelegate(quitter, 0, false);
    m_pDispatcher->addTargetedDelegate(Probe::create(&m_log, "next", false), 1, false);
    phase(CCTOUCHBEGAN);
    EXPECT_EQ((e2dtest::EventLog{"q:began", "next:began"}), m_log);
    EXPECT_EQ(nullptr, m_pDispatcher->findHandler(quitter));
}

// With dispatch switched off, no handler is called and no touch is claimed; once it is switched
// back on, a cancel reaches the handler that claimed the touch.
TEST_F(TouchDispatcherTest, DispatchSwitchedOffCallsNobody) {
    Probe* probe = Probe::create(&m_log, "t");
    m_pDispatcher->addTargetedDelegate(probe, 0, true);
    m_pDispatcher->setDispatchEvents(false);
    m_pDispatcher->touchesBegan(m_pTouches, nullptr);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(0, static_cast<CCTargetedTouchHandler*>(m_pDispatcher->findHandler(probe))->getClaimedTouches()->count());
    m_pDispatcher->setDispatchEvents(true);
    m_pDispatcher->touchesBegan(m_pTouches, nullptr);
    m_pDispatcher->touchesCancelled(m_pTouches, nullptr);
    EXPECT_EQ((e2dtest::EventLog{"t:began", "t:cancelled"}), m_log);
}

TEST_F(TouchDispatcherTest, PriorityChangesReorderAndDuplicatesAreRefused) {
    Probe* a = Probe::create(&m_log, "a", false);
    Probe* b = Probe::create(&m_log, "b", false);
    m_pDispatcher->addTargetedDelegate(a, 0, false);
    m_pDispatcher->addTargetedDelegate(b, 5, false);
    {
        rztest::StdoutCapture capture;
        // A second registration of the same delegate is refused, one line is printed, and the
        // first priority (0) is kept.
        m_pDispatcher->addTargetedDelegate(a, -50, false);
        EXPECT_EQ(1u, capture.TakeLines().size());
    }
    EXPECT_EQ(0, m_pDispatcher->findHandler(a)->getPriority());
    // Raising `a` to 10 moves it behind `b` at 5, so `b` is offered the touch first.
    m_pDispatcher->setPriority(10, a);
    // Setting a priority for a delegate that was never added leaves the order as it was.
    m_pDispatcher->setPriority(3, Probe::create(&m_log, "stranger"));
    phase(CCTOUCHBEGAN);
    EXPECT_EQ((e2dtest::EventLog{"b:began", "a:began"}), m_log);
    m_pDispatcher->removeDelegate(nullptr);
}

// After registration the count is two: the test's reference and the handler's.
TEST_F(TouchDispatcherTest, HandlersKeepTheirDelegatesAlive) {
    Probe* probe = new Probe();
    m_pDispatcher->addStandardDelegate(probe, 0);
    EXPECT_EQ(2u, probe->retainCount());
    m_pDispatcher->removeDelegate(probe);
    // The handler's reference is released only when pending autoreleases are drained.
    drain();
    EXPECT_EQ(1u, probe->retainCount());
    probe->release();
}

// Delegates that register, remove, re-prioritise and claim at random (a fixed seed)
// while touches are dispatched; the handler lists must stay sorted, without a
// delegate twice, and every call must reach a live delegate.
TEST_F(TouchDispatcherTest, RandomRegistrationChangesDuringDispatchStayConsistent) {
    // Twelve probes named by their index; the even-numbered ones claim touches.
    std::vector<Probe*> probes;
    for (int i = 0; i < 12; ++i) probes.push_back(Probe::create(&m_log, std::to_string(i).c_str(), i % 2 == 0));
    // The probes are autoreleased and random removals drop handler references, so this extra
    // retain keeps every probe alive for the whole test.
    for (Probe* p : probes) p->retain();
    unsigned int seed = 99;
    // A linear congruential generator with a fixed seed, so every run makes the same choices; it
    // returns the state's upper bits modulo n.
    auto next = [&seed](unsigned int n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int changes = 0;
    for (Probe* p : probes) {
        // Each began callback picks a random probe and applies one of six outcomes.
        // `removeAllDelegates` runs in only 1 of 10 picks of case 4, and case 5 does nothing.
        p->m_onBegan = [&] {
            ++changes;
            Probe* other = probes[next(probes.size())];
            switch (next(6)) {
                case 0: m_pDispatcher->addTargetedDelegate(other, static_cast<int>(next(5)), next(2) == 0); break;
                case 1: m_pDispatcher->addStandardDelegate(other, static_cast<int>(next(5))); break;
                case 2: m_pDispatcher->removeDelegate(other); break;
                case 3: m_pDispatcher->setPriority(static_cast<int>(next(5)), other); break;
                case 4:
                    if (next(10) == 0) m_pDispatcher->removeAllDelegates();
                    break;
                default: break;
            }
        };
    }
    // Repeated registrations print a line each; the capture keeps that output out of the test log.
    rztest::StdoutCapture quiet;  // second registrations are reported
    for (int round = 0; round < 300; ++round) {
        // Every third round registers a probe again, so the dispatcher is not left empty after a
        // `removeAllDelegates`.
        if (round % 3 == 0) m_pDispatcher->addTargetedDelegate(probes[next(probes.size())], 0, false);
        phase(CCTOUCHBEGAN);
        phase(CCTOUCHMOVED);
        phase(next(2) ? CCTOUCHENDED : CCTOUCHCANCELLED);
        // Draining each round releases the handlers that removals autoreleased.
        drain();
    }
    quiet.Take();
    // More than 300 callback runs shows that registrations really changed during dispatches.
    EXPECT_GT(changes, 300);
    // The targeted handlers are offered a touch in ascending priority.
    int lastPriority = -1;
    for (Probe* p : probes) {
        // Stops the changes and the claiming, so every targeted handler is offered the final touch
        // and no registration moves while the order is checked.
        p->m_onBegan = nullptr;
        p->m_bClaim = false;
    }
    m_log.clear();
    phase(CCTOUCHBEGAN);
    for (const std::string& entry : m_log) {
        // Only began entries come from targeted handlers; `std::stoi` reads the leading index, so
        // `"7:began"` gives 7.
        if (entry.find(":began") == std::string::npos) continue;
        const int priority = m_pDispatcher->findHandler(probes[std::stoi(entry)])->getPriority();
        EXPECT_LE(lastPriority, priority) << entry;
        lastPriority = priority;
    }
    // One removal takes a delegate's only handler of each kind: none was there twice.
    for (Probe* p : probes) {
        m_pDispatcher->removeDelegate(p);
        EXPECT_EQ(nullptr, m_pDispatcher->findHandler(p));
    }
    // Clears any remaining registrations before the probes lose the extra reference taken earlier.
    m_pDispatcher->removeAllDelegates();
    for (Probe* p : probes) p->release();
}

// The first `setTouchInfo` sets the start point; the second moves the current point and keeps the
// earlier one as the previous point.
TEST_F(TouchDispatcherTest, TouchKeepsStartPreviousAndCurrentPoints) {
    CCTouch touch;
    touch.setTouchInfo(4, 10, 10);
    touch.setTouchInfo(4, 15, 12);
    EXPECT_EQ(4, touch.getID());
    EXPECT_TRUE(touch.getStartLocationInView().equals(ccp(10, 10)));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(ccp(10, 10)));
    EXPECT_TRUE(touch.getLocationInView().equals(ccp(15, 12)));
}

}  // namespace
