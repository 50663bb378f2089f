// CCNode: defaults, child order and visit order, transforms, conversions, the
// life-cycle events, misuse of the tree (loops through links changed by hand).
#include <cmath>
#include <functional>
#include <map>

#include "EngineLogCapture.h"
#include "SceneTestEnv.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "director/CCScheduler.h"
#include "nodes/CCCamera.h"

using namespace e2d;
using e2dtest::LogNode;

namespace {

class NodeTest : public e2dtest::SceneTest {};

// A bare action never finishes here: it is only counted.
class IdleAction : public CCAction {
public:
    static IdleAction* create() {
        IdleAction* p = new IdleAction();
        p->autorelease();
        return p;
    }
    // Returning false keeps the action with the action manager until it is removed or cleaned up.
    bool isDone() override { return false; }
};

TEST_F(NodeTest, NewNodeHasTheDefaults) {
    CCNode* node = CCNode::create();
    EXPECT_EQ(1.0f, node->getScaleX());
    EXPECT_EQ(1.0f, node->getScaleY());
    EXPECT_EQ(kCCNodeTagInvalid, node->getTag());
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->isRunning());
    EXPECT_TRUE(node->getAnchorPoint().equals(CCPointZero));
    EXPECT_TRUE(node->getContentSize().equals(CCSizeZero));
    EXPECT_EQ(nullptr, node->getChildren());
    EXPECT_EQ(0u, node->getChildrenCount());
    EXPECT_EQ(m_pDirector->getScheduler(), node->getScheduler());
    EXPECT_EQ(m_pDirector->getActionManager(), node->getActionManager());
    // The description prints the tag, -1 here, which is kCCNodeTagInvalid as checked above.
    EXPECT_STREQ("<CCNode | Tag = -1>", node->description());

    // With different scales, getScale returns the x scale, 2.
    node->setScale(2, 3);
    EXPECT_EQ(2.0f, node->getScale());
    // setRotation sets the x and y rotations alike.
    node->setRotation(30);
    EXPECT_EQ(30.0f, node->getRotationX());
    EXPECT_EQ(30.0f, node->getRotationY());
}

// Children with z below 0 are drawn before the parent's own draw, then z 0 and above in ascending
// z. Adding them as 1, -1, 0 shows the order comes from z, not from insertion.
TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenTheRest) {
    LogNode* parent = LogNode::create(&m_log, 0);
    parent->addChild(LogNode::create(&m_log, 1), 1);
    parent->addChild(LogNode::create(&m_log, 2), -1);
    parent->addChild(LogNode::create(&m_log, 3), 0);
    parent->visit();
    EXPECT_EQ((e2dtest::EventLog{"2:draw", "0:draw", "3:draw", "1:draw"}), m_log);
}

// Equal z keeps insertion order. setZOrder goes through the parent's reorder even when z is
// unchanged, which moves the child behind its equal-z siblings.
TEST_F(NodeTest, EqualZKeepsArrivalOrderAndReorderMovesBehind) {
    LogNode* parent = LogNode::create(&m_log, 0);
    LogNode* a = LogNode::create(&m_log, 1);
    parent->addChild(a, 5);
    parent->addChild(LogNode::create(&m_log, 2), 5);
    parent->addChild(LogNode::create(&m_log, 3), 5);
    parent->visit();
    EXPECT_EQ((e2dtest::EventLog{"0:draw", "1:draw", "2:draw", "3:draw"}), m_log);

    m_log.clear();
    a->setZOrder(5);  // the same z through the parent: a fresh arrival number
    parent->visit();
    EXPECT_EQ((e2dtest::EventLog{"0:draw", "2:draw", "3:draw", "1:draw"}), m_log);
    EXPECT_EQ(0u, a->getOrderOfArrival());
}

// An invisible node skips both its own draw and its children's, and the skipped visit leaves its
// arrival number as it was.
TEST_F(NodeTest, InvisibleNodeDrawsNothingAndKeepsItsArrival) {
    LogNode* parent = LogNode::create(&m_log, 0);
    LogNode* child = LogNode::create(&m_log, 1);
    parent->addChild(child);
    const unsigned int arrival = child->getOrderOfArrival();
    child->addChild(LogNode::create(&m_log, 2));
    child->setVisible(false);
    parent->visit();
    EXPECT_EQ((e2dtest::EventLog{"0:draw"}), m_log);
    EXPECT_EQ(arrival, child->getOrderOfArrival());
}

// A grid that records the visit's calls around the node's drawing.
class LogGrid : public CCGridBase {
public:
    explicit LogGrid(e2dtest::EventLog* pLog) : m_pLog(pLog) {}
    // Writes the base's m_bActive directly. The visits below show that this flag alone decides
    // whether the grid wraps the draw.
    void setActive(bool bActive) { m_bActive = bActive; }
    void beforeDraw() override { m_pLog->push_back("grid:before"); }
    void afterDraw(CCNode* pTarget) override { m_pLog->push_back("grid:after " + std::to_string(pTarget->getTag())); }

private:
    e2dtest::EventLog* m_pLog;
};

TEST_F(NodeTest, ActiveGridWrapsTheNodeAndItsChildren) {
    LogNode* node = LogNode::create(&m_log, 1);
    node->addChild(LogNode::create(&m_log, 2));
    // new gives the grid a count of 1 and setGrid retains it to 2. setGrid(nullptr) drops it back
    // to 1, which the test's own release ends.
    LogGrid* grid = new LogGrid(&m_log);
    node->setGrid(grid);
    EXPECT_EQ(2u, grid->retainCount());
    node->visit();
    EXPECT_EQ((e2dtest::EventLog{"1:draw", "2:draw"}), m_log) << "an inactive grid is not used";
    m_log.clear();
    grid->setActive(true);
    node->visit();
    // beforeDraw runs before the node's draw and afterDraw after its children, with the node as
    // target, so the children are inside the grid too.
    EXPECT_EQ((e2dtest::EventLog{"grid:before", "1:draw", "2:draw", "grid:after 1"}), m_log);
    node->setGrid(nullptr);
    EXPECT_EQ(1u, grid->retainCount());
    grid->release();
}

// The position, rotation and camera eye all change the matrix inside visit. All 16 entries must
// still match exactly afterwards.
TEST_F(NodeTest, VisitLeavesTheModelViewMatrixAsItFoundIt) {
    CCNode* parent = CCNode::create();
    parent->setPosition(ccp(10, 20));
    parent->setRotation(33);
    parent->getCamera()->setEyeXYZ(0, 0, 5);
    parent->addChild(CCNode::create());
    kmMat4 before, after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &before);
    parent->visit();
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before.mat[i], after.mat[i]) << i;
}

// transform() must equal the generic product with the widened affine matrix.
TEST_F(NodeTest, TransformMatchesTheGenericProduct) {
    CCNode* node = CCNode::create();
    node->setPosition(ccp(7, -3));
    node->setRotation(27);
    node->setScale(1.5f, 0.5f);
    node->setVertexZ(4);
    kmMat4 start;
    // A perspective start matrix has many non-zero entries, so the product depends on the order of
    // multiplication.
    kmMat4Perspective(&start, 60, 1.5f, 0.1f, 100);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&start);

    kmMat4 widened;
    const CCAffineTransform t = node->nodeToParentTransform();
    // CGAffineToGL widens the 2D affine into a 4 × 4 column-major matrix. Entry 14 is the z
    // translation, set to the vertex z of 4.
    CGAffineToGL(&t, widened.mat);
    widened.mat[14] = 4;
    kmMat4 expected;
    // The expected result is start × widened, the node's transform applied after what is already
    // loaded.
    kmMat4Mul(&expected, &start, &widened);

    // transform() multiplies into the current model-view, and the push and pop around it leave
    // start loaded for the next check.
    kmGLPushMatrix();
    node->transform();
    kmMat4 got;
    kmGLGetMatrix(KM_GL_MODELVIEW, &got);
    kmGLPopMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(expected.mat[i], got.mat[i]) << i;

    // Pushes and multiplies in one call, with z as the last argument. Its result must match, and
    // the pop after it must give back start exactly.
    kmGLPushMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, 4);
    kmGLGetMatrix(KM_GL_MODELVIEW, &got);
    kmGLPopMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(expected.mat[i], got.mat[i]) << i;
    kmGLGetMatrix(KM_GL_MODELVIEW, &got);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(start.mat[i], got.mat[i]) << i;
}

struct TransformCase {
    const char* name;
    CCPoint position;
    CCPoint anchor;
    CCSize size;
    bool ignoreAnchor;
    float rotation, scaleX, scaleY, skewX, skewY;
    CCAffineTransform expected;
};

TEST_F(NodeTest, NodeToParentTransformTable) {
    // Anchor case: the anchor in points is (50, 25), so the translation is (10 - 50, 20 - 25) =
    // (-40, -5). With the anchor ignored, the position is the translation. Rotation 90 sends (1,
    // 0) to (0, -1), that is, clockwise.
    const TransformCase cases[] = {
        {"anchor", ccp(10, 20), ccp(0.5f, 0.5f), CCSizeMake(100, 50), false, 0, 1, 1, 0, 0, {1, 0, 0, 1, -40, -5}},
        {"ignore anchor", ccp(10, 20), ccp(0.5f, 0.5f), CCSizeMake(100, 50), true, 0, 1, 1, 0, 0, {1, 0, 0, 1, 10, 20}},
        {"rotate 90 clockwise", ccp(0, 0), ccp(0, 0), CCSizeMake(0, 0), false, 90, 1, 1, 0, 0, {0, -1, 1, 0, 0, 0}},
        {"scale", ccp(5, 5), ccp(0, 0), CCSizeMake(10, 10), false, 0, 2, 3, 0, 0, {2, 0, 0, 3, 5, 5}},
        {"scale about anchor", ccp(0, 0), ccp(1, 1), CCSizeMake(10, 10), false, 0, 2, 3, 0, 0, {2, 0, 0, 3, -20, -30}},
        {"skew x 45 about anchor",
         ccp(3, 4),
         ccp(0.5f, 0.5f),
         CCSizeMake(10, 10),
         false,
         0,
         1,
         1,
         45,
         0,
         {1, 0, 1, 1, -7, -1}},
        {"skew y 45", ccp(0, 0), ccp(0, 0), CCSizeMake(10, 10), false, 0, 1, 1, 0, 45, {1, 1, 0, 1, 0, 0}},
    };
    // Skew x 45 puts tan 45 = 1 into c. With the anchor at (5, 5), a point p maps to (3, 4) + M(p
    // - anchor), so tx = 3 - (5 + 5) = -7 and ty = 4 - 5 = -1.
    for (const TransformCase& c : cases) {
        CCNode* node = CCNode::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        const CCAffineTransform t = node->nodeToParentTransform();
        const float e[6] = {c.expected.a, c.expected.b, c.expected.c, c.expected.d, c.expected.tx, c.expected.ty};
        const float g[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], g[i], 1e-5f) << c.name << " component " << i;
    }
}

TEST_F(NodeTest, EqualAnchorOrSizeLeavesTheTransformClean) {
    LogNode* node = LogNode::create(&m_log, 1);
    node->setContentSize(CCSizeMake(10, 10));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    // Computing the transform clears the dirty flag, so the later checks show which setters raise
    // it again.
    node->nodeToParentTransform();
    ASSERT_FALSE(node->m_bTransformDirty);
    // 0.5f + 1e-8f rounds to 0.5f, so this anchor and the repeated size equal the stored values
    // and leave the flag clear.
    node->setAnchorPoint(ccp(0.5f + 1e-8f, 0.5f));
    node->setContentSize(CCSizeMake(10, 10));
    EXPECT_FALSE(node->m_bTransformDirty);
    node->setVertexZ(3);
    node->setVisible(false);
    EXPECT_FALSE(node->m_bTransformDirty);
    node->setAnchorPoint(ccp(0, 0));
    EXPECT_TRUE(node->m_bTransformDirty);
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPointZero));
}

TEST_F(NodeTest, WorldConversionsGoThroughEveryAncestor) {
    CCNode* root = CCNode::create();
    root->setPosition(ccp(100, 50));
    root->setScale(2);
    CCNode* mid = CCNode::create();
    mid->setRotation(90);
    mid->setPosition(ccp(10, 0));
    root->addChild(mid);
    CCNode* leaf = CCNode::create();
    leaf->setContentSize(CCSizeMake(4, 4));
    leaf->setAnchorPoint(ccp(0.5f, 0.5f));
    leaf->setPosition(ccp(5, 0));
    mid->addChild(leaf);

    struct {
        CCPoint local;
        CCPoint world;
    } const cases[] = {
        // leaf (2, 2) is its anchor: at mid (5, 0) -> rotated clockwise to (0, -5)
        // -> root (10, -5) -> world (120, 40).
        {ccp(2, 2), ccp(120, 40)},
        {ccp(3, 2), ccp(120, 38)},
        {ccp(2, 3), ccp(122, 40)},
    };
    for (const auto& c : cases) {
        const CCPoint world = leaf->convertToWorldSpace(c.local);
        EXPECT_NEAR(c.world.x, world.x, 1e-4f);
        EXPECT_NEAR(c.world.y, world.y, 1e-4f);
        // Converting back must give the local point again, which checks that the inverse passes
        // through the same three ancestors.
        const CCPoint back = leaf->convertToNodeSpace(world);
        EXPECT_NEAR(c.local.x, back.x, 1e-4f);
        EXPECT_NEAR(c.local.y, back.y, 1e-4f);
    }
    // Measured from the anchor, the world point (120, 40) is the anchor itself, so the result is
    // (0, 0).
    const CCPoint ar = leaf->convertToNodeSpaceAR(ccp(120, 40));
    EXPECT_NEAR(0, ar.x, 1e-4f);
    EXPECT_NEAR(0, ar.y, 1e-4f);
    // The bounding box is in the parent's space: the anchor at (5, 0) minus half of 4 in each
    // direction gives (3, -2).
    const CCRect box = leaf->boundingBox();
    EXPECT_NEAR(3, box.origin.x, 1e-5f);
    EXPECT_NEAR(-2, box.origin.y, 1e-5f);
}

TEST_F(NodeTest, LifeCycleEventsReachTheScriptInOrder) {
    installEventEngine();
    LogNode* parent = LogNode::create(&m_log, 1);
    LogNode* child = LogNode::create(&m_log, 2);
    parent->addChild(child);
    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    // onEnter reaches the child's script before the parent's, while enterDone reaches the parent
    // first.
    EXPECT_EQ((e2dtest::EventLog{"2:enter", "1:enter", "1:enterDone", "2:enterDone"}), m_log);
    EXPECT_TRUE(child->isRunning());

    m_log.clear();
    LogNode* late = LogNode::create(&m_log, 3);
    parent->addChild(late);
    // A child added to a running parent receives enter and enterDone at once.
    EXPECT_EQ((e2dtest::EventLog{"3:enter", "3:enterDone"}), m_log);

    m_log.clear();
    parent->removeChild(late, true);
    EXPECT_EQ((e2dtest::EventLog{"3:exitStart", "3:exit", "3:cleanup"}), m_log);
    EXPECT_EQ(nullptr, late->getParent());

    m_log.clear();
    parent->onExitTransitionDidStart();
    parent->onExit();
    parent->cleanup();
    // exitStart and exit go to the child first, and cleanup goes to the parent first.
    EXPECT_EQ((e2dtest::EventLog{"2:exitStart", "1:exitStart", "2:exit", "1:exit", "1:cleanup", "2:cleanup"}), m_log);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, NoScriptEngineMeansNoEventsAndHandlersGoBackOnDestruction) {
    LogNode* quiet = LogNode::create(&m_log, 1);
    e2dtest::NodeEventEngine* engine = installEventEngine();
    quiet->onEnter();
    EXPECT_TRUE(m_log.empty());  // made before any engine: no script type

    CCNode* node = new CCNode();
    node->registerScriptHandler(7);
    node->registerScriptHandler(8);
    node->scheduleUpdateWithPriorityLua(9, 0);
    node->unscheduleUpdate();
    node->scheduleUpdateWithPriorityLua(10, 0);
    node->unscheduleUpdate();
    node->release();
    // Each handler is returned to the engine when it is dropped. Registering 8 replaces 7, each
    // unscheduleUpdate returns its update handler (9, then 10), and the destructor returns 8 last.
    EXPECT_EQ((std::vector<int>{7, 9, 10, 8}), engine->m_vecRemoved);
    quiet->onExit();
}

TEST_F(NodeTest, DestructorGivesBackTheNodeHandlerThenTheUpdateHandler) {
    e2dtest::NodeEventEngine* engine = installEventEngine();
    CCNode* node = new CCNode();
    node->registerScriptHandler(3);
    node->scheduleUpdateWithPriorityLua(4, 0);
    node->getScheduler()->unscheduleUpdateForTarget(node);  // the entry goes, the handler stays
    node->release();
    // Removing the entry through the scheduler leaves the node holding handler 4. The destructor
    // returns the node handler, 3, before it.
    EXPECT_EQ((std::vector<int>{3, 4}), engine->m_vecRemoved);
}

// Counts the firings of its timer.
class TimerNode : public CCNode {
public:
    static TimerNode* create() {
        TimerNode* p = new TimerNode();
        p->autorelease();
        return p;
    }
    void tick(float) { ++m_nFired; }
    int m_nFired = 0;
};

TEST_F(NodeTest, TimersRunOnlyWhileTheNodeRuns) {
    TimerNode* node = TimerNode::create();
    // Scheduled before the node runs, the timer fires nothing over 1.1 s of steps.
    node->scheduleSelector(schedule_selector(TimerNode::tick), 0.5f);
    stepScheduler(0.1f);
    stepScheduler(1.0f);
    EXPECT_EQ(0, node->m_nFired);
    node->onEnter();
    stepScheduler(0.1f);  // a timer's first update only starts its count
    // The 0.6 s step passes the 0.5 s interval once, so the timer fires exactly one time.
    stepScheduler(0.6f);
    EXPECT_EQ(1, node->m_nFired);
    node->onExit();
    // After onExit, a step longer than the interval fires nothing.
    stepScheduler(0.6f);
    EXPECT_EQ(1, node->m_nFired);
    node->onEnter();
    node->unscheduleSelector(schedule_selector(TimerNode::tick));
    stepScheduler(0.6f);
    EXPECT_EQ(1, node->m_nFired);
    node->onExit();
}

TEST_F(NodeTest, RunningStateGatesActionsAndUpdates) {
    CCNode* node = CCNode::create();
    node->runAction(IdleAction::create());
    EXPECT_EQ(1u, node->numberOfRunningActions());
    node->onEnter();
    // With no children, this removal does nothing.
    node->removeAllChildrenWithCleanup(false);

    CCNode* child = CCNode::create();
    node->addChild(child);
    child->runAction(IdleAction::create());
    child->scheduleUpdate();
    node->removeAllChildrenWithCleanup(false);
    // Removing without cleanup leaves the child's action and update in place. Removing with
    // cleanup below stops its action.
    EXPECT_EQ(1u, child->numberOfRunningActions()) << "no cleanup keeps actions";
    EXPECT_EQ(0u, node->getChildrenCount());

    node->addChild(child);
    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, child->numberOfRunningActions());
    node->onExit();
    // cleanup stops the node's own action, which has been kept since before onEnter.
    node->cleanup();
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(NodeTest, TagLookupAndRemovalByTag) {
    CCNode* parent = CCNode::create();
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, 7);
    // The first child added with a tag is returned. Removing by tag removes that same child,
    // leaving b.
    EXPECT_EQ(a, parent->getChildByTag(7));
    EXPECT_EQ(nullptr, parent->getChildByTag(8));
    parent->removeChildByTag(7);
    EXPECT_EQ(b, parent->getChildByTag(7));
    // An unknown tag changes nothing.
    parent->removeChildByTag(99);
    EXPECT_EQ(1u, parent->getChildrenCount());
    b->removeFromParent();
    EXPECT_EQ(0u, parent->getChildrenCount());
    // With no parent left, the second call is a no-op.
    b->removeFromParent();  // no parent: nothing
}

TEST_F(NodeTest, MisuseOfTheTreeIsReportedAndRefused) {
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    CCNode* child = CCNode::create();
    CCNode* grandchild = CCNode::create();
    first->addChild(child);
    child->addChild(grandchild);

    rztest::StdoutCapture capture;
    second->addChild(child);         // already has a parent
    grandchild->addChild(first);     // its own ancestor
    child->addChild(child);          // itself
    second->removeChild(child);      // not a child
    second->reorderChild(child, 9);  // not a child
    second->addChild(nullptr);
    second->removeChild(nullptr);
    EXPECT_TRUE(second->convertTouchToNodeSpace(nullptr).equals(CCPointZero));
    EXPECT_TRUE(second->convertTouchToNodeSpaceAR(nullptr).equals(CCPointZero));
    first->setParent(grandchild);  // its own descendant: a loop
    second->setParent(second);
    second->setShaderProgram(nullptr);
    const std::vector<std::string> lines = capture.TakeLines();
    // The twelve calls produce ten log lines, each beginning with the CCNode prefix. Whatever each
    // call was, the tree is left as built: child under first, grandchild under child, and second
    // alone.
    EXPECT_EQ(10u, lines.size());
    EXPECT_EQ(nullptr, second->getParent());
    // Reordering a node that is not its child leaves the node's z at 0.
    EXPECT_EQ(0, child->getZOrder());
    for (const std::string& line : lines) EXPECT_EQ(0u, line.find("Engine: CCNode::")) << line;

    EXPECT_EQ(first, child->getParent());
    EXPECT_EQ(0u, second->getChildrenCount());
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ(1u, child->getChildrenCount());
}

TEST_F(NodeTest, ParentLinksChangedByHandCannotCloseALoop) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    CCNode* other = CCNode::create();
    parent->addChild(child);
    rztest::StdoutCapture capture;
    // The parent still draws the child whatever its link says.
    child->setParent(nullptr);
    // Both attempts to add parent under child are refused and logged, even though child's own
    // parent link no longer leads to parent.
    child->addChild(parent);
    child->setParent(other);
    child->addChild(parent);
    EXPECT_EQ(2u, capture.TakeLines().size());
    EXPECT_EQ(nullptr, parent->getParent());
    EXPECT_EQ(0u, child->getChildrenCount());
    EXPECT_EQ(1u, parent->getChildrenCount());
    // parent still lists child, so its visit, enter and exit still walk child and must return.
    parent->visit();
    parent->onEnter();
    parent->onExit();
    // Setting the link back makes it agree with parent's list again.
    child->setParent(parent);
}

TEST_F(NodeTest, NullSchedulerOrActionManagerIsRefused) {
    CCNode* node = CCNode::create();
    CCScheduler* scheduler = node->getScheduler();
    CCActionManager* manager = node->getActionManager();
    rztest::StdoutCapture capture;
    node->setScheduler(nullptr);
    node->setActionManager(nullptr);
    EXPECT_EQ(2u, capture.TakeLines().size());
    // Both setters log and keep the previous object. The calls below therefore still reach the
    // director's scheduler and action manager, and cleanup stops the action.
    EXPECT_EQ(scheduler, node->getScheduler());
    EXPECT_EQ(manager, node->getActionManager());
    node->onEnter();
    node->runAction(IdleAction::create());
    node->scheduleUpdate();
    node->onExit();
    node->cleanup();
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(NodeTest, RemovingSiblingsFromAnExitCallbackIsSafe) {
    // A child whose exit removes its next sibling from the common parent.
    struct Greedy : public CCNode {
        CCNode* victim = nullptr;
        void onExit() override {
            CCNode::onExit();
            // Runs while the parent walks its children to remove them, and removes victim from
            // that same list mid-walk.
            if (victim && victim->getParent()) victim->removeFromParent();
        }
    };
    CCNode* parent = CCNode::create();
    Greedy* greedy = new Greedy();
    CCNode* victim = CCNode::create();
    greedy->victim = victim;
    parent->addChild(greedy);
    parent->addChild(victim);
    // new gave greedy a count of 1 and addChild retained it, so after this release the parent
    // holds the only reference.
    greedy->release();
    parent->onEnter();
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, parent->getChildrenCount());
    EXPECT_EQ(nullptr, victim->getParent());
    parent->onExit();
}

TEST_F(NodeTest, NodeHeldOnlyByTheSchedulerOrActionsSurvivesItsOwnCalls) {
    installEventEngine();
    CCNode* node = new CCNode();
    node->scheduleUpdateWithPriorityLua(5, 0);
    // From here on, the scheduler's update entry is the node's only holder.
    node->release();
    // Replacing the entry and then unscheduling must both return normally. The node is not used
    // after unscheduleUpdate.
    node->scheduleUpdateWithPriorityLua(6, 1);  // replaces the entry it lives by
    node->unscheduleUpdate();                   // lets go of the last reference

    node = new CCNode();
    node->setTag(9);
    node->runAction(IdleAction::create());
    node->scheduleUpdate();
    node->release();
    // Held only by the action manager and the scheduler, the node receives a single cleanup event,
    // logged with its tag 9.
    node->cleanup();
    EXPECT_EQ((e2dtest::EventLog{"9:cleanup"}), m_log);
}

// Script handlers that change the tree while an event walks it.
class TreeChangingEngine : public e2dtest::NullScriptEngine {
public:
    std::function<void(CCNode*, int)> onEvent;
    int executeNodeEvent(CCNode* pNode, int nAction) override {
        // onEvent may be empty, in which case events are swallowed.
        if (onEvent) onEvent(pNode, nAction);
        return 0;
    }
};

TEST_F(NodeTest, HandlersChangingTheTreeDuringEventsAreSafe) {
    TreeChangingEngine* engine = new TreeChangingEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCNode* parent = CCNode::create();
    for (int i = 0; i < 3; ++i) parent->addChild(CCNode::create(), 0, i);
    int entered = 0;
    engine->onEvent = [&](CCNode* node, int event) {
        // During tag 0's enter, eight children are added, which grows the array, and tag 0 removes
        // itself. 3 + 8 - 1 = 10 children remain, all running, so the walk reached the new ones
        // too.
        if (event == kCCNodeOnEnter && node->getTag() == 0) {
            entered++;
            // Grows the array past its capacity and drops itself.
            for (int i = 0; i < 8; ++i) parent->addChild(CCNode::create(), 0, 100 + i);
            node->removeFromParent();
        }
        // Tag 1's exit empties the parent while the exit walk is still under way.
        if (event == kCCNodeOnExit && node->getTag() == 1) parent->removeAllChildren();
    };
    parent->onEnter();
    EXPECT_EQ(1, entered);
    EXPECT_EQ(nullptr, parent->getChildByTag(0));
    EXPECT_EQ(10u, parent->getChildrenCount());
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(parent->getChildren(), pObj) { EXPECT_TRUE(static_cast<CCNode*>(pObj)->isRunning()); }
    parent->onExit();
    EXPECT_EQ(0u, parent->getChildrenCount());

    // A child added by an exit handler while all children go loses its parent too.
    CCNode* latecomer = CCNode::create();
    parent->addChild(CCNode::create(), 0, 1);
    parent->onEnter();
    engine->onEvent = [&](CCNode* node, int event) {
        // The parent check stops latecomer from being added again on a later exit of tag 1.
        if (event == kCCNodeOnExit && node->getTag() == 1 && !latecomer->getParent()) parent->addChild(latecomer);
    };
    parent->removeAllChildren();
    EXPECT_EQ(nullptr, latecomer->getParent());
    EXPECT_EQ(0u, parent->getChildrenCount());
    parent->onExit();
    engine->onEvent = nullptr;
}

// Every link of the tree below node agrees both ways.
void expectConsistent(CCNode* node) {
    CCObject* pObj = nullptr;
    // Follows the child lists downward and checks that each child's parent link names the node
    // whose list holds it.
    CCARRAY_FOREACH(node->getChildren(), pObj) {
        CCNode* child = static_cast<CCNode*>(pObj);
        EXPECT_EQ(node, child->getParent());
        expectConsistent(child);
    }
}

// Script handlers that add, remove, reorder and re-parent nodes at random (a fixed
// seed) while events and visits walk the tree; every frame ends with the pool
// drained. Address checks and the two-way links are the oracle.
TEST_F(NodeTest, RandomTreeChangesFromEventHandlersStayConsistent) {
    TreeChangingEngine* engine = new TreeChangingEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCNode* root = new CCNode();
    std::vector<CCNode*> pool;
    for (int i = 0; i < 24; ++i) {
        pool.push_back(new CCNode());
        pool.back()->setTag(i);
    }
    unsigned int seed = 777;
    auto next = [&seed](unsigned int n) {
        // A linear congruential step with fixed constants. The upper bits are taken before the
        // modulus, giving a repeatable choice in 0..n-1.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int changes = 0;
    int depth = 0;  // events that a change sends nest; a few levels are enough
    engine->onEvent = [&](CCNode*, int) {
        // Changes send further events that re-enter this handler. The depth bound stops that
        // nesting after a few levels.
        if (depth > 3) return;
        ++changes;
        ++depth;
        CCNode* a = pool[next(pool.size())];
        // One time in four, the target is the root.
        CCNode* b = next(4) == 0 ? root : pool[next(pool.size())];
        // Of five choices, two add a parentless node at z -2..2, one removes a node with or
        // without cleanup, one changes z, and one empties b without cleanup one time in eight.
        switch (next(5)) {
            case 0:
            case 1:
                if (!a->getParent()) b->addChild(a, static_cast<int>(next(5)) - 2);
                break;
            case 2: a->removeFromParentAndCleanup(next(2) == 0); break;
            case 3:
                if (a->getParent()) a->setZOrder(static_cast<int>(next(5)) - 2);
                break;
            default:
                if (next(8) == 0) b->removeAllChildrenWithCleanup(false);
                break;
        }
        --depth;
    };
    rztest::StdoutCapture quiet;  // the handlers' misuse is reported on every frame
    // Each of 200 frames runs the full enter, visit and exit sequence, then drains the pool, then
    // checks every link.
    for (int frame = 0; frame < 200; ++frame) {
        root->onEnter();
        root->onEnterTransitionDidFinish();
        root->visit();
        root->onExitTransitionDidStart();
        root->onExit();
        drain();
        expectConsistent(root);
    }
    // More than 1000 changes shows the handlers altered the tree often across the frames.
    EXPECT_GT(changes, 1000);
    engine->onEvent = nullptr;
    // Detaches everything before releasing, so no node is freed while another still lists it.
    root->removeAllChildrenWithCleanup(true);
    for (CCNode* node : pool) {
        node->removeAllChildrenWithCleanup(true);
        node->release();
    }
    root->release();
}

TEST_F(NodeTest, DestroyedParentClearsItsChildrensLinks) {
    CCNode* child = CCNode::create();
    // The child's own retain lets it outlive the parent, whose destruction must clear the child's
    // parent link.
    child->retain();
    CCNode* parent = new CCNode();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(nullptr, child->getParent());
    child->release();
}

// A script keeps a node's camera as another node's user object and lets the first node
// go: the camera stays with its other holder, and the node's parting releases it once.
TEST_F(NodeTest, CameraKeptElsewhereOutlivesItsNode) {
    CCNode* keeper = CCNode::create();
    keeper->retain();
    CCNode* node = new CCNode();
    keeper->setUserObject(node->getCamera());
    node->release();
    drain();
    CCCamera* camera = static_cast<CCCamera*>(keeper->getUserObject());
    camera->setEyeXYZ(0, 0, 5);
    float x = 0, y = 0, z = 0;
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(5.0f, z);
    // After the node is released and the pool drained, the keeper's user object holds the camera's
    // only reference.
    EXPECT_EQ(1u, camera->retainCount());
    keeper->setUserObject(nullptr);
    keeper->release();
}

}  // namespace

// A node whose exit or cleanup handler removes it (or its parent) again while that
// very removal is under way: each node gets its exit events once.
TEST_F(NodeTest, RemovingANodeFromItsOwnExitHandlerLeavesOnce) {
    struct Case {
        const char* name;
        int event;          // the handler's trigger, on the node tagged 1
        bool removeParent;  // the handler removes the node's parent instead
        void (*remove)(CCNode* grandparent, CCNode* parent, CCNode* node);
    };
    const Case cases[] = {
        {"exit, removeFromParent", kCCNodeOnExit, false,
         [](CCNode*, CCNode*, CCNode* node) { node->removeFromParent(); }},
        {"exit start, removeAllChildren", kCCNodeOnExitTransitionDidStart, false,
         [](CCNode*, CCNode* parent, CCNode*) { parent->removeAllChildren(); }},
        {"cleanup, removeFromParent", kCCNodeOnCleanup, false,
         [](CCNode*, CCNode*, CCNode* node) { node->removeFromParent(); }},
        {"exit, parent removed", kCCNodeOnExit, true,
         [](CCNode*, CCNode* parent, CCNode*) { parent->removeFromParent(); }},
        {"exit, grandparent empties", kCCNodeOnExit, true,
         [](CCNode* grandparent, CCNode*, CCNode*) { grandparent->removeAllChildren(); }},
    };
    TreeChangingEngine* engine = new TreeChangingEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* grandparent = CCNode::create();
        CCNode* parent = CCNode::create();
        CCNode* node = CCNode::create();
        grandparent->addChild(parent, 0, 2);
        parent->addChild(node, 0, 1);
        grandparent->onEnter();
        std::map<int, int> events;  // event -> times the node got it
        engine->onEvent = [&](CCNode* target, int event) {
            if (target != node) return;
            ++events[event];
            // The cap of 50 bounds a handler that keeps triggering itself. The checks below
            // require each event exactly once.
            if (event == c.event && events[event] < 50) {  // a bound on a recursion
                CCNode* which = c.removeParent ? parent : node;
                // Removes from whatever parent is current at that moment, so a second removal
                // starts from inside the first one's event.
                if (which->getParent()) which->getParent()->removeChild(which);
            }
        };
        c.remove(grandparent, parent, node);
        engine->onEvent = nullptr;
        EXPECT_EQ(1, events[kCCNodeOnExit]);
        EXPECT_EQ(1, events[kCCNodeOnExitTransitionDidStart]);
        EXPECT_EQ(1, events[kCCNodeOnCleanup]);
        // The container of whichever node was removed ends up empty.
        EXPECT_EQ(0u, (c.removeParent ? grandparent : parent)->getChildrenCount());
        EXPECT_EQ(nullptr, (c.removeParent ? parent : node)->getParent());
        // Ends the grandparent's running state before the next case.
        grandparent->onExit();
    }
}

// A handler that moves its own node to the end of its parent's children (removed and
// added again) while an event walks them: every sibling still gets the event.
TEST_F(NodeTest, ChildMovedToTheEndDuringAnEventLetsItsSiblingsGetIt) {
    TreeChangingEngine* engine = new TreeChangingEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    for (int event : {kCCNodeOnEnter, kCCNodeOnExit}) {
        SCOPED_TRACE(event == kCCNodeOnEnter ? "enter" : "exit");
        CCNode* parent = CCNode::create();
        for (int tag = 0; tag < 4; ++tag) parent->addChild(CCNode::create(), 0, tag);
        // The exit case needs running children, so the parent is entered first.
        if (event == kCCNodeOnExit) parent->onEnter();
        bool moved = false;
        engine->onEvent = [&](CCNode* node, int e) {
            if (e != event || node->getTag() != 1 || moved) return;
            moved = true;
            // Removing without cleanup and adding again puts tag 1 behind tag 3 while the walk is
            // still at tag 1.
            parent->removeChild(node, false);
            parent->addChild(node);
        };
        if (event == kCCNodeOnEnter) {
            parent->onEnter();
        } else {
            parent->onExit();
        }
        engine->onEvent = nullptr;
        EXPECT_TRUE(moved);
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(parent->getChildren(), pObj) {
            CCNode* child = static_cast<CCNode*>(pObj);
            // After enter every child runs, including the moved one, and after exit none does.
            EXPECT_EQ(event == kCCNodeOnEnter, child->isRunning()) << "child " << child->getTag();
        }
    }
}
