// Layers: input switches that act only while running, touches injected through
// the view reaching the script engine through the touch dispatcher, keys and the
// accelerometer, and the multiplex's refusals.
#include "EngineLogCapture.h"
#include "LayerFixtures.h"
#include "base/CCArray.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"
#include "layers/CCLayerMultiplex.h"

using namespace e2d;

namespace {

// The script events a test expects, in the order the engine recorded them.
typedef std::vector<std::string> Events;

class LayerTest : public rztest::SceneGLTest {
protected:
    // Null when the layer has no handler in the director's touch dispatcher. A targeted handler
    // means one-by-one mode; otherwise the handler is the all-at-once kind.
    CCTouchHandler* Handler(CCLayer* layer) { return m_pDirector->getTouchDispatcher()->findHandler(layer); }
    static bool Targeted(CCTouchHandler* handler) { return dynamic_cast<CCTargetedTouchHandler*>(handler) != nullptr; }
};

TEST_F(LayerTest, SwitchesActOnlyWhileRunning) {
    CCLayer* layer = CCLayer::create();
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(64, 64)));
    // Enabled before the layer runs, none of the three switches registers yet, as the checks below
    // show.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(nullptr, Handler(layer));
    EXPECT_EQ(0u, m_pDirector->getKeypadDispatcher()->getDelegateCount());

    CCScene* scene = Run({layer});
    CCLayer* never = CCLayer::create();
    never->setTouchEnabled(true);
    // Toggled off before entering the scene, this layer never registers.
    never->setTouchEnabled(false);
    scene->addChild(never);
    EXPECT_EQ(nullptr, Handler(never));
    ASSERT_NE(nullptr, Handler(layer));
    // The default mode is all-at-once, so the handler is not targeted.
    EXPECT_FALSE(Targeted(Handler(layer)));
    EXPECT_EQ(1u, m_pDirector->getKeypadDispatcher()->getDelegateCount());
    EXPECT_EQ(layer, AccelerometerDispatcher::sharedAccelerometerDispather()->delegate());

    // Changing the mode or the priority while running re-registers at once as a targeted handler
    // with priority 7.
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchPriority(7);
    ASSERT_TRUE(Targeted(Handler(layer)));
    EXPECT_EQ(7, Handler(layer)->getPriority());

    // Kept alive across removeFromParent, which unregisters touch, keypad and accelerometer.
    layer->retain();
    layer->removeFromParent();
    EXPECT_EQ(nullptr, Handler(layer));
    EXPECT_EQ(0u, m_pDirector->getKeypadDispatcher()->getDelegateCount());
    EXPECT_EQ(nullptr, AccelerometerDispatcher::sharedAccelerometerDispather()->delegate());
    scene->addChild(layer);  // the flags survive: it registers again
    layer->release();
    EXPECT_NE(nullptr, Handler(layer));
    // Disabling while running unregisters at once.
    layer->setTouchEnabled(false);
    EXPECT_EQ(nullptr, Handler(layer));
}

TEST_F(LayerTest, SingleTouchesReachTheScriptAsTuples) {
    CCLayer* layer = CCLayer::create();
    // With only a handler value, registration is one-by-one, hence targeted.
    layer->registerScriptTouchHandler(5);
    layer->setTouchEnabled(true);
    Run({layer});
    ASSERT_TRUE(Targeted(Handler(layer)));
    // Begin flips y for the view, so the recorded coordinates equal the GL ones passed in.
    int id = Begin(10, 20);
    Move(id, 12, 24);
    End(id, 14, 30);
    EXPECT_EQ(Events({"touch began 10 20", "touch moved 12 24", "touch ended 14 30"}), m_pEngine->events);

    // A handler that answers false to began gets nothing more of that touch.
    m_pEngine->events.clear();
    // The began touch answers 0, so no ended event follows.
    m_pEngine->m_nBeganResult = 0;
    Tap(5, 5);
    EXPECT_EQ(Events({"touch began 5 5"}), m_pEngine->events);
}

TEST_F(LayerTest, ScriptHandlerFormsRegisterAtOnce) {
    CCLayer* layer = CCLayer::create();
    layer->setTouchEnabled(true);
    Run({layer});
    struct Case {
        bool multi;
        int priority;
        bool swallows;
        bool targeted;
        int handlerPriority;
    } cases[] = {{false, 0, false, true, 0}, {false, -128, true, true, -128}, {true, -5, false, false, 0}};
    for (const Case& c : cases) {
        // Each registration replaces the layer's previous handler.
        layer->registerScriptTouchHandler(9, c.multi, c.priority, c.swallows);
        ASSERT_NE(nullptr, Handler(layer));
        EXPECT_EQ(c.targeted, Targeted(Handler(layer))) << c.priority;
        EXPECT_EQ(c.handlerPriority, Handler(layer)->getPriority()) << c.priority;
        if (c.targeted) {
            EXPECT_EQ(c.swallows, static_cast<CCTargetedTouchHandler*>(Handler(layer))->isSwallowsTouches());
        }
    }
    m_pEngine->events.clear();
    Tap(3, 4);
    // The last registration was multi-touch, so a tap arrives as sets of one touch.
    EXPECT_EQ(Events({"touches began 1", "touches ended 1"}), m_pEngine->events);
}

TEST_F(LayerTest, KeysAndAccelerometerReachTheScript) {
    CCLayer* layer = CCLayer::create();
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    Run({layer});
    // The keypad is enabled but no script handler is registered, so nothing is recorded.
    m_pDirector->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_TRUE(m_pEngine->events.empty()) << "no keypad handler yet";
    layer->registerScriptKeypadHandler(3);
    m_pDirector->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    m_pDirector->getKeypadDispatcher()->dispatchKeypadMSG(kTypeMenuClicked);
    AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(0.5, -1, 2, 10);
    // Back is recorded as 1 and menu as 2. The accelerometer records x, y and z, but not the
    // fourth argument.
    EXPECT_EQ(Events({"key 1", "key 2", "accel 0.5 -1 2"}), m_pEngine->events);
    layer->setAccelerometerInterval(0.25);
    EXPECT_DOUBLE_EQ(0.25, AccelerometerDispatcher::sharedAccelerometerDispather()->accelerometerInterval());
}

TEST_F(LayerTest, MultiplexRefusesWhatHasNoLayer) {
    // Captures stdout so the multiplex's log lines can be searched.
    rztest::StdoutCapture capture;
    EXPECT_EQ(nullptr, CCLayerMultiplex::create());
    CCLayer* first = CCLayer::create();
    CCLayer* second = CCLayer::create();
    CCLayerMultiplex* multiplex = CCLayerMultiplex::create(first, second, nullptr);
    ASSERT_NE(nullptr, multiplex);
    EXPECT_EQ(first, multiplex->getChildren()->objectAtIndex(0));
    // There is no layer at index 2: the switch is logged and the shown layer stays.
    multiplex->switchTo(2);
    // Index 0 is already shown, so this is logged and nothing changes.
    multiplex->switchToAndReleaseMe(0);
    std::string out = capture.Take();
    EXPECT_NE(std::string::npos, out.find("needs at least one layer")) << out;
    EXPECT_NE(std::string::npos, out.find("no layer at index 2")) << out;
    EXPECT_NE(std::string::npos, out.find("is the one shown")) << out;
    EXPECT_EQ(first, multiplex->getChildren()->objectAtIndex(0));
    // Replaces the shown layer and lets go of slot 0, leaving one child.
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(1u, multiplex->getChildrenCount());
    EXPECT_EQ(second, multiplex->getChildren()->objectAtIndex(0));
    rztest::StdoutCapture again;
    multiplex->switchTo(0);  // the slot let go
    EXPECT_NE(std::string::npos, again.Take().find("no layer at index 0"));
    EXPECT_EQ(second, multiplex->getChildren()->objectAtIndex(0));
    CCLayerMultiplex* single = CCLayerMultiplex::createWithLayer(CCLayer::create());
    ASSERT_NE(nullptr, single);
    // addLayer appends at index 1, so the switch below succeeds.
    single->addLayer(CCLayer::create());
    single->switchTo(1);
    EXPECT_EQ(1u, single->getEnabledLayer());
}

}  // namespace
