// A layer's touch, touch-set, keypad and accelerometer events, and a menu item's
// tap, reach the Lua handlers registered on them through the shell's Lua engine.
#include <gtest/gtest.h>

#include "LuaEngineFixture.h"
#include "base/CCSet.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "layers/CCLayer.h"
#include "menus/CCMenuItem.h"
#include "platform/CCAccelerometerDelegate.h"

using namespace e2d;

namespace {

class LuaLayerEventsTest : public rztest::LuaEngineFixture {
protected:
    // Each handler records its arguments through keep, which turns a table into "{a,b,…}" and a
    // userdata into its tolua.type name.
    void SetUp() override {
        LuaEngineFixture::SetUp();
        // Each handler keeps its arguments as one line; onTouch claims touches below y 50.
        Run("seen = {}\n"
            "local function keep(...) local t = {} for i = 1, select('#', ...) do local v = select(i, ...)\n"
            "  if type(v) == 'table' then v = '{' .. table.concat(v, ',') .. '}' elseif type(v) == 'userdata' then\n"
            "  v = tolua.type(v) end t[i] = tostring(v) end seen[#seen + 1] = table.concat(t, ' ') end\n"
            "function onTouch(event, x, y, touch) keep(event, x, y, touch) return y < 50 end\n"
            "function onTouches(event, points) keep(event, points) end\n"
            "function onKey(name) keep(name) end\n"
            "function onAccel(x, y, z, t) keep(x, y, z, t) end\n"
            "function onTap(tag, item) keep(tag, item) end\n");
        m_pLayer = CCLayer::create();
        // The retain keeps the layer alive across autorelease. TearDown releases it before the
        // director is purged and the engine is torn down.
        m_pLayer->retain();
    }
    void TearDown() override {
        m_pLayer->release();
        CCDirector::sharedDirector()->purgeDirector();
        LuaEngineFixture::TearDown();
    }
    // The entries are joined with "; ", so the expected strings list the handler calls in the
    // order they were made.
    std::string Seen() { return Eval("table.concat(seen, '; ')"); }
    CCTouch* Touch(int id, float x, float y) {
        CCTouch* touch = new CCTouch();
        touch->autorelease();
        // The touch is given its id and x, y position. It is autoreleased, so the test never frees
        // it.
        touch->setTouchInfo(id, x, y);
        return touch;
    }

    CCLayer* m_pLayer = nullptr;
};

TEST_F(LuaLayerEventsTest, SingleTouchesAndTheirClaim) {
    EXPECT_FALSE(m_pLayer->ccTouchBegan(Touch(1, 10, 20), nullptr)) << "no handler: nothing claims";
    m_pLayer->registerScriptTouchHandler(Handler("onTouch"));
    EXPECT_TRUE(m_pLayer->ccTouchBegan(Touch(1, 10, 20), nullptr));
    // y 60 is not below 50, so onTouch declines the claim, but the call is still recorded.
    EXPECT_FALSE(m_pLayer->ccTouchBegan(Touch(2, 10, 60), nullptr));
    m_pLayer->ccTouchMoved(Touch(1, 11, 21), nullptr);
    m_pLayer->ccTouchEnded(Touch(1, 12, 22), nullptr);
    m_pLayer->ccTouchCancelled(Touch(1, 13, 23), nullptr);
    EXPECT_EQ(
        "began 10 20 CCTouch; began 10 60 CCTouch; moved 11 21 CCTouch; ended 12 22 CCTouch; "
        "cancelled 13 23 CCTouch",
        Seen());
}

TEST_F(LuaLayerEventsTest, TouchSetsKeysAndAccelerometer) {
    // With true, the handler gets whole touch sets. "began {1,2,4}" shows each point arriving as
    // x, y and then the touch id.
    m_pLayer->registerScriptTouchHandler(Handler("onTouches"), true);
    CCSet* touches = new CCSet();
    touches->autorelease();
    touches->addObject(Touch(4, 1, 2));
    m_pLayer->ccTouchesBegan(touches, nullptr);
    // An event with no handler adds no entry, which is why the expected string has just four
    // entries.
    m_pLayer->keyBackClicked();  // no keypad handler yet
    m_pLayer->registerScriptKeypadHandler(Handler("onKey"));
    m_pLayer->keyBackClicked();
    m_pLayer->keyMenuClicked();
    CCAcceleration a;
    a.x = 0.5;
    a.y = -1;
    a.z = 2;
    a.timestamp = 3;
    m_pLayer->didAccelerate(&a);  // no accelerometer handler yet
    m_pLayer->registerScriptAccelerateHandler(Handler("onAccel"));
    m_pLayer->didAccelerate(&a);
    EXPECT_EQ("began {1,2,4}; backClicked; menuClicked; 0.5 -1 2 3", Seen());
    m_pLayer->unregisterScriptKeypadHandler();
    m_pLayer->keyBackClicked();
    // After unregistering, keyBackClicked records nothing and the count stays at 4.
    EXPECT_EQ("4", Eval("#seen"));
}

TEST_F(LuaLayerEventsTest, MenuItemTapsWhileEnabled) {
    CCMenuItem* item = CCMenuItem::create();
    item->setTag(42);
    item->activate();  // no tap handler
    item->registerScriptTapHandler(Handler("onTap"));
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ("42 CCMenuItem", Seen());
}

}  // namespace
