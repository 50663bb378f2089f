// Scenes, cameras and components.
#include "SceneTestEnv.h"
#include "nodes/CCCamera.h"
#include "nodes/CCComponent.h"
#include "nodes/CCScene.h"

using namespace e2d;

namespace {

class SceneGraphTest : public e2dtest::SceneTest {};

// Records its calls into the shared log under its name.
class LogComponent : public CCComponent {
public:
    // The component comes back autoreleased, so it lives on only while something retains it, and
    // the name set here is the key the node files it under.
    static LogComponent* create(e2dtest::EventLog* pLog, const char* pName) {
        LogComponent* p = new LogComponent();
        p->m_pLog = pLog;
        p->setName(pName);
        p->autorelease();
        return p;
    }
    // Each hook logs the component's name at the time of the call, so a renamed component logs
    // under its new name.
    void update(float) override { m_pLog->push_back(std::string(getName()) + ":update"); }
    void onEnter() override { m_pLog->push_back(std::string(getName()) + ":enter"); }
    void onExit() override { m_pLog->push_back(std::string(getName()) + ":exit"); }

private:
    e2dtest::EventLog* m_pLog = nullptr;
};

// A scene is centred, ignores its anchor for position and takes the window's size, and its
// transform stays identity after its size changes.
TEST_F(SceneGraphTest, SceneIsCentredAndSizedToTheWindow) {
    CCScene* scene = CCScene::create();
    ASSERT_NE(nullptr, scene);
    EXPECT_TRUE(scene->getAnchorPoint().equals(ccp(0.5f, 0.5f)));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(scene->getContentSize().equals(m_pDirector->getWinSize()));
    scene->setContentSize(CCSizeMake(640, 960));
    const CCAffineTransform t = scene->nodeToParentTransform();
    EXPECT_TRUE(CCAffineTransformEqualToTransform(CCAffineTransformIdentity, t));
}

TEST_F(SceneGraphTest, CameraRebuildsItsLookAtOnlyWhenDirty) {
    CCCamera camera;
    float x, y, z;
    camera.getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(CCCamera::getZEye(), z);
    EXPECT_FLOAT_EQ(1.1920929e-7f, z);
    // A fresh camera is not dirty, so locate below leaves the identity matrix untouched.
    EXPECT_FALSE(camera.isDirty());

    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    camera.locate();
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so this checks for identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m.mat[i]);

    // Moving the eye marks the camera dirty, locate rebuilds the look-at and clears the flag, and
    // restore leaves it clear.
    camera.setEyeXYZ(0, 0, 10);
    EXPECT_TRUE(camera.isDirty());
    camera.locate();
    EXPECT_FALSE(camera.isDirty());
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    // With the eye at z = 10 looking at the origin, the translation along z is -10.
    EXPECT_FLOAT_EQ(-10.0f, m.mat[14]);  // looking down -z from z = 10
    camera.restore();
    EXPECT_FALSE(camera.isDirty());
    EXPECT_STREQ("<CCCamera | center = (0.00,0.00,0.00)>", camera.description());
}

TEST_F(SceneGraphTest, ComponentsAttachByNameAndUpdateWithTheirNode) {
    CCNode* node = CCNode::create();
    // The node enters first, so each component added afterwards gets onEnter straight away, as the
    // log shows.
    node->onEnter();
    EXPECT_EQ(nullptr, node->getComponent(nullptr));
    // A node with no components yet has nothing to remove from, so removal fails.
    EXPECT_FALSE(node->removeComponent(LogComponent::create(&m_log, "x"))) << "no dictionary yet";

    LogComponent* a = LogComponent::create(&m_log, "a");
    EXPECT_TRUE(node->addComponent(a));
    EXPECT_EQ(node, a->getOwner());
    // A second component under a name already in use is refused.
    EXPECT_FALSE(node->addComponent(LogComponent::create(&m_log, "a")));
    EXPECT_EQ(a, node->getComponent("a"));
    EXPECT_TRUE(node->addComponent(LogComponent::create(&m_log, "b")));
    stepScheduler(0.1f);
    EXPECT_EQ((e2dtest::EventLog{"a:enter", "b:enter", "a:update", "b:update"}), m_log);

    m_log.clear();
    EXPECT_FALSE(node->removeComponent("missing"));
    EXPECT_TRUE(node->removeComponent(LogComponent::create(&m_log, "stranger")));
    EXPECT_TRUE(node->removeComponent("b"));
    EXPECT_TRUE(node->addComponent(LogComponent::create(&m_log, "c")));
    node->removeAllComponents();
    EXPECT_EQ(nullptr, a->getOwner());
    // Removing b logs its exit, and adding c logs its enter. removeAllComponents then exits a and
    // c in that order and clears their owner.
    EXPECT_EQ((e2dtest::EventLog{"b:exit", "c:enter", "a:exit", "c:exit"}), m_log);

    m_log.clear();
    stepScheduler(0.1f);
    // After removeAllComponents no component updates on the next step.
    EXPECT_TRUE(m_log.empty()) << "the owner's update is unscheduled";
    EXPECT_TRUE(node->addComponent(LogComponent::create(&m_log, "d")));
    stepScheduler(0.1f);
    // Adding d logs only its enter, and no update follows on the next step.
    EXPECT_EQ((e2dtest::EventLog{"d:enter"}), m_log) << "a later add does not schedule again";
    node->onExit();
}

TEST_F(SceneGraphTest, ComponentsRemovingEachOtherAreSafe) {
    // A component whose update and exit remove the other one.
    struct Remover : public CCComponent {
        std::string victim;
        void update(float) override {
            if (getOwner()) getOwner()->removeComponent(victim.c_str());
        }
        void onExit() override {
            if (getOwner()) getOwner()->removeComponent(victim.c_str());
        }
    };
    CCNode* node = CCNode::create();
    node->onEnter();
    // These are made with new and never autoreleased, so the test holds one reference to each. It
    // can add them again after they are removed and releases them at the end.
    Remover* first = new Remover();
    first->setName("first");
    first->victim = "second";
    Remover* second = new Remover();
    second->setName("second");
    second->victim = "first";
    node->addComponent(first);
    node->addComponent(second);
    // This one step has first's update remove second, and second's exit then removes first, so
    // both are gone.
    stepScheduler(0.1f);  // first's update removes second, whose exit removes first
    EXPECT_EQ(nullptr, node->getComponent("second"));
    EXPECT_EQ(nullptr, node->getComponent("first"));
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_TRUE(node->addComponent(second));
    node->removeAllComponents();
    EXPECT_EQ(nullptr, node->getComponent("first"));
    EXPECT_EQ(nullptr, node->getComponent("second"));
    first->release();
    second->release();
    node->onExit();
}

TEST_F(SceneGraphTest, DyingNodeDetachesItsComponents) {
    CCNode* node = new CCNode();
    LogComponent* a = LogComponent::create(&m_log, "a");
    // The extra retain keeps a alive after its owner is destroyed, so its owner can still be
    // checked.
    a->retain();
    node->addComponent(a);
    // Adding a component scheduled the node's update, and this stops it before the node is
    // released.
    node->unscheduleUpdate();
    node->release();
    // Destroying the node runs the exit of each attached component and clears its owner.
    EXPECT_EQ((e2dtest::EventLog{"a:enter", "a:exit"}), m_log);
    EXPECT_EQ(nullptr, a->getOwner());
    a->release();
}

// A component renamed after it was added still leaves from its own entry: the
// component now holding that name elsewhere in the table is not touched.
TEST_F(SceneGraphTest, RenamedComponentLeavesFromItsOwnEntry) {
    CCNode* node = CCNode::create();
    LogComponent* a = LogComponent::create(&m_log, "a");
    LogComponent* b = LogComponent::create(&m_log, "b");
    node->addComponent(a);
    a->setName("b");
    // The table still files a under "a", so adding b under the name "b" succeeds.
    ASSERT_TRUE(node->addComponent(b));
    m_log.clear();
    // The cast picks the overload that removes by pointer rather than by name.
    EXPECT_TRUE(node->removeComponent(static_cast<CCComponent*>(a)));
    EXPECT_EQ((e2dtest::EventLog{"b:exit"}), m_log) << "a's exit, under its new name";
    EXPECT_EQ(nullptr, a->getOwner());
    EXPECT_EQ(nullptr, node->getComponent("a"));
    EXPECT_EQ(b, node->getComponent("b"));
    EXPECT_EQ(node, b->getOwner());
    m_log.clear();
    node->removeAllComponents();
    // Only the real b is left, so removeAllComponents logs a single exit.
    EXPECT_EQ((e2dtest::EventLog{"b:exit"}), m_log);
    EXPECT_EQ(nullptr, b->getOwner());
}

}  // namespace
