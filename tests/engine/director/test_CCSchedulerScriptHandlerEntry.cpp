// The scheduler's script entry: its timer, flags and shared entry ids.
#include <gtest/gtest.h>

#include "base/CCAutoreleasePool.h"
#include "director/CCScheduler.h"
#include "script/MockScriptEngine.h"

using namespace e2d;
using ::testing::_;

namespace {

class SchedulerEntryTest : public e2dtest::ScriptEngineTest {
protected:
    // Purging the pool before the base teardown releases the entries the tests made with create(),
    // so they are gone before the script-engine fixture finishes its own teardown.
    void TearDown() override {
        CCPoolManager::purgePoolManager();
        ScriptEngineTest::TearDown();
    }
};

TEST_F(SchedulerEntryTest, EntryOwnsAScriptTimerAndSharesTheIdCounter) {
    CCSchedulerScriptHandlerEntry* sched = CCSchedulerScriptHandlerEntry::create(0, 0.5f, true);
    CCTouchScriptHandlerEntry* touch = CCTouchScriptHandlerEntry::create(0, false, 0, false);
    CCScriptHandlerEntry* plain = CCScriptHandlerEntry::create(0);
    // Three entries of different kinds created in a row get consecutive ids, n, n + 1 and n + 2,
    // so one counter serves all of them.
    EXPECT_EQ(sched->getEntryId() + 1, touch->getEntryId());
    EXPECT_EQ(sched->getEntryId() + 2, plain->getEntryId());
    ASSERT_NE(nullptr, sched->getTimer());
    EXPECT_FLOAT_EQ(0.5f, sched->getTimer()->getInterval());
    EXPECT_EQ(0, sched->getTimer()->getScriptHandler());
    // The last argument to create() was true, so the entry starts paused; the paused and deletion
    // flags then change independently of each other.
    EXPECT_TRUE(sched->isPaused());
    EXPECT_FALSE(sched->isMarkedForDeletion());
    sched->setPaused(false);
    sched->markedForDeletion();
    EXPECT_FALSE(sched->isPaused());
    EXPECT_TRUE(sched->isMarkedForDeletion());
}

TEST_F(SchedulerEntryTest, DyingEntryReleasesTimerAndHandler) {
    EXPECT_CALL(*m_pEngine, removeScriptHandler(9)).Times(::testing::AtLeast(1));
    CCSchedulerScriptHandlerEntry* sched = CCSchedulerScriptHandlerEntry::create(9, 1.0f, false);
    CCTimer* timer = sched->getTimer();
    EXPECT_EQ(9, timer->getScriptHandler());
    // The test holds its own reference, so after the pop releases the autoreleased entry, a count
    // of 1 shows the entry no longer holds the timer.
    timer->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1u, timer->retainCount());
    timer->release();
}

}  // namespace
