// Interval timing and the composing actions (sequence, spawn, repeat, repeat for
// ever, reverse time, targeted, speed), run through the director's action manager
// with fixed frame times; probes record what each container does to its children.
#include <cfloat>
#include <cmath>

#include "../nodes/SceneTestEnv.h"
#include "ProbeAction.h"
#include "StepAction.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCSpeed.h"
#include "base/CCArray.h"

using namespace e2d;
using e2dtest::EventLog;
using e2dtest::ProbeAction;
using e2dtest::ProbeInstant;

namespace {

class IntervalTest : public e2dtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_node = CCNode::create();
        m_node->onEnter();
    }
    void TearDown() override {
        m_node->onExit();
        SceneTest::TearDown();
    }
    // Runs the action on the node, one frame per dt; "|" marks the end of a frame,
    // "done" the frame after which the manager dropped the action.
    EventLog run(CCAction* action, std::initializer_list<float> dts) {
        m_log.clear();
        m_node->runAction(action);
        for (float dt : dts) {
            const bool running = m_node->numberOfRunningActions() > 0;
            stepScheduler(dt);
            if (running && m_node->numberOfRunningActions() == 0) m_log.push_back("done");
            m_log.push_back("|");
        }
        return m_log;
    }
    ProbeAction* probe(const char* name, float d) { return ProbeAction::create(&m_log, name, d); }
    ProbeInstant* instant(const char* name) { return ProbeInstant::create(&m_log, name); }

    CCNode* m_node = nullptr;
};

// A row of the timeline tables: the action made fresh, the frame times, the events.
struct TimelineCase {
    const char* name;
    std::function<CCAction*()> make;
    std::initializer_list<float> dts;
    EventLog expected;
};

TEST_F(IntervalTest, TimingFromFrameTimes) {
    struct Case {
        float duration;
        std::initializer_list<float> dts;
        EventLog expected;
    };
    const Case cases[] = {
        // The first frame counts no time.
        {1,
         {0.5f, 0.5f, 0.25f, 0.25f},
         {"a:start", "a:0", "|", "a:0.5", "|", "a:0.75", "|", "a:1", "a:stop", "done", "|"}},
        // A long frame clamps progress at 1.
        {1, {0.1f, 5}, {"a:start", "a:0", "|", "a:1", "a:stop", "done", "|"}},
        // Zero becomes FLT_EPSILON: 0 first, 1 on the second frame.
        {0, {0.1f, 0.1f}, {"a:start", "a:0", "|", "a:1", "a:stop", "done", "|"}},
        // A negative duration is done after its first frame.
        {-1, {0.1f}, {"a:start", "a:0", "a:stop", "done", "|"}},
    };
    for (const Case& c : cases) {
        ProbeAction* a = probe("a", c.duration);
        EXPECT_EQ(c.expected, run(a, c.dts)) << "duration " << c.duration;
    }
    EXPECT_EQ(FLT_EPSILON, ProbeAction::create(&m_log, "z", 0)->getDuration());
    // Not a number would never be done: it is taken as 0.
    EXPECT_EQ(FLT_EPSILON, ProbeAction::create(&m_log, "n", std::nanf(""))->getDuration());
}

TEST_F(IntervalTest, SequenceTimelines) {
    const TimelineCase cases[] = {
        {"halves",
         [&] { return CCSequence::create(probe("a", 1), probe("b", 1), nullptr); },
         {0, 0.5f, 0.5f, 0.5f, 0.5f},
         {"a:start", "a:0", "|", "a:0.5", "|", "a:1", "a:stop", "b:start", "b:0", "|", "b:0.5", "|", "b:1", "b:stop",
          "done", "|"}},
        {"one frame passes the whole first action",
         [&] { return CCSequence::createWithTwoActions(probe("a", 1), probe("b", 1)); },
         {0, 1.5f, 1},
         {"a:start", "a:0", "|", "a:1", "a:stop", "b:start", "b:0.5", "|", "b:1", "b:stop", "done", "|"}},
        {"two instants: split 0",
         [&] { return CCSequence::create(instant("a"), instant("b"), nullptr); },
         {0.1f, 0.1f},
         {"a:start", "a:1", "a:stop", "b:start", "b:0", "|", "b:stop", "done", "|"}},
        {"move then call: split 1",
         [&] { return CCSequence::create(probe("a", 1), instant("c"), nullptr); },
         {0, 0.5f, 0.5f},
         {"a:start", "a:0", "|", "a:0.5", "|", "a:1", "a:stop", "c:start", "c:1", "c:stop", "done", "|"}},
        {"a lone action pairs with an empty one",
         [&] { return CCSequence::create(CCArray::create(probe("a", 1), nullptr)); },
         {0, 1},
         {"a:start", "a:0", "|", "a:1", "a:stop", "done", "|"}},
        {"reverse time runs the second child first",
         [&] { return CCReverseTime::create(CCSequence::create(probe("a", 1), probe("b", 1), nullptr)); },
         {0, 0.5f, 1, 0.5f},
         {"a:start", "a:1", "a:stop", "b:start", "b:1", "|", "b:0.5", "|", "b:0", "b:stop", "a:start", "a:0.5", "|",
          "a:0", "a:stop", "done", "|"}},
    };
    for (const TimelineCase& c : cases) EXPECT_EQ(c.expected, run(c.make(), c.dts)) << c.name;
}

TEST_F(IntervalTest, SequenceReverseAndCopy) {
    CCSequence* seq = CCSequence::create(probe("a", 1), probe("b", 2), nullptr);
    EXPECT_FLOAT_EQ(3, seq->getDuration());
    EXPECT_EQ(
        (EventLog{"b~:start", "b~:0", "|", "b~:1", "b~:stop", "a~:start", "a~:0", "|", "a~:1", "a~:stop", "done", "|"}),
        run(seq->reverse(), {0, 2, 1}));
    seq->setTag(9);
    CCSequence* copy = static_cast<CCSequence*>(seq->copy());
    EXPECT_EQ(9, copy->getTag());
    EXPECT_FLOAT_EQ(3, copy->getDuration());
    EXPECT_EQ((EventLog{"a':start", "a':0", "|"}), run(copy, {0}));
    copy->release();
    EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCFiniteTimeAction*>(nullptr), nullptr));
    EXPECT_EQ(nullptr, CCSequence::create(CCArray::create()));
    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(probe("a", 1), nullptr));
}

TEST_F(IntervalTest, SpawnPadsTheShorterAction) {
    CCSpawn* spawn = CCSpawn::create(probe("a", 1), probe("b", 3), nullptr);
    EXPECT_FLOAT_EQ(3, spawn->getDuration());
    EXPECT_EQ((EventLog{"b:start", "a:start", "a:0", "b:0", "|", "a:1", "a:stop", "b:0.5", "|", "b:1", "b:stop", "done",
                        "|"}),
              run(spawn, {0, 1.5f, 1.5f}));
    CCSpawn* back = static_cast<CCSpawn*>(CCSpawn::createWithTwoActions(probe("x", 2), probe("y", 2))->reverse());
    EXPECT_EQ((EventLog{"x~:start", "y~:start", "x~:0", "y~:0", "|"}), run(back, {0}));
}

TEST_F(IntervalTest, RepeatTimelines) {
    const TimelineCase cases[] = {
        // 0.5 s four times: next dt starts at 1/4. The frame to t = 0.75 completes two
        // runs; the current run then gets the time since it began in the repeat's units.
        {"frame jumps over two runs",
         [&] { return CCRepeat::create(probe("a", 0.5f), 4); },
         {0, 0.25f, 1.25f, 0.25f, 0.25f},
         {"a:start", "a:0",    "|",       "a:0.5",  "|",      "a:1",  "a:stop", "a:start",
          "a:1",     "a:stop", "a:start", "a:0.25", "|",      "a:1",  "a:stop", "a:start",
          "a:0.125", "|",      "a:1",     "a:stop", "a:stop", "done", "|"}},
        {"an instant runs count times",
         [&] { return CCRepeat::create(instant("i"), 3); },
         {0.1f, 0.1f},
         {"i:start", "|", "i:1", "i:stop", "i:start", "i:1", "i:stop", "i:start", "i:1", "i:stop", "i:start", "i:stop",
          "done", "|"}},
        {"an instant once",
         [&] { return CCRepeat::create(instant("i"), 1); },
         {0.1f, 0.1f},
         {"i:start", "|", "i:1", "i:stop", "i:start", "i:stop", "done", "|"}},
        {"count 0 is done at once",
         [&] { return CCRepeat::create(instant("i"), 0); },
         {0.1f},
         {"i:start", "i:stop", "done", "|"}},
    };
    for (const TimelineCase& c : cases) EXPECT_EQ(c.expected, run(c.make(), c.dts)) << c.name;

    CCRepeat* rep = CCRepeat::create(probe("a", 0.5f), 3);
    EXPECT_FLOAT_EQ(1.5f, rep->getDuration());
    EXPECT_EQ((EventLog{"a~:start", "a~:0", "|"}), run(rep->reverse(), {0}));
}

TEST_F(IntervalTest, RepeatForeverCarriesTheOvershoot) {
    CCRepeatForever* forever = CCRepeatForever::create(probe("a", 1));
    EXPECT_EQ(0, forever->getDuration());
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ((EventLog{"a:start", "a:0", "|", "a:0.75", "|", "a:1", "a:start", "a:0", "a:0.25", "|", "a:0.5", "|"}),
              run(forever, {0, 0.75f, 0.5f, 0.25f}));
    EXPECT_EQ(1u, m_node->numberOfRunningActions());
    m_node->stopAllActions();
}

TEST_F(IntervalTest, ReverseTimeOfAnInstantReversesToIt) {
    // The reverse of a reversed action is the action; an instant one plays through a
    // second reversal, as the reverse is an interval action.
    CCReverseTime* back = CCReverseTime::create(instant("i"));
    CCActionInterval* again = back->reverse();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ((EventLog{"i':start", "i':0", "|", "i':1", "i':stop", "done", "|"}), run(again, {0, 0.1f}));
    EXPECT_EQ((EventLog{"a':start", "a':0", "|"}), run(CCReverseTime::create(probe("a", 1))->reverse(), {0}));
}

TEST_F(IntervalTest, TargetedActionRunsOnItsOwnNode) {
    CCNode* other = CCNode::create();
    ProbeAction* inner = probe("a", 1);
    CCTargetedAction* targeted = CCTargetedAction::create(other, inner);
    EXPECT_EQ(other, targeted->getForcedTarget());
    EXPECT_EQ(nullptr, targeted->reverse());
    EXPECT_EQ((EventLog{"a:start", "a:0", "|", "a:1", "a:stop", "done", "|"}), run(targeted, {0, 1}));
    EXPECT_EQ(other, inner->getOriginalTarget());
    EXPECT_EQ(m_node, targeted->getTarget()) << "stopping keeps the own target";
}

TEST_F(IntervalTest, AStartedActionKeepsItsTargetAlive) {
    // Removed without a stop, or run by two containers, an action may be asked for
    // its target or updated after its node left: the node must still be there.
    CCNode* node = new CCNode();
    node->init();
    CCActionInterval* move = CCMoveBy::create(1, ccp(5, 0));
    move->retain();
    CCSequence* seq = CCSequence::create(move, nullptr);
    seq->retain();
    move->startWithTarget(node);
    node->release();
    EXPECT_EQ(node, move->getTarget());
    EXPECT_EQ(1u, node->retainCount());
    move->update(1);
    EXPECT_FLOAT_EQ(5, node->getPositionX());
    seq->startWithTarget(m_node);
    seq->update(0.5f);  // restarts the shared move on the other node
    EXPECT_EQ(m_node, move->getTarget());
    seq->release();
    move->release();
}

TEST_F(IntervalTest, SpeedScalesFrameTimes) {
    struct Case {
        float speed;
        std::initializer_list<float> dts;
        EventLog expected;
    };
    const Case cases[] = {
        {2, {0, 0.25f, 0.25f}, {"a:start", "a:0", "|", "a:0.5", "|", "a:1", "a:stop", "done", "|"}},
        {0, {0, 5, 5}, {"a:start", "a:0", "|", "a:0", "|", "a:0", "|"}},
        {-1, {0, 0.5f}, {"a:start", "a:0", "|", "a:0", "|"}},
    };
    for (const Case& c : cases) {
        CCSpeed* speed = CCSpeed::create(probe("a", 1), c.speed);
        EXPECT_EQ(c.expected, run(speed, c.dts)) << "speed " << c.speed;
        m_node->stopAllActions();
    }
    CCSpeed* speed = CCSpeed::create(probe("a", 1), 3);
    speed->setTag(4);
    CCSpeed* copy = static_cast<CCSpeed*>(speed->copy());
    EXPECT_EQ(4, copy->getTag());
    EXPECT_EQ(3, copy->getSpeed());
    copy->release();
    CCSpeed* back = speed->reverse();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(3, back->getSpeed());
    EXPECT_EQ((EventLog{"a~:start", "a~:0", "|"}), run(back, {0}));
    EXPECT_EQ(nullptr, CCSpeed::create(nullptr, 1));
}

// A wrapper steps its inner action unchecked, so a NULL one is refused and the held one
// runs on.
TEST_F(IntervalTest, WrappersRefuseANullInnerAction) {
    CCRepeat* repeat = CCRepeat::create(probe("r", 1), 1);
    repeat->setInnerAction(nullptr);
    EXPECT_EQ((EventLog{"r:start", "r:0", "|", "r:1", "r:stop", "r:stop", "done", "|"}), run(repeat, {0, 1}));

    CCRepeatForever* forever = CCRepeatForever::create(probe("f", 1));
    forever->setInnerAction(nullptr);
    EXPECT_EQ((EventLog{"f:start", "f:0", "|", "f:0.5", "|"}), run(forever, {0, 0.5f}));
    m_node->stopAllActions();

    CCSpeed* speed = CCSpeed::create(probe("s", 1), 1);
    speed->setInnerAction(nullptr);
    EXPECT_EQ((EventLog{"s:start", "s:0", "|", "s:0.5", "|"}), run(speed, {0, 0.5f}));
    m_node->stopAllActions();
}

// A child's stop that makes the repeat holding a sequence let go of it: the sequence
// finishes moving on to its next child before it goes.
TEST_F(IntervalTest, ASequenceLetGoByItsChildFinishesItsChange) {
    e2dtest::StepAction* first = e2dtest::StepAction::create(&m_log, 1, 0.5f);
    CCSequence* sequence = new CCSequence();  // not autoreleased: the repeat alone holds it
    ASSERT_TRUE(sequence->initWithTwoActions(first, probe("b", 0.5f)));
    CCRepeatForever* forever = CCRepeatForever::create(sequence);
    sequence->release();
    first->m_onStop = [this, forever] {
        m_log.push_back("replaced");
        forever->setInnerAction(probe("c", 1));
    };
    m_log.clear();
    m_node->runAction(forever);
    for (float dt : {0.0f, 0.75f, 0.5f}) {
        stepScheduler(dt);
        m_log.push_back("|");
    }
    EXPECT_EQ((EventLog{"1:start", "|", "1:stop", "replaced", "b:start", "b:0.5", "|", "c:0", "|"}), m_log);
    m_node->stopAllActions();
}

}  // namespace
