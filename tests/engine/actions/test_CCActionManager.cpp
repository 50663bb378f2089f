// CCActionManager: the per-target table, pausing, tags, and removal from inside a
// step (the salvage rules), all with a fixed time step.
#include <cmath>
#include <functional>

#include "../nodes/SceneTestEnv.h"
#include "EngineLogCapture.h"
#include "StepAction.h"
#include "actions/CCActionManager.h"
#include "base/CCSet.h"

using namespace e2d;
using e2dtest::StepAction;

namespace {

// The fixed frame step. Durations are written as multiples of it, so an action of 2 * kStep ends
// on exactly the second frame.
constexpr float kStep = 0.25f;

// Each test gets a fresh manager and two nodes. m_pNode is the default target, and m_pOther stands
// for "some other target". The manager comes from new, so TearDown releases it.
class ActionManagerTest : public e2dtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_pManager = new CCActionManager();
        m_pNode = CCNode::create();
        m_pOther = CCNode::create();
    }
    void TearDown() override {
        m_pManager->release();
        SceneTest::TearDown();
    }
    // Creates a StepAction that logs into m_log under its tag and adds it to the target, or to
    // m_pNode when none is given. The paused flag is passed through unchanged. The action is
    // returned so a test can hang m_onStep or m_onStop hooks on it.
    StepAction* add(int tag, float duration, CCNode* target = nullptr, bool paused = false) {
        StepAction* a = StepAction::create(&m_log, tag, duration);
        m_pManager->addAction(a, target ? target : m_pNode, paused);
        return a;
    }
    // Clears the log before the update, so each assertion sees the events of this one frame only.
    void frame() {
        m_log.clear();
        m_pManager->update(kStep);
    }

    CCActionManager* m_pManager = nullptr;
    CCNode* m_pNode = nullptr;
    CCNode* m_pOther = nullptr;
};

TEST_F(ActionManagerTest, FinishedActionIsStoppedRemovedAndLetsGoOfItsTarget) {
    // The count is taken before the add, so that after the action ends the node's count can be
    // checked to be back to exactly this value.
    const unsigned int before = m_pNode->retainCount();
    add(1, 2 * kStep);
    EXPECT_EQ(before + 2, m_pNode->retainCount()) << "the entry and the started action";
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step"}), m_log);
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "1:stop"}), m_log);
    EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(m_pNode));
    EXPECT_EQ(before, m_pNode->retainCount());
    frame();
    EXPECT_TRUE(m_log.empty());
}

// Removing an action from inside its own step must not log a stop for it. In the second part, tag
// 3 removes every action of its target during its step: tag 2 still steps first, and afterwards
// nothing is left.
TEST_F(ActionManagerTest, ActionRemovingItselfSurvivesItsStepWithoutStop) {
    StepAction* self = add(1, 10);
    add(2, 10);
    self->m_onStep = [this, self] { m_pManager->removeAction(self); };
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "2:step"}), m_log);
    EXPECT_EQ(1u, m_pManager->numberOfRunningActionsInTarget(m_pNode));

    StepAction* wiper = add(3, 10);
    wiper->m_onStep = [this] { m_pManager->removeAllActionsFromTarget(m_pNode); };
    frame();
    EXPECT_EQ((e2dtest::EventLog{"2:step", "3:step"}), m_log);
    EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(m_pNode));
}

// Both ways of removing a finishing action are tried from within its own stop hook. Each case gets
// a fresh node, so the counts of one case can't leak into the next.
TEST_F(ActionManagerTest, FinishedActionRemovedByItsOwnStopIsLetGo) {
    struct Case {
        const char* name;
        void (*remove)(CCActionManager*, CCNode*, StepAction*);
    };
    const Case cases[] = {
        {"itself", [](CCActionManager* m, CCNode*, StepAction* a) { m->removeAction(a); }},
        {"all of its target", [](CCActionManager* m, CCNode* n, StepAction*) { m->removeAllActionsFromTarget(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* node = new CCNode();
        StepAction* done = add(1, kStep, node);
        // The extra reference lets the test read the action's count after the manager has let it
        // go; it is released again after the hook is cleared.
        done->retain();
        // The hook runs while the manager is ending the action, so the removal happens in the
        // middle of that ending.
        done->m_onStop = [&] { c.remove(m_pManager, node, done); };
        frame();
        EXPECT_EQ((e2dtest::EventLog{"1:step", "1:stop"}), m_log);
        drain();
        EXPECT_EQ(1u, done->retainCount()) << "only the test holds it";
        EXPECT_EQ(1u, node->retainCount()) << "only the test holds it";
        // Cleared before the last release, because the hook captures this iteration's locals by
        // reference.
        done->m_onStop = nullptr;
        done->release();
        node->release();
    }
}

// Tag 2 removes tag 1, which has already stepped this frame. Tag 3 must still step in the same
// pass, and from the next frame on only 2 and 3 remain.
TEST_F(ActionManagerTest, RemovingAnEarlierActionKeepsTheLoopOnTrack) {
    StepAction* first = add(1, 10);
    StepAction* second = add(2, 10);
    add(3, 10);
    second->m_onStep = [this, first] { m_pManager->removeAction(first); };
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "2:step", "3:step"}), m_log);
    second->m_onStep = nullptr;
    frame();
    EXPECT_EQ((e2dtest::EventLog{"2:step", "3:step"}), m_log);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepRunInTheSamePass) {
    StepAction* spawner = add(1, 10);
    // The hook clears itself first, so the spawn happens only once. The log shows both new actions
    // starting inside the step and then stepping later in the same pass, even the one on the other
    // target.
    spawner->m_onStep = [this, spawner] {
        spawner->m_onStep = nullptr;
        add(2, 10);
        add(3, 10, m_pOther);
    };
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "2:start", "3:start", "2:step", "3:step"}), m_log);
}

TEST_F(ActionManagerTest, EntryEndingItsTurnEmptyGoesUnlessSomethingWasAdded) {
    // Lasting one kStep, this action ends on the first frame, and its emptied entry goes with it.
    StepAction* last = add(1, kStep);
    frame();
    EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(m_pNode));

    StepAction* reviver = add(2, kStep);
    // Tag 2 ends this frame, but during its step it adds tag 3. Per the log, 3 starts, 2 stops,
    // and then 3 steps in the same pass, so the entry survives with one action.
    reviver->m_onStep = [this] { add(3, 10); };
    frame();
    EXPECT_EQ((e2dtest::EventLog{"2:step", "3:start", "2:stop", "3:step"}), m_log);
    EXPECT_EQ(1u, m_pManager->numberOfRunningActionsInTarget(m_pNode));
    (void)last;
}

TEST_F(ActionManagerTest, PausingByTargetAndPauseAllRestoresExactly) {
    add(1, 10);
    add(2, 10, m_pOther, true);
    add(3, 10, m_pNode, true);  // the entry exists and runs: not paused
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "3:step"}), m_log);

    // The returned set holds only the targets this call paused. m_pOther was added paused, so it
    // is not in the set, and the resume below leaves it paused.
    CCSet* paused = m_pManager->pauseAllRunningActions();
    EXPECT_EQ(1, paused->count());
    EXPECT_TRUE(paused->containsObject(m_pNode));
    frame();
    EXPECT_TRUE(m_log.empty());
    m_pManager->resumeTargets(paused);
    frame();
    EXPECT_EQ((e2dtest::EventLog{"1:step", "3:step"}), m_log);
    m_pManager->resumeTarget(m_pOther);
    // The two targets swap here: m_pNode is paused and m_pOther runs, so only tag 2 logs.
    m_pManager->pauseTarget(m_pNode);
    frame();
    EXPECT_EQ((e2dtest::EventLog{"2:step"}), m_log);
    m_pManager->pauseTarget(CCNode::create());  // no entry: nothing
}

// Two actions share tag 5. The lookup gives the one added first, and a removal by tag takes only
// that one, so b becomes the one found.
TEST_F(ActionManagerTest, TagsFindTheEarliestAndRemoveOneAtATime) {
    StepAction* a = add(5, 10);
    StepAction* b = add(5, 10);
    EXPECT_EQ(a, m_pManager->getActionByTag(5, m_pNode));
    EXPECT_EQ(nullptr, m_pManager->getActionByTag(6, m_pNode));
    EXPECT_EQ(nullptr, m_pManager->getActionByTag(5, m_pOther));
    m_pManager->removeActionByTag(5, m_pNode);
    EXPECT_EQ(b, m_pManager->getActionByTag(5, m_pNode));
    EXPECT_EQ(1u, m_pManager->numberOfRunningActionsInTarget(m_pNode));
    EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(m_pOther));
}

TEST_F(ActionManagerTest, DestroyingTheManagerStopsNothing) {
    add(1, 10);
    add(2, 10, m_pOther);
    m_log.clear();
    // Releasing a manager that still holds running actions must log no stop at all.
    m_pManager->release();
    // A new manager is put in place so that TearDown has one to release.
    m_pManager = new CCActionManager();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ActionManagerTest, MisuseIsReportedAndSurvived) {
    StepAction* a = add(1, 10);
    // Five misuse calls follow, each expected to print one line: a null action, a null target, an
    // action already running on another node, a negative duration and a NaN duration. Both bad
    // durations end up as 0.
    rztest::StdoutCapture capture;
    m_pManager->addAction(nullptr, m_pNode, false);
    m_pManager->addAction(a, nullptr, false);
    m_pManager->addAction(a, m_pOther, false);  // already running on m_pNode
    StepAction* bad = StepAction::create(&m_log, 2, -1);
    StepAction* nan = StepAction::create(&m_log, 3, std::nanf(""));
    EXPECT_EQ(5u, capture.TakeLines().size());
    EXPECT_EQ(0.0f, bad->getDuration());
    EXPECT_EQ(0.0f, nan->getDuration());
    EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(m_pOther));
    EXPECT_EQ(m_pNode, a->getTarget());
    // The null removals come after the capture is read. They only have to return without harm.
    m_pManager->removeAction(nullptr);
    m_pManager->removeAllActionsFromTarget(nullptr);
    m_pManager->removeActionByTag(1, nullptr);
}

// Actions that, while stepped, add, remove, pause and finish actions of their own
// and other targets at random (a fixed seed): the salvage rules must keep every
// step on live memory and the counts true.
TEST_F(ActionManagerTest, RandomChangesFromInsideStepsStayConsistent) {
    // The targets come from new, so the test holds one reference to each and releases it at the
    // end.
    std::vector<CCNode*> targets;
    for (int i = 0; i < 8; ++i) targets.push_back(new CCNode());
    unsigned int seed = 12345;
    // A linear congruential generator with a fixed seed, so every run makes the same choices. The
    // high bits are shifted down before the modulo.
    auto next = [&seed](unsigned int n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::function<void()> chaos;
    int changes = 0;
    // Picks a random target and one of seven changes. Choice 0 adds an action whose own step runs
    // chaos again, so changes chain onto one another. Choice 6 falls to the default, which adds a
    // tag 2 action lasting one step.
    chaos = [&] {
        ++changes;
        CCNode* target = targets[next(targets.size())];
        switch (next(7)) {
            // The duration is 1 to 4 steps, so these actions end at different frames.
            case 0: add(1, kStep * (1 + next(4)), target)->m_onStep = chaos; break;
            case 1: m_pManager->removeActionByTag(1, target); break;
            case 2: m_pManager->removeAllActionsFromTarget(target); break;
            case 3: m_pManager->pauseTarget(target); break;
            case 4: m_pManager->resumeTarget(target); break;
            case 5:
                if (CCAction* a = m_pManager->getActionByTag(1, target)) m_pManager->removeAction(a);
                break;
            default: add(2, kStep, target); break;
        }
    };
    for (CCNode* target : targets) add(1, 10, target)->m_onStep = chaos;
    for (int frame = 0; frame < 300; ++frame) {
        m_log.clear();
        m_pManager->update(kStep);
        drain();  // as every frame ends: the manager alone holds the actions
        // Every 50th frame, every running target is paused, and then exactly the returned set is
        // resumed.
        if (frame % 50 == 49) m_pManager->resumeTargets(m_pManager->pauseAllRunningActions());
        // Keeps every target busy: a paused one is resumed every few frames.
        for (CCNode* target : targets) {
            if (frame % 5 == 0) m_pManager->resumeTarget(target);
            // An empty target gets a new chaos action, so the changes keep coming over all 300
            // frames.
            if (m_pManager->numberOfRunningActionsInTarget(target) == 0) add(1, 10, target)->m_onStep = chaos;
        }
    }
    // More than 1000 changes means the random paths really ran.
    EXPECT_GT(changes, 1000);
    m_pManager->removeAllActions();
    for (CCNode* target : targets) {
        EXPECT_EQ(0u, m_pManager->numberOfRunningActionsInTarget(target));
        target->release();
    }
}

// The node the script let go of lives until its last action ends.
TEST_F(ActionManagerTest, TargetDroppedByItsOwnerLivesUntilItsActionsEnd) {
    // The destructor flips the flag, so the test can see when the node dies.
    struct Watched : public CCNode {
        bool* dead = nullptr;
        ~Watched() override { *dead = true; }
    };
    bool dead = false;
    Watched* node = new Watched();
    node->dead = &dead;
    add(1, 2 * kStep, node);
    // Drops the test's reference. From here on, only the manager keeps the node alive.
    node->release();
    frame();
    EXPECT_FALSE(dead);
    // The 2 * kStep action ends on this second frame, and when it lets go, the node is destroyed.
    frame();
    EXPECT_TRUE(dead);
}

}  // namespace
