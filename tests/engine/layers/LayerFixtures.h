// Test helpers for layers and menus: a director on the offscreen view with a
// stepped clock (one design point per pixel), touches injected through the view,
// and a script engine that records the events it is handed.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "../sprites/SpriteFixtures.h"
#include "NullScriptEngine.h"
#include "base/CCSet.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "layers/CCLayer.h"
#include "menus/CCMenuItem.h"
#include "nodes/CCScene.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "script/CCScriptSupport.h"

namespace rztest {

// Records each event as text: "touch began 10 44", "touches moved 2", "key 1",
// "accel 1 2 3", "tap 7". Touch-began answers m_nBeganResult.
class RecordingScriptEngine : public e2dtest::NullScriptEngine {
public:
    int executeLayerTouchEvent(e2d::CCLayer* layer, int eventType, e2d::CCTouch* touch) override {
        e2d::CCPoint p = touch->getLocation();
        events.push_back("touch " + Name(eventType) + " " + Whole(p.x) + " " + Whole(p.y));
        return eventType == 0 ? m_nBeganResult : 0;
    }
    int executeLayerTouchesEvent(e2d::CCLayer*, int eventType, e2d::CCSet* touches) override {
        events.push_back("touches " + Name(eventType) + " " + std::to_string(touches->count()));
        return 0;
    }
    int executeMenuItemEvent(e2d::CCMenuItem* item) override {
        events.push_back("tap " + std::to_string(item->getTag()));
        return 0;
    }
    int executeLayerKeypadEvent(e2d::CCLayer*, int kind) override {
        events.push_back("key " + std::to_string(kind));
        return 0;
    }
    int executeAccelerometerEvent(e2d::CCLayer*, e2d::CCAcceleration* a) override {
        events.push_back("accel " + Num(float(a->x)) + " " + Num(float(a->y)) + " " + Num(float(a->z)));
        return 0;
    }

    static std::string Name(int eventType) {
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        return eventType >= 0 && eventType < 4 ? names[eventType] : "?";
    }
    // GL coordinates come through the projection: nearest whole point.
    static std::string Whole(float v) { return std::to_string(static_cast<long>(std::lround(v))); }
    static std::string Num(float v) {
        char buf[32];
        snprintf(buf, sizeof(buf), "%g", v);
        return buf;
    }

    std::vector<std::string> events;
    int m_nBeganResult = 1;
};

class SceneGLTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        if (IsSkipped()) return;
        m_pEngine = new RecordingScriptEngine();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(m_pEngine);
        m_pClock = new e2d::CCSteppedFrameClock();
        e2d::CCFrameClock::setSharedFrameClock(m_pClock);
        e2d::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(float(kWidth), float(kHeight),
                                                                    e2d::kResolutionExactFit);
        m_pDirector = e2d::CCDirector::sharedDirector();
        m_pDirector->setOpenGLView(e2d::CCEGLView::sharedOpenGLView());
    }
    void TearDown() override {
        if (e2d::CCDirector::hasSharedDirector()) {
            e2d::CCDirector::sharedDirector()->setOpenGLView(nullptr);
            e2d::CCDirector::sharedDirector()->purgeDirector();
        }
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
        e2d::AccelerometerDispatcher::sharedAccelerometerDispather()->reset();
        e2d::CCFrameClock::setSharedFrameClock(nullptr);
        SpriteGLTest::TearDown();
    }
    // Runs a scene holding the nodes and draws one frame (which drains the pool).
    e2d::CCScene* Run(std::initializer_list<e2d::CCNode*> nodes) {
        e2d::CCScene* scene = e2d::CCScene::create();
        for (e2d::CCNode* node : nodes) scene->addChild(node);
        m_pDirector->runWithScene(scene);
        m_pClock->step();
        return scene;
    }
    // A touch at a point in GL coordinates (the view's y runs down).
    int Begin(float x, float y) { return m_view->touchBegin(x, float(kHeight) - y); }
    void Move(int id, float x, float y) { m_view->touchMove(id, x, float(kHeight) - y); }
    void End(int id, float x, float y) { m_view->touchEnd(id, x, float(kHeight) - y); }
    void Tap(float x, float y) { End(Begin(x, y), x, y); }

    RecordingScriptEngine* m_pEngine = nullptr;  // owned by the script engine manager
    e2d::CCSteppedFrameClock* m_pClock = nullptr;
    e2d::CCDirector* m_pDirector = nullptr;
};

}  // namespace rztest
