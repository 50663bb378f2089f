// Script engine manager, handler entries and the object destruction report.
#include <gtest/gtest.h>

#include "MockScriptEngine.h"
#include "base/CCAutoreleasePool.h"

using namespace e2d;
using e2dtest::MockScriptEngine;
using ::testing::_;
using ::testing::Return;

namespace {

// Purging the pool before the base TearDown lets autoreleased entries die while the mock is still
// installed, so their removeScriptHandler calls are checked against it.
class ScriptSupportTest : public e2dtest::ScriptEngineTest {
protected:
    void TearDown() override {
        CCPoolManager::purgePoolManager();
        ScriptEngineTest::TearDown();
    }
};

TEST_F(ScriptSupportTest, EntryKindsShareOneIdCounter) {
    // Ids come from one counter for both kinds: a touch entry made between two plain ones takes
    // first + 1 and the next plain one first + 2.
    int first = CCScriptHandlerEntry::create(0)->getEntryId();
    CCTouchScriptHandlerEntry* touch = CCTouchScriptHandlerEntry::create(0, true, -5, true);
    CCScriptHandlerEntry* plain = CCScriptHandlerEntry::create(0);
    EXPECT_EQ(first + 1, touch->getEntryId());
    EXPECT_EQ(first + 2, plain->getEntryId());
    EXPECT_TRUE(touch->isMultiTouches());
    EXPECT_EQ(-5, touch->getPriority());
    EXPECT_TRUE(touch->getSwallowsTouches());
}

TEST_F(ScriptSupportTest, DyingEntryHandsItsHandlerBackOnce) {
    EXPECT_CALL(*m_pEngine, removeScriptHandler(42)).Times(1);
    EXPECT_CALL(*m_pEngine, removeScriptHandler(43)).Times(1);
    CCScriptHandlerEntry::create(42);
    CCTouchScriptHandlerEntry::create(43, false, 0, false);
    // Popping the pool releases both autoreleased entries; each must hand back its own handler
    // exactly once.
    CCPoolManager::sharedPoolManager()->pop();
}

TEST_F(ScriptSupportTest, EntryWithoutHandlerOrEngineMakesNoCall) {
    EXPECT_CALL(*m_pEngine, removeScriptHandler(_)).Times(0);
    // Handler 0 means no handler, so its release makes no call.
    CCScriptHandlerEntry::create(0);
    CCPoolManager::sharedPoolManager()->pop();
    CCScriptHandlerEntry* orphan = CCScriptHandlerEntry::create(7);
    orphan->retain();
    // The engine is removed while the entry is still retained, so the release that follows finds
    // no engine to call.
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    orphan->release();
    CCPoolManager::sharedPoolManager()->pop();
}

TEST_F(ScriptSupportTest, ObjectsReportDestructionOnlyWithLuaIdUnderLua) {
    // Under the Lua type only an object with a nonzero m_nLuaID is reported when released; withId
    // gets 5, without keeps its default.
    CCObject* withId = new CCObject();
    withId->m_nLuaID = 5;
    CCObject* without = new CCObject();
    EXPECT_CALL(*m_pEngine, removeScriptObjectByCCObject(withId)).Times(1);
    EXPECT_CALL(*m_pEngine, removeScriptObjectByCCObject(without)).Times(0);
    withId->release();
    without->release();
}

TEST_F(ScriptSupportTest, OtherScriptKindHearsOfEveryObject) {
    // With the Javascript type every released object is reported, Lua id or not.
    ON_CALL(*m_pEngine, getScriptType()).WillByDefault(Return(kScriptTypeJavascript));
    CCObject* plain = new CCObject();
    EXPECT_CALL(*m_pEngine, removeScriptObjectByCCObject(plain)).Times(1);
    plain->release();
}

TEST(ScriptEngineManagerTest, SettingNullDeletesTheCurrentEngine) {
    bool deleted = false;
    CCScriptEngineManager* mgr = CCScriptEngineManager::sharedManager();
    EXPECT_EQ(mgr, CCScriptEngineManager::sharedManager());
    mgr->setScriptEngine(new ::testing::NiceMock<MockScriptEngine>(&deleted));
    // Setting the current engine again keeps it; setting null deletes it, which the flag handed to
    // the mock records.
    mgr->setScriptEngine(mgr->getScriptEngine());  // same engine again: kept
    EXPECT_FALSE(deleted);
    mgr->setScriptEngine(nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, mgr->getScriptEngine());
}

}  // namespace
