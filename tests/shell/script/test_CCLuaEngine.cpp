// The Lua engine's events: argument lists and names, handler results, and the
// engine objects they pass (small test doubles pushed under the engine's type names).
#include <gtest/gtest.h>

#include "LuaEngineFixture.h"
#include "actions/CCActionCallFunc.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCGeometry.h"
#include "base/CCSet.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "nodes/CCNode.h"
#include "support/CCNotificationCenter.h"

using namespace e2d;

namespace {

// Stands in for a node, menu item, touch or table view: only its identity matters here.
class FakeObject : public CCObject {};

// Every test here shares one handler, record: each call appends the text of its arguments to the
// Lua table calls and returns 7. A test can then check both the engine's return value and exactly
// what reached Lua.
class CCLuaEngineTest : public rztest::LuaEngineFixture {
protected:
    void SetUp() override {
        // The base SetUp must run first so that L is set and the engine's type names are
        // registered before any Lua runs; describe relies on tolua.type to print the type a
        // userdata was pushed under.
        LuaEngineFixture::SetUp();
        // Records each call's arguments as one text; returns the first argument's length.
        Run("calls = {}\n"
            "function describe(v) if type(v) == 'userdata' then return tolua.type(v) end\n"
            "  if type(v) == 'table' then return '{' .. table.concat(v, ',') .. '}' end return tostring(v) end\n"
            "function record(...) local t = {} for i = 1, select('#', ...) do t[i] = describe((select(i, ...))) end\n"
            "  calls[#calls + 1] = table.concat(t, ' ') return 7 end");
        // Handler stores record in the engine's function registry and leaves the stack empty; the
        // returned id is what each execute method takes.
        m_nRecord = Handler("record");
    }
    // The argument text of the most recent call, for example "12 CCMenuItem" for a menu item with
    // tag 12.
    std::string LastCall() { return Eval("calls[#calls]"); }
    // The number of recorded calls, as text such as "5".
    std::string CallCount() { return Eval("#calls"); }

    int m_nRecord = 0;
};

TEST_F(CCLuaEngineTest, NodeEventNames) {
    const char* names[] = {"onEnter", "onExit", "onEterTransitionFinish", "onExitTransitionStart", "cleanup"};
    // Kinds 0 to 4 map in order onto the five names, and each call returns record's 7.
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(7, m_pEngine->executeNodeEventHandler(m_nRecord, kind));
        EXPECT_EQ(names[kind], LastCall());
    }
    // Kind 5 lies past the names, so nothing is called and the result is 0.
    EXPECT_EQ(0, m_pEngine->executeNodeEventHandler(m_nRecord, 5));
    // Handler id 0 returns 0 without calling anything, so the count stays at 5.
    EXPECT_EQ(0, m_pEngine->executeNodeEventHandler(0, 0));
    EXPECT_EQ("5", CallCount());
    // The engine's calls leave nothing behind on the Lua stack.
    EXPECT_EQ(0, lua_gettop(L));

    // A node's own handler.
    CCNode* pNode = CCNode::create();
    // A node with no registered handler gives 0 and makes no call.
    EXPECT_EQ(0, m_pEngine->executeNodeEvent(pNode, 0));
    // reallocateScriptHandler gives the node its own id for the same record function, apart from
    // m_nRecord.
    pNode->registerScriptHandler(m_pStack->reallocateScriptHandler(m_nRecord));
    EXPECT_EQ(7, m_pEngine->executeNodeEvent(pNode, 2));
    EXPECT_EQ("onEterTransitionFinish", LastCall());
    // A null node gives 0; the count of 6 is the five loop calls plus the node's call at kind 2.
    EXPECT_EQ(0, m_pEngine->executeNodeEvent(nullptr, 0));
    EXPECT_EQ("6", CallCount());
}

TEST_F(CCLuaEngineTest, TouchKeypadAndAccelerometerArguments) {
    FakeObject touch;
    const char* kinds[] = {"began", "moved", "ended", "cancelled"};
    for (int kind = 0; kind < 4; ++kind) {
        // A single touch passes the kind's name, x, y and the touch object typed as CCTouch.
        m_pEngine->executeLayerTouchHandler(m_nRecord, kind, CCPoint(1.5f, 2.0f), &touch);
        EXPECT_EQ(std::string(kinds[kind]) + " 1.5 2 CCTouch", LastCall());
    }
    // Each point is flattened as x, y, id into one table, so {1,2,0} and {3.5,4,1} become
    // {1,2,0,3.5,4,1}.
    CCLuaTouchPoint points[] = {{1, 2, 0}, {3.5f, 4, 1}};
    m_pEngine->executeLayerTouchesHandler(m_nRecord, 1, points, 2);
    EXPECT_EQ("moved {1,2,0,3.5,4,1}", LastCall());
    m_pEngine->executeLayerKeypadHandler(m_nRecord, 1);
    EXPECT_EQ("backClicked", LastCall());
    m_pEngine->executeLayerKeypadHandler(m_nRecord, 2);
    EXPECT_EQ("menuClicked", LastCall());
    // The four accelerometer numbers are passed as they are.
    m_pEngine->executeAccelerometerHandler(m_nRecord, 0.25, -1, 2, 100.5);
    EXPECT_EQ("0.25 -1 2 100.5", LastCall());
    // Kinds outside the lists make no call.
    EXPECT_EQ(0, m_pEngine->executeLayerTouchHandler(m_nRecord, 4, CCPoint(), &touch));
    EXPECT_EQ(0, m_pEngine->executeLayerTouchesHandler(m_nRecord, -1, points, 2));
    EXPECT_EQ(0, m_pEngine->executeLayerKeypadHandler(m_nRecord, 3));
    // 8 is four single touches, one touches call, two keypad calls and one accelerometer call; the
    // three rejected kinds add none.
    EXPECT_EQ("8", CallCount());

    // From the engine's touches (no view: the director keeps view coordinates).
    CCTouch* pTouch = new CCTouch();
    // Left to the autorelease pool, which the fixture's TearDown pops.
    pTouch->autorelease();
    // Touch id 3 at 10, 20; with no view the director leaves the coordinates as given.
    pTouch->setTouchInfo(3, 10, 20);
    CCSet* pSet = new CCSet();
    pSet->autorelease();
    pSet->addObject(pTouch);
    // Kind 2 is ended, and the set's one touch is flattened to {10,20,3}.
    m_pEngine->executeTouchesHandler(m_nRecord, 2, pSet);
    EXPECT_EQ("ended {10,20,3}", LastCall());
    m_pEngine->executeTouchHandler(m_nRecord, 0, pTouch);
    EXPECT_EQ("began 10 20 CCTouch", LastCall());
    // A null touch gives 0.
    EXPECT_EQ(0, m_pEngine->executeTouchHandler(m_nRecord, 0, nullptr));
    // The touch handlers went through the director, so it is purged before the next test.
    CCDirector::sharedDirector()->purgeDirector();
}

TEST_F(CCLuaEngineTest, MenuCallFuncScheduleAndEvents) {
    FakeObject item, target;
    // The tag comes first, then the item pushed as CCMenuItem.
    m_pEngine->executeMenuItemHandler(m_nRecord, 12, &item);
    EXPECT_EQ("12 CCMenuItem", LastCall());
    // The call-func target is pushed as CCNode.
    m_pEngine->executeCallFuncHandler(m_nRecord, &target);
    EXPECT_EQ("CCNode", LastCall());
    // With a null target record gets no arguments, so the joined text is empty.
    m_pEngine->executeCallFuncHandler(m_nRecord, nullptr);
    EXPECT_EQ("", LastCall());
    m_pEngine->executeSchedule(m_nRecord, 0.5f);
    EXPECT_EQ("0.5", LastCall());
    // The explicit type name decides how the object is pushed: the event name, then the object as
    // CCNode.
    m_pEngine->executeEvent(m_nRecord, "evt", &item, "CCNode");
    EXPECT_EQ("evt CCNode", LastCall());
    FakeObject fresh;  // item is bound as a CCNode already, and stays one
    // With no type name given, a fresh object is pushed as CCObject.
    m_pEngine->executeEvent(m_nRecord, "evt", &fresh);
    EXPECT_EQ("evt CCObject", LastCall());
    m_pEngine->executeEvent(m_nRecord, "alone");
    EXPECT_EQ("alone", LastCall());
    // Seven calls: one each for the menu item, schedule and three events, plus two call-func
    // calls.
    EXPECT_EQ("7", CallCount());
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CCLuaEngineTest, CallFuncActionsCallTheirLuaFunction) {
    Run("function withNode(node) seen = node return 3 end\n"
        "function noArgs(...) count = select('#', ...) end");
    CCNode* pNode = CCNode::create();
    // retain keeps the node alive after the pool is cleared below; onEnter lets the scheduler's
    // update run its actions.
    pNode->retain();
    pNode->onEnter();
    // The node's Lua value is kept as the global mine so that it can be compared with what
    // withNode receives.
    m_pStack->pushCCObject(pNode, "CCNode");
    lua_setglobal(L, "mine");

    // CCCallFuncN passes the node to its function, while CCCallFunc passes nothing, as count
    // confirms.
    pNode->runAction(CCCallFuncN::create(Handler("withNode")));
    pNode->runAction(CCCallFunc::create(Handler("noArgs")));
    // One scheduler tick runs both instant actions.
    CCDirector::sharedDirector()->getScheduler()->update(0.1f);
    EXPECT_EQ("true", Eval("seen == mine")) << "the node's own Lua value";
    EXPECT_EQ("0", Eval("count"));
    // A null action gives 0.
    EXPECT_EQ(0, m_pEngine->executeCallFuncActionEvent(nullptr, pNode));
    EXPECT_EQ(0, lua_gettop(L));

    // Each action owns its handler id: destroying one leaves its copy's callable.
    CCCallFunc* pAction = CCCallFunc::create(Handler("noArgs"));
    // Read before copying so the original's id can be checked once it is destroyed.
    const int nId = pAction->getScriptHandler();
    CCCallFunc* pCopy = static_cast<CCCallFunc*>(pAction->copy());
    EXPECT_NE(nId, pCopy->getScriptHandler());
    // Clearing the pool destroys the autoreleased original action; the copy is held by copy() and
    // released by hand later.
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    toluafix_push_function(L, nId);
    EXPECT_TRUE(lua_isnil(L, -1)) << "the destroyed action's handler is released";
    lua_settop(L, 0);
    // count is reset so that the check below proves the copy itself ran.
    Run("count = nil");
    pCopy->execute();
    EXPECT_EQ("0", Eval("count"));
    pCopy->release();
    pNode->onExit();
    pNode->release();
    CCDirector::sharedDirector()->purgeDirector();
}

TEST_F(CCLuaEngineTest, EventWithArgsPushesEachKind) {
    // The object is autoreleased so that the pool frees it after the array lets go.
    FakeObject* pOther = new FakeObject();
    pOther->autorelease();
    CCArray* pArgs = CCArray::create();
    pArgs->addObject(CCInteger::create(3));
    pArgs->addObject(CCString::create(std::string("txt")));
    pArgs->addObject(CCDouble::create(1.25));
    pArgs->addObject(CCFloat::create(2.5f));
    pArgs->addObject(CCBool::create(false));
    pArgs->addObject(pOther);
    // Each element is pushed by its kind: integer, string, double, float and bool as Lua values,
    // and any other object as CCObject userdata.
    EXPECT_EQ(7, m_pEngine->executeEventWithArgs(m_nRecord, pArgs));
    EXPECT_EQ("3 txt 1.25 2.5 false CCObject", LastCall());
    // A null array gives 0 and makes no call, so the count stays at 1.
    EXPECT_EQ(0, m_pEngine->executeEventWithArgs(m_nRecord, nullptr));
    EXPECT_EQ("1", CallCount());
    // More arguments than the free stack slots Lua guarantees all arrive.
    Run("function count(...) counted = select('#', ...) return counted end");
    CCArray* pMany = CCArray::create();
    for (int i = 0; i < 300; ++i) pMany->addObject(CCInteger::create(i));
    // count returns its argument count, so all 300 integers arrived.
    EXPECT_EQ(300, m_pEngine->executeEventWithArgs(Handler("count"), pMany));
    EXPECT_EQ("300", Eval("counted"));
}

TEST_F(CCLuaEngineTest, NotificationUsesTheObserverHandlerOfTheName) {
    // A center of its own rather than the shared one, released at the end.
    CCNotificationCenter* pCenter = new CCNotificationCenter();
    FakeObject observer;
    pCenter->registerScriptObserver(&observer, m_nRecord, "changed");
    // The engine finds the observer's handler for the name and passes it the name.
    EXPECT_EQ(7, m_pEngine->executeNotificationEvent(pCenter, "changed"));
    EXPECT_EQ("changed", LastCall());
    // No script observer is registered under other, so the result is 0 and nothing is called.
    EXPECT_EQ(0, m_pEngine->executeNotificationEvent(pCenter, "other"));
    EXPECT_EQ("1", CallCount());
    // The observer is removed before the center goes away.
    pCenter->removeAllObservers(&observer);
    pCenter->release();
}

TEST_F(CCLuaEngineTest, ParseConfigCallsTheGlobal) {
    // With no global __onParseConfig defined yet, the result is false.
    EXPECT_FALSE(m_pEngine->parseConfig(1, "text"));
    Run("function __onParseConfig(kind, text) got = kind .. ':' .. text return kind end");
    // The global returns its kind, and a nonzero 2 means true; kind 0 below means false.
    EXPECT_TRUE(m_pEngine->parseConfig(2, "abc"));
    EXPECT_EQ("2:abc", Eval("got"));
    EXPECT_FALSE(m_pEngine->parseConfig(0, "zero"));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CCLuaEngineTest, TableViewRequests) {
    FakeObject view, cell;
    // A scroll passes only the view, typed as CCTableView.
    m_pEngine->executeTableViewHandler(m_nRecord, kTableViewScroll, &view, nullptr, nullptr);
    EXPECT_EQ("CCTableView", LastCall());
    // A cell touch passes the view and then the cell.
    m_pEngine->executeTableViewHandler(m_nRecord, kTableCellTouched, &view, &cell, nullptr);
    EXPECT_EQ("CCTableView CCTableViewCell", LastCall());

    Run("function size(view, index) return index * 10, index * 20 end function count(view) return 42 end");
    unsigned int uIndex = 3;
    CCArray* pSize = CCArray::create();
    // Index 3 returns 30 and 60; the results go into the array last first, so element 0 is 60 and
    // element 1 is 30.
    m_pEngine->executeTableViewHandler(Handler("size"), kTableCellSizeForIndex, &view, &uIndex, pSize);
    ASSERT_EQ(2u, pSize->count());
    EXPECT_EQ(60.0, dynamic_cast<CCDouble*>(pSize->objectAtIndex(0))->getValue());
    EXPECT_EQ(30.0, dynamic_cast<CCDouble*>(pSize->objectAtIndex(1))->getValue());
    CCArray* pCount = CCArray::create();
    // The cell count comes back as one number, 42.
    m_pEngine->executeTableViewHandler(Handler("count"), kNumberOfCellsInTableView, &view, nullptr, pCount);
    ASSERT_EQ(1u, pCount->count());
    EXPECT_EQ(42.0, dynamic_cast<CCDouble*>(pCount->objectAtIndex(0))->getValue());
    // Results of the wrong types add nothing and are survived.
    Run("function wrong(view) return {}, print end");
    CCArray* pWrong = CCArray::create();
    // A table and a function are not numbers, so nothing is added.
    m_pEngine->executeTableViewHandler(Handler("wrong"), kTableCellSizeForIndex, &view, &uIndex, pWrong);
    EXPECT_EQ(0u, pWrong->count());
    // Kind 9 is outside the table view kinds, so the result is 0.
    EXPECT_EQ(0, m_pEngine->executeTableViewHandler(m_nRecord, 9, &view, nullptr, nullptr));
    // A null view gives 0.
    EXPECT_EQ(0, m_pEngine->executeTableViewHandler(m_nRecord, kTableViewZoom, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, lua_gettop(L));
}

// A script function that raises a schedule event, as an engine call made from a
// binding raises node or notification events.
int s_nScheduleHandler = 0;
// Registered as raise, so Lua code, here inside a coroutine, can make an engine call that runs a
// handler.
int raiseScheduleEvent(lua_State*) {
    CCLuaEngine::sharedEngine()->executeSchedule(s_nScheduleHandler, 0.5f, nullptr);
    return 0;
}

TEST_F(CCLuaEngineTest, EventsRaisedInsideACoroutineKeepItAlive) {
    // The coroutine is referenced only by the frame of coroutine.resume on the main
    // stack; the handler collects garbage each time it runs.
    Run("function collect() collectgarbage('collect') end");
    s_nScheduleHandler = Handler("collect");
    lua_register(L, "raise", raiseScheduleEvent);
    // guard is referenced only by the running coroutine; if a collection inside a raise freed the
    // coroutine, its finalizer would set finalized.
    Run("finalized = false\n"
        "local function body()\n"
        "  local guard = newproxy(true)\n"
        "  getmetatable(guard).__gc = function() finalized = true end\n"
        "  raise() raise() raise()\n"
        "  finalizedWhileRunning = finalized\n"
        "  return guard ~= nil\n"
        "end\n"
        "ok, result = coroutine.resume(coroutine.create(body))");
    EXPECT_EQ("false", Eval("finalizedWhileRunning"));
    // The coroutine finished without error and still held guard.
    EXPECT_EQ("true true", Eval("tostring(ok) .. ' ' .. tostring(result)"));
    // Values below an event's arguments stay; from an empty stack the stack ends empty.
    lua_pushstring(L, "kept");
    // The event's arguments are pushed above kept and removed, while kept stays.
    EXPECT_EQ(7, m_pEngine->executeEvent(m_nRecord, "e", nullptr, nullptr));
    ASSERT_EQ(1, lua_gettop(L));
    EXPECT_STREQ("kept", lua_tostring(L, 1));
    lua_settop(L, 0);
    EXPECT_EQ(7, m_pEngine->executeEvent(m_nRecord, "e", nullptr, nullptr));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CCLuaEngineTest, ReleasingTheEngineClosesTheStateAndTheNextOneIsFresh) {
    Run("survivor = 1");
    // Dropping the script engine releases the shared Lua engine, so peekEngine finds no instance.
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    EXPECT_EQ(nullptr, CCLuaEngine::peekEngine());
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
    // sharedEngine now builds a new engine with its own state, where the earlier global is nil.
    lua_State* L2 = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    lua_getglobal(L2, "survivor");
    EXPECT_TRUE(lua_isnil(L2, -1));
    lua_settop(L2, 0);
}

}  // namespace
