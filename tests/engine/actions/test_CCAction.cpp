// Action base classes: defaults, copies, and the follow action; actions run through
// nodes and the director's manager.
#include "../nodes/SceneTestEnv.h"
#include "StepAction.h"
#include "actions/CCActionManager.h"

using namespace e2d;

namespace {

// Adds nothing to SceneTest; the tests below drive the director's scheduler through its
// stepScheduler.
class ActionTest : public e2dtest::SceneTest {};

TEST_F(ActionTest, BareActionIsDoneAfterItsFirstStep) {
    CCAction* action = CCAction::create();
    EXPECT_EQ(kCCActionTagInvalid, action->getTag());
    CCNode* node = CCNode::create();
    node->onEnter();
    node->runAction(action);
    EXPECT_EQ(node, action->getTarget());
    EXPECT_EQ(action, node->getActionByTag(kCCActionTagInvalid));
    // One frame is expected to finish the bare action: the manager drops it and clears its target,
    // while the original target still names the node it was run on.
    stepScheduler(0.1f);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_EQ(nullptr, action->getTarget());
    EXPECT_EQ(node, action->getOriginalTarget());
    node->onExit();
}

TEST_F(ActionTest, NodeRunsActionsPausedWhileNotRunning) {
    CCNode* node = CCNode::create();
    e2dtest::StepAction* a = e2dtest::StepAction::create(&m_log, 1, 10);
    node->runAction(a);
    // The node has not entered yet, so this frame must not step the action; only the start logged
    // by runAction is there.
    stepScheduler(0.1f);
    EXPECT_EQ((e2dtest::EventLog{"1:start"}), m_log);
    node->onEnter();
    stepScheduler(0.1f);
    EXPECT_EQ((e2dtest::EventLog{"1:start", "1:step"}), m_log);
    // With a 10 s duration the action is far from done after 0.1 s, so it has to be stopped by its
    // tag.
    node->stopActionByTag(1);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    node->onExit();
}

TEST_F(ActionTest, CopyKeepsTheTagAndNoTarget) {
    CCAction* action = CCAction::create();
    action->setTag(42);
    // Starting it first gives the source a target, so the expectations show that the copy keeps
    // the tag but not the target; the copy is released here, not autoreleased.
    action->startWithTarget(CCNode::create());
    CCAction* copy = static_cast<CCAction*>(action->copy());
    EXPECT_EQ(42, copy->getTag());
    EXPECT_EQ(nullptr, copy->getTarget());
    copy->release();
}

TEST_F(ActionTest, FollowMovesItsTargetAndClampsToTheWorld) {
    // Without a view the window is 0 x 0: the followed point goes to the origin.
    CCNode* hero = CCNode::create();
    hero->setPosition(ccp(300, -20));
    CCNode* world = CCNode::create();

    CCFollow* free = CCFollow::create(hero);
    EXPECT_FALSE(free->isBoundarySet());
    free->startWithTarget(world);
    free->step(0);
    // The free follow places the world at minus the hero's position: (300, -20) gives (-300, 20).
    EXPECT_TRUE(world->getPosition().equals(ccp(-300, 20)));

    CCFollow* bounded = CCFollow::create(hero, CCRectMake(0, 0, 100, 50));
    EXPECT_TRUE(bounded->isBoundarySet());
    bounded->startWithTarget(world);
    bounded->step(0);
    // With the 100 x 50 boundary both coordinates are clamped: x from -300 to -100, and y from 20
    // to 0.
    EXPECT_TRUE(world->getPosition().equals(ccp(-100, 0)));

    CCFollow* copy = static_cast<CCFollow*>(bounded->copy());
    copy->startWithTarget(world);
    // The world is moved back to the origin, so only the copy's step can put it at (-100, 0),
    // showing that the copy kept the boundary.
    world->setPosition(CCPointZero);
    copy->step(0);
    EXPECT_TRUE(world->getPosition().equals(ccp(-100, 0)));
    copy->release();

    // isDone follows whether the followed node is running, and a follow of NULL is expected to
    // give NULL.
    EXPECT_TRUE(free->isDone()) << "the hero is not running";
    hero->onEnter();
    EXPECT_FALSE(free->isDone());
    hero->onExit();
    EXPECT_EQ(nullptr, CCFollow::create(nullptr));
}

}  // namespace
