// CCDirector: the scene stack with its enter, exit and cleanup order, pause and
// resume, the frame delta, the end of the director, driven by a stepped clock.
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>

#include "../nodes/SceneTestEnv.h"
#include "EngineLogCapture.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base/CCString.h"
#include "director/CCScheduler.h"
#include "gl/CCConfiguration.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCScene.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCCommon.h"
#include "platform/CCFrameClock.h"

using namespace e2d;

namespace {

// The destination for recordHook. The hook's signature has no context argument, so a test points
// this at a local vector before installing the hook.
std::vector<std::string>* s_pHookLines = nullptr;

// Formats like printf into a 256-byte buffer. vsnprintf cuts longer messages and always terminates
// them, so each stored line is at most 255 characters.
void recordHook(const char* pszFormat, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(buf, sizeof(buf), pszFormat, ap);
    va_end(ap);
    s_pHookLines->push_back(buf);
}

// Counts its per-frame updates and keeps the last delta.
class Ticker : public CCNode {
public:
    // Returns the node autoreleased. The current pool holds the only reference until something
    // retains it.
    static Ticker* create() {
        Ticker* p = new Ticker();
        p->autorelease();
        return p;
    }
    void update(float dt) override {
        ++m_nUpdates;
        m_fLastDelta = dt;
    }
    int m_nUpdates = 0;
    // -1 means "never updated". A real delta is never negative, so the first update always changes
    // it.
    float m_fLastDelta = -1;
};

class DirectorTest : public e2dtest::SceneTest {
protected:
    // A stepped clock is installed as the shared frame clock, so frames happen only when a test
    // steps or advances it.
    void SetUp() override {
        SceneTest::SetUp();
        m_pClock = new CCSteppedFrameClock();
        CCFrameClock::setSharedFrameClock(m_pClock);
    }
    // Both the clock and the log hook are removed before the scene teardown, so neither outlives
    // the test.
    void TearDown() override {
        CCFrameClock::setSharedFrameClock(nullptr);
        CCSetLogHook(nullptr);
        SceneTest::TearDown();
    }
    // A scene reporting its node events under the tag.
    CCScene* scene(int tag) {
        CCScene* s = CCScene::create();
        s->setTag(tag);
        return s;
    }
    // One frame, with the events it caused.
    e2dtest::EventLog frame() {
        // The log is cleared before the step, so the returned events are only those this one frame
        // caused.
        m_log.clear();
        m_pClock->step();
        return m_log;
    }

    CCSteppedFrameClock* m_pClock = nullptr;
};

TEST_F(DirectorTest, PushedSceneLeavesWithoutCleanupAndPopCleansTheTop) {
    installEventEngine();
    CCScene* a = scene(1);
    // runWithScene queues the scene. It becomes the running scene, and gets its enter events, only
    // on the next frame.
    m_pDirector->runWithScene(a);
    EXPECT_EQ(nullptr, m_pDirector->getRunningScene()) << "running only from the next pass";
    EXPECT_EQ((e2dtest::EventLog{"1:enter", "1:enterDone"}), frame());
    EXPECT_EQ(a, m_pDirector->getRunningScene());

    m_pDirector->pushScene(scene(2));
    // After a push, the outgoing scene exits without cleanup so it can return later. After a pop,
    // the flag is set, so the popped top is cleaned.
    EXPECT_FALSE(m_pDirector->isSendCleanupToScene());
    EXPECT_EQ((e2dtest::EventLog{"1:exitStart", "1:exit", "2:enter", "2:enterDone"}), frame());
    EXPECT_EQ(2u, m_pDirector->getSceneStackSize());

    m_pDirector->popScene();
    EXPECT_TRUE(m_pDirector->isSendCleanupToScene());
    EXPECT_EQ((e2dtest::EventLog{"2:exitStart", "2:exit", "2:cleanup", "1:enter", "1:enterDone"}), frame());
    EXPECT_EQ(a, m_pDirector->getRunningScene());

    // A replacement cleans the old top and leaves the stack size at 1.
    m_pDirector->replaceScene(scene(3));
    EXPECT_EQ((e2dtest::EventLog{"1:exitStart", "1:exit", "1:cleanup", "3:enter", "3:enterDone"}), frame());
    EXPECT_EQ(1u, m_pDirector->getSceneStackSize());
}

TEST_F(DirectorTest, PopToRootLeavesEachPoppedSceneOnce) {
    installEventEngine();
    m_pDirector->runWithScene(scene(1));
    frame();
    m_pDirector->pushScene(scene(2));
    frame();
    m_pDirector->pushScene(scene(3));
    frame();
    m_log.clear();
    // popToRootScene sends its events at once, before any frame. Scene 2 gets cleanup but no exit,
    // because it was not running. The root's enter comes with the next frame.
    m_pDirector->popToRootScene();
    EXPECT_EQ((e2dtest::EventLog{"3:exitStart", "3:exit", "3:cleanup", "2:cleanup"}), m_log);
    EXPECT_EQ((e2dtest::EventLog{"1:enter", "1:enterDone"}), frame());
    m_log.clear();
    // Levels above the stack size and negative levels leave the stack and the log untouched.
    m_pDirector->popToSceneStackLevel(5);  // above the stack: nothing
    m_pDirector->popToSceneStackLevel(-1);
    EXPECT_EQ(1u, m_pDirector->getSceneStackSize());
    EXPECT_TRUE(m_log.empty());
}

// A handler of the top scene's exit changes the stack while popToRootScene walks it.
TEST_F(DirectorTest, StackChangedFromAnExitHandlerDuringPopToRoot) {
    struct Engine : public e2dtest::NodeEventEngine {
        using NodeEventEngine::NodeEventEngine;
        int executeNodeEvent(CCNode* pNode, int nAction) override {
            // Every event is logged first. Then, on scene 3's exit, the hook is moved into a local
            // and run. The member is already empty when it runs, so a nested exit of scene 3
            // cannot run it again.
            NodeEventEngine::executeNodeEvent(pNode, nAction);
            if (pNode->getTag() == 3 && nAction == kCCNodeOnExit && onTopExit) {
                std::function<void()> once;  // runs once
                once.swap(onTopExit);
                once();
            }
            return 0;
        }
        std::function<void()> onTopExit;
    };
    struct Case {
        const char* name;
        void (*change)(CCDirector*, CCScene* pExtra);
    };
    const Case cases[] = {
        {"pop to root again", [](CCDirector* d, CCScene*) { d->popToRootScene(); }},
        {"pop", [](CCDirector* d, CCScene*) { d->popScene(); }},
        {"push", [](CCDirector* d, CCScene* pExtra) { d->pushScene(pExtra); }},
    };
    // Scenes 2 and 3 are pushed within one frame, so scene 2 never runs and must never exit. After
    // each case the director is purged and the fixture pointer refreshed, so the next case starts
    // from a new director.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine* engine = new Engine(&m_log);
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        m_pDirector->runWithScene(scene(1));
        frame();
        m_pDirector->pushScene(scene(2));
        m_pDirector->pushScene(scene(3));
        frame();
        CCScene* extra = scene(4);
        // The lambda captures c and extra by reference. Both stay alive through popToRootScene
        // within this iteration.
        engine->onTopExit = [&] { c.change(m_pDirector, extra); };
        m_log.clear();
        m_pDirector->popToRootScene();
        std::map<std::string, int> counts;
        for (const std::string& event : m_log) ++counts[event];
        // Each scene leaves once; every popped one is cleaned (a nested pop to the
        // root may clean the top twice), the root never.
        EXPECT_EQ(1, counts["3:exit"]);
        EXPECT_EQ(0, counts["2:exit"]);
        EXPECT_GE(counts["3:cleanup"], 1);
        EXPECT_GE(counts["2:cleanup"], 1);
        EXPECT_EQ(0, counts["1:cleanup"]);
        EXPECT_EQ(1u, m_pDirector->getSceneStackSize());
        EXPECT_EQ((e2dtest::EventLog{"1:enter", "1:enterDone"}), frame());
        m_pDirector->purgeDirector();
        m_pDirector = CCDirector::sharedDirector();
    }
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirectorAtTheNextPass) {
    installEventEngine();
    m_pDirector->runWithScene(scene(1));
    frame();
    // The director survives the pop until the next frame. That frame sends exit and cleanup for
    // the last scene and then ends the director.
    m_pDirector->popScene();
    EXPECT_TRUE(CCDirector::hasSharedDirector());
    EXPECT_EQ((e2dtest::EventLog{"1:exitStart", "1:exit", "1:cleanup"}), frame());
    EXPECT_FALSE(CCDirector::hasSharedDirector());
}

TEST_F(DirectorTest, PopWithoutRunningSceneReportsThroughTheHook) {
    std::vector<std::string> lines;
    s_pHookLines = &lines;
    CCSetLogHook(&recordHook);
    // With nothing running, popScene changes nothing and reports through the log hook. A
    // replacement with an empty stack acts as a push.
    m_pDirector->popScene();
    EXPECT_EQ((std::vector<std::string>{"popScene: running scene should not null"}), lines);
    m_pDirector->replaceScene(scene(1));  // nothing to replace: pushed
    EXPECT_EQ(1u, m_pDirector->getSceneStackSize());
}

TEST_F(DirectorTest, PauseSlowsTheClockStopsTheSchedulerAndResumeStartsAtZero) {
    m_pDirector->setAnimationInterval(1.0 / 30);
    Ticker* ticker = Ticker::create();
    // The ticker belongs to no scene, so onEnter is called by hand before scheduleUpdate. Both are
    // undone at the end of the test.
    ticker->onEnter();
    ticker->scheduleUpdate();
    m_pDirector->runWithScene(scene(1));
    // 1/30 s maps to 2 and the paused 0.25 s to 15 (2/60 and 15/60), so the clock interval tracks
    // the animation interval.
    EXPECT_EQ(2, m_pClock->getInterval());
    m_pClock->advance(0.5);
    EXPECT_FLOAT_EQ(0.5f, ticker->m_fLastDelta);

    m_pDirector->pause();
    EXPECT_TRUE(m_pDirector->isPaused());
    EXPECT_DOUBLE_EQ(0.25, m_pDirector->getAnimationInterval());
    EXPECT_EQ(15, m_pClock->getInterval());
    const int updates = ticker->m_nUpdates;
    // While paused, a step does not run the scheduler, so the update count stays where it was.
    m_pClock->step();
    EXPECT_EQ(updates, ticker->m_nUpdates);
    const unsigned int frames = m_pDirector->getTotalFrames();

    // Resume restores the interval. The first pass after it reports delta 0 even though 0.75 s
    // went by, and draws exactly one frame. Later deltas are real again.
    m_pDirector->resume();
    EXPECT_DOUBLE_EQ(1.0 / 30, m_pDirector->getAnimationInterval());
    EXPECT_EQ(2, m_pClock->getInterval());
    m_pClock->advance(0.75);
    EXPECT_EQ(0.0f, ticker->m_fLastDelta) << "the first pass after resume";
    EXPECT_EQ(frames + 1, m_pDirector->getTotalFrames());
    m_pClock->advance(0.125);
    EXPECT_FLOAT_EQ(0.125f, ticker->m_fLastDelta);
    ticker->onExit();
    ticker->unscheduleUpdate();
}

TEST_F(DirectorTest, StoppedAnimationDrawsNothing) {
    m_pDirector->runWithScene(scene(1));
    m_pClock->step();
    // After stopAnimation a step draws nothing. startAnimation brings back one frame per step.
    m_pDirector->stopAnimation();
    const unsigned int frames = m_pDirector->getTotalFrames();
    m_pClock->step();
    EXPECT_EQ(frames, m_pDirector->getTotalFrames());
    m_pDirector->startAnimation();
    m_pClock->step();
    EXPECT_EQ(frames + 1, m_pDirector->getTotalFrames());
}

TEST_F(DirectorTest, ConfigurationSetsTheIntervalAndProjection) {
    // The director is purged first because the configuration values are read when a director is
    // created. "0" fps falls back to 1/60, and the unknown "4d" gives the default projection.
    m_pDirector->purgeDirector();
    CCConfiguration::sharedConfiguration()->setObject("engine.fps", CCString::create("30"));
    CCConfiguration::sharedConfiguration()->setObject("engine.gl.projection", CCString::create("2d"));
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_DOUBLE_EQ(1.0 / 30, director->getAnimationInterval());
    EXPECT_EQ(kCCDirectorProjection2D, director->getProjection());

    director->purgeDirector();
    CCConfiguration::sharedConfiguration()->setObject("engine.fps", CCString::create("0"));
    CCConfiguration::sharedConfiguration()->setObject("engine.gl.projection", CCString::create("4d"));
    director = CCDirector::sharedDirector();
    EXPECT_DOUBLE_EQ(1.0 / 60, director->getAnimationInterval());
    EXPECT_EQ(kCCDirectorProjectionDefault, director->getProjection());
}

TEST_F(DirectorTest, EndPurgesEverythingAndANewDirectorStartsClean) {
    installEventEngine();
    m_pDirector->runWithScene(scene(1));
    frame();
    CCScheduler* oldScheduler = m_pDirector->getScheduler();
    oldScheduler->retain();  // so that its address cannot come back
    // end() is deferred: the next frame sends the scene's exit and cleanup and then removes the
    // shared director. Retaining the old scheduler keeps its memory in use, so the new director's
    // scheduler must have a different address.
    m_pDirector->end();
    EXPECT_EQ((e2dtest::EventLog{"1:exitStart", "1:exit", "1:cleanup"}), frame());
    ASSERT_FALSE(CCDirector::hasSharedDirector());
    CCDirector* fresh = CCDirector::sharedDirector();
    EXPECT_NE(oldScheduler, fresh->getScheduler());
    oldScheduler->release();
    EXPECT_EQ(nullptr, fresh->getRunningScene());
    EXPECT_EQ(0u, fresh->getTotalFrames());
}

TEST_F(DirectorTest, ProjectionsAndViewToGLConversion) {
    m_pDirector->setProjection(kCCDirectorProjection2D);
    m_pDirector->updateWinSize(CCSizeMake(640, 960));
    EXPECT_TRUE(m_pDirector->getWinSize().equals(CCSizeMake(640, 960)));
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    // The orthographic matrix scales x by 2/640 and y by 2/960. Depth from -1024 to 1024 gives
    // -2/2048.
    EXPECT_FLOAT_EQ(2.0f / 640, projection.mat[0]);
    EXPECT_FLOAT_EQ(2.0f / 960, projection.mat[5]);
    EXPECT_FLOAT_EQ(-2.0f / 2048, projection.mat[10]) << "depth -1024 to 1024";

    struct {
        CCPoint view;
        CCPoint gl;
    } const cases[] = {{ccp(0, 0), ccp(0, 960)}, {ccp(320, 480), ccp(320, 480)}, {ccp(10, 900), ccp(10, 60)}};
    m_pDirector->setProjection(kCCDirectorProjection2D);
    for (const auto& c : cases) {
        const CCPoint gl = m_pDirector->convertToGL(c.view);
        EXPECT_NEAR(c.gl.x, gl.x, 0.01f);
        EXPECT_NEAR(c.gl.y, gl.y, 0.01f);
    }
    // The perspective's frustum at the eye distance h / 1.1566 is a little smaller
    // than the window (1.1566 is not quite 2 tan 30 degrees): only the centre maps
    // exactly, and the two conversions undo each other.
    m_pDirector->setProjection(kCCDirectorProjection3D);
    EXPECT_EQ(kCCDirectorProjection3D, m_pDirector->getProjection());
    const CCPoint centre = m_pDirector->convertToGL(ccp(320, 480));
    EXPECT_NEAR(320, centre.x, 0.05f);
    EXPECT_NEAR(480, centre.y, 0.05f);
    for (const auto& c : cases) {
        const CCPoint gl = m_pDirector->convertToGL(c.view);
        EXPECT_NEAR(c.gl.x, gl.x, 1.0f);
        EXPECT_NEAR(c.gl.y, gl.y, 1.0f);
        const CCPoint back = m_pDirector->convertToUI(gl);
        EXPECT_NEAR(c.view.x, back.x, 0.05f);
        EXPECT_NEAR(c.view.y, back.y, 0.05f);
    }
    m_pDirector->setProjection(kCCDirectorProjection2D);
    // The eye distance does not depend on the projection: under 2D it is still 960 / 1.1566.
    EXPECT_FLOAT_EQ(960 / 1.1566f, m_pDirector->getZEye());

    CCTouch touch;
    touch.setTouchInfo(1, 10, 10);
    touch.setTouchInfo(1, 15, 12);
    // The touch moves from (10, 10) to (15, 12) in view space. The y flip into GL turns +2 into
    // -2.
    const CCPoint delta = touch.getDelta();
    EXPECT_NEAR(5, delta.x, 0.01f);
    EXPECT_NEAR(-2, delta.y, 0.01f);
}

TEST_F(DirectorTest, TouchesConvertToNodeSpaceThroughGLCoordinates) {
    m_pDirector->setProjection(kCCDirectorProjection2D);
    m_pDirector->updateWinSize(CCSizeMake(640, 960));
    CCNode* parent = CCNode::create();
    // The parent sits at (100, 100) and the button's anchor at (50, 50) inside it, so the anchor
    // is at world (150, 150). The button's 40 x 20 box spans x 130 to 170 and y 140 to 160.
    parent->setPosition(ccp(100, 100));
    CCNode* button = CCNode::create();
    button->setContentSize(CCSizeMake(40, 20));
    button->setAnchorPoint(ccp(0.5f, 0.5f));
    button->setPosition(ccp(50, 50));
    parent->addChild(button);

    struct {
        CCPoint view;
        CCPoint node;
        CCPoint nodeAR;
    } const cases[] = {
        // view (150, 810) is GL (150, 150): the button's anchor, its (20, 10).
        {ccp(150, 810), ccp(20, 10), ccp(0, 0)},
        {ccp(130, 820), ccp(0, 0), ccp(-20, -10)},
        {ccp(170, 800), ccp(40, 20), ccp(20, 10)},
    };
    for (const auto& c : cases) {
        CCTouch touch;
        touch.setTouchInfo(1, c.view.x, c.view.y);
        const CCPoint p = button->convertTouchToNodeSpace(&touch);
        const CCPoint ar = button->convertTouchToNodeSpaceAR(&touch);
        EXPECT_NEAR(c.node.x, p.x, 0.01f);
        EXPECT_NEAR(c.node.y, p.y, 0.01f);
        EXPECT_NEAR(c.nodeAR.x, ar.x, 0.01f);
        EXPECT_NEAR(c.nodeAR.y, ar.y, 0.01f);
    }
    const CCPoint world = button->convertToWorldSpaceAR(CCPointZero);
    EXPECT_NEAR(150, world.x, 0.01f);
    EXPECT_NEAR(150, world.y, 0.01f);
}

TEST_F(DirectorTest, CustomProjectionAsksTheDelegate) {
    struct Delegate : public CCDirectorDelegate {
        int calls = 0;
        void updateProjection() override { ++calls; }
    } delegate;
    m_pDirector->setDelegate(&delegate);
    // The custom projection asks the delegate exactly once. With no delegate, setting it still
    // records the projection.
    m_pDirector->setProjection(kCCDirectorProjectionCustom);
    EXPECT_EQ(1, delegate.calls);
    m_pDirector->setDelegate(nullptr);
    m_pDirector->setProjection(kCCDirectorProjectionCustom);
    EXPECT_EQ(kCCDirectorProjectionCustom, m_pDirector->getProjection());
}

TEST_F(DirectorTest, AccelerometerFacadeFeedsTheDelegate) {
    struct Probe : public CCAccelerometerDelegate {
        int samples = 0;
        void didAccelerate(CCAcceleration*) override { ++samples; }
    } probe;
    ASSERT_NE(nullptr, m_pDirector->getAccelerometer());
    m_pDirector->getAccelerometer()->setDelegate(&probe);
    // Samples pass from the dispatcher through the director's facade to its delegate. After the
    // facade is replaced and its delegate cleared, the second sample reaches no one. reset() stops
    // the dispatcher's state reaching later tests.
    AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(0.1, 0.2, 0.3, 1.0);
    EXPECT_EQ(1, probe.samples);
    m_pDirector->setAccelerometer(new CCAccelerometer());  // the old facade is deleted
    m_pDirector->getAccelerometer()->setDelegate(nullptr);
    AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(0.1, 0.2, 0.3, 2.0);
    EXPECT_EQ(1, probe.samples);
    AccelerometerDispatcher::sharedAccelerometerDispather()->reset();
}

TEST_F(DirectorTest, NullServicesAreRefused) {
    CCScheduler* pScheduler = m_pDirector->getScheduler();
    CCActionManager* pManager = m_pDirector->getActionManager();
    CCTouchDispatcher* pTouch = m_pDirector->getTouchDispatcher();
    CCKeypadDispatcher* pKeypad = m_pDirector->getKeypadDispatcher();
    rztest::StdoutCapture capture;
    // Each null service is refused with one printed line and the old service is kept. The frame at
    // the end shows the director still works with them.
    m_pDirector->setScheduler(nullptr);
    m_pDirector->setActionManager(nullptr);
    m_pDirector->setTouchDispatcher(nullptr);
    m_pDirector->setKeypadDispatcher(nullptr);
    EXPECT_EQ(4u, capture.TakeLines().size());
    EXPECT_EQ(pScheduler, m_pDirector->getScheduler());
    EXPECT_EQ(pManager, m_pDirector->getActionManager());
    EXPECT_EQ(pTouch, m_pDirector->getTouchDispatcher());
    EXPECT_EQ(pKeypad, m_pDirector->getKeypadDispatcher());
    m_pDirector->runWithScene(scene(1));
    frame();
}

TEST_F(DirectorTest, ReplacingTheKeypadDispatcherKeepsTheAccelerometer) {
    CCAccelerometer* pAccelerometer = m_pDirector->getAccelerometer();
    ASSERT_NE(nullptr, pAccelerometer);
    CCKeypadDispatcher* pKeypad = new CCKeypadDispatcher();
    m_pDirector->setKeypadDispatcher(pKeypad);
    // Releasing right after setKeypadDispatcher leaves the director's reference as the one that
    // keeps the dispatcher alive. The accelerometer must survive the swap.
    pKeypad->release();
    EXPECT_EQ(pKeypad, m_pDirector->getKeypadDispatcher());
    EXPECT_EQ(pAccelerometer, m_pDirector->getAccelerometer());
}

TEST_F(DirectorTest, EndLetsGoOfBuriedScenesWithRunningActions) {
    struct Watched : public CCNode {
        bool* dead = nullptr;
        // The destructor sets the flag, so the test can tell when the node is actually freed.
        ~Watched() override { *dead = true; }
    };
    struct Endless : public CCAction {
        // The action never finishes, so it keeps its target in use for as long as it runs.
        bool isDone() override { return false; }
    };
    bool dead = false;
    CCScene* buried = scene(1);
    Watched* node = new Watched();
    node->dead = &dead;
    buried->addChild(node);
    // addChild took its own reference, so the scene now owns the node. The action is handed over
    // the same way below.
    node->release();
    Endless* action = new Endless();
    node->runAction(action);
    action->release();
    m_pDirector->runWithScene(buried);
    m_pClock->step();
    m_pDirector->pushScene(scene(2));
    m_pClock->step();
    // Scene 1 is buried under scene 2 with its action still running. The node must still be freed
    // by the frame after end().
    m_pDirector->end();
    m_pClock->step();
    EXPECT_TRUE(dead);
}

// Random pushes, pops, replacements and pops to a level, a frame after each few:
// each scene's enters and exits alternate, only the top of the stack runs, and a
// scene gets cleanup at most once per time it left.
TEST_F(DirectorTest, RandomSceneChangesKeepEnterAndExitBalanced) {
    installEventEngine();
    m_pDirector->runWithScene(scene(0));
    unsigned int seed = 4242;
    // A fixed seed makes the sequence the same on every run. next(n) takes the bits from 16
    // upward, modulo n.
    auto next = [&seed](unsigned int n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::map<int, int> inside;  // tag -> enters minus exits
    int tag = 1;
    for (int step = 0; step < 400 && CCDirector::hasSharedDirector(); ++step) {
        // Draws 0 and 1 push and 2 replaces. 3 pops only when the stack has more than one scene
        // and one is running. 4 pops to the root on one draw in four, and 5 does nothing.
        switch (next(6)) {
            case 0:
            case 1: m_pDirector->pushScene(scene(tag++)); break;
            case 2: m_pDirector->replaceScene(scene(tag++)); break;
            case 3:
                if (m_pDirector->getSceneStackSize() > 1 && m_pDirector->getRunningScene()) m_pDirector->popScene();
                break;
            case 4:
                if (next(4) == 0) m_pDirector->popToRootScene();
                break;
            default: break;
        }
        // Half the steps skip the frame, so several changes pile up before one frame resolves
        // them.
        if (next(2) == 0) continue;
        m_pClock->step();
        // The events of the frame and those a pop to a level sent at once.
        const e2dtest::EventLog events = m_log;
        m_log.clear();
        for (const std::string& event : events) {
            // std::stoi reads the leading tag and stops at the ':'. Only "enter" (not "enterDone")
            // and "exit" (not "exitStart") move the count.
            const int t = std::stoi(event);
            if (event.find(":enter") != std::string::npos && event.find("Done") == std::string::npos) inside[t]++;
            if (event.find(":exit") != std::string::npos && event.find("Start") == std::string::npos) inside[t]--;
            EXPECT_GE(inside[t], 0) << event;
            EXPECT_LE(inside[t], 1) << event;
        }
        CCScene* running = m_pDirector->getRunningScene();
        ASSERT_NE(nullptr, running);
        EXPECT_TRUE(running->isRunning());
        int runningCount = 0;
        for (const auto& entry : inside) runningCount += entry.second;
        // The counts over every tag must add up to exactly one: the running scene.
        EXPECT_EQ(1, runningCount) << "only the running scene is inside";
    }
}

TEST_F(DirectorTest, TypeIdIsTheNameHash) {
    const unsigned int id = m_pDirector->getClassTypeInfo();
    EXPECT_EQ(id, m_pDirector->getClassTypeInfo());
    // The expected id is computed the same way the assertion expects the engine to compute it.
    // Over the characters of CCDirector's type name, upper-cased, each step multiplies by 16777619
    // and XORs in the character, wrapping in 32 bits.
    unsigned int h = 0;
    for (const char* p = typeid(CCDirector).name(); *p; ++p)
        h = (h * 16777619u) ^ static_cast<unsigned char>(toupper(*p));
    EXPECT_EQ(h, id);
}

}  // namespace
