// Reference counting and autorelease pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ObjectProbe.h"
#include "base/CCArray.h"

using namespace e2d;
using e2dtest::Probe;

namespace {

class ObjectTest : public e2dtest::PoolTest {};

TEST_F(ObjectTest, NewObjectHoldsOneReferenceAndNextNumber) {
    CCObject a;
    CCObject b;
    EXPECT_EQ(1u, a.retainCount());
    EXPECT_TRUE(a.isSingleReference());
    // A new object has Lua ID 0.
    EXPECT_EQ(0, a.m_nLuaID);
    // Objects made one after another on one thread get consecutive numbers.
    EXPECT_EQ(a.m_uID + 1, b.m_uID);
    a.retain();
    EXPECT_FALSE(a.isSingleReference());
    a.release();
    EXPECT_EQ(1u, a.retainCount());
}

TEST_F(ObjectTest, ObjectNumbersStayUniqueWhenTwoThreadsCreateObjects) {
    // The texture loader thread makes objects while the main thread does.
    const int kPerThread = 100000;
    std::atomic<int> ready{0};
    std::vector<unsigned int> ids[2];
    // Each thread spins until both are ready, so their creations overlap.
    auto make = [&ready](std::vector<unsigned int>* out) {
        out->reserve(kPerThread);
        ++ready;
        while (ready.load() < 2) {}
        for (int i = 0; i < kPerThread; ++i) {
            CCObject o;
            out->push_back(o.m_uID);
        }
    };
    std::thread other(make, &ids[1]);
    make(&ids[0]);
    other.join();
    std::vector<unsigned int> all(ids[0]);
    all.insert(all.end(), ids[1].begin(), ids[1].end());
    std::sort(all.begin(), all.end());
    // After merging and sorting, no two neighbours are equal, so no number was handed out twice.
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
}

TEST_F(ObjectTest, LastReleaseDestroys) {
    std::vector<int> log;
    Probe* p = new Probe(1, &log);
    p->retain();
    p->release();
    EXPECT_TRUE(log.empty());
    // The reference from new is the last one, and giving it up destroys the probe.
    p->release();
    EXPECT_EQ(std::vector<int>({1}), log);
}

TEST_F(ObjectTest, ReleaseFromInsideItsOwnTeardownIsIgnored) {
    // A destructor that gives up "its" reference again (as an owner that also
    // holds itself would) must not delete the object twice.
    struct SelfReleasing : Probe {
        using Probe::Probe;
        ~SelfReleasing() override { release(); }
    };
    std::vector<int> log;
    (new SelfReleasing(3, &log))->release();
    EXPECT_EQ(std::vector<int>({3}), log);
}

TEST_F(ObjectTest, PlainObjectIsNotCopyableAndEqualsOnlyItself) {
    CCObject a;
    CCObject b;
    // A plain object cannot be copied, and isEqual compares identity.
    EXPECT_EQ(nullptr, a.copy());
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
}

TEST_F(ObjectTest, AutoreleaseHandsReferenceToPoolUntilDrain) {
    std::vector<int> log;
    Probe* kept = new Probe(1, &log);
    Probe* dropped = new Probe(2, &log);
    // Before any push, the first autorelease makes the first pool.
    EXPECT_EQ(kept, kept->autorelease());
    dropped->autorelease();
    EXPECT_EQ(1u, CCPoolManager::sharedPoolManager()->getPoolCount());
    // autorelease leaves the retain count alone; autoReleaseCount counts the pending pool entries.
    EXPECT_EQ(1u, kept->retainCount());
    EXPECT_EQ(1u, kept->autoReleaseCount());
    // The extra reference lets kept outlive the drain, while dropped is destroyed by it.
    kept->retain();
    drain();
    EXPECT_EQ(std::vector<int>({2}), log);
    EXPECT_EQ(1u, kept->retainCount());
    // The drain clears kept's pending count.
    EXPECT_EQ(0u, kept->autoReleaseCount());
    kept->release();
}

TEST_F(ObjectTest, DoubleAutoreleaseIsReleasedTwice) {
    std::vector<int> log;
    Probe* p = new Probe(1, &log);
    p->retain();
    p->autorelease();
    p->autorelease();
    // Each call adds a pool entry, so two entries release twice, undoing new and the retain.
    EXPECT_EQ(2u, p->autoReleaseCount());
    drain();
    EXPECT_EQ(std::vector<int>({1}), log);
}

TEST_F(ObjectTest, DrainReleasesLastAutoreleasedFirst) {
    std::vector<int> log;
    for (int i = 1; i <= 4; ++i) {
        (new Probe(i, &log))->autorelease();
    }
    drain();
    // The drain releases in reverse order of autorelease.
    EXPECT_EQ(std::vector<int>({4, 3, 2, 1}), log);
}

TEST_F(ObjectTest, PopKeepsBottomPoolAndRemovesUpperOnes) {
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    pm->pop();  // no current pool: nothing happens
    EXPECT_EQ(nullptr, pm->getCurReleasePool());
    EXPECT_EQ(0u, pm->getPoolCount());

    pm->push();
    CCAutoreleasePool* bottom = pm->getCurReleasePool();
    pm->pop();
    // pop never removes the bottom pool.
    EXPECT_EQ(bottom, pm->getCurReleasePool());
    EXPECT_EQ(1u, pm->getPoolCount());

    pm->push();
    CCAutoreleasePool* middle = pm->getCurReleasePool();
    pm->push();
    std::vector<int> log;
    (new Probe(7, &log))->autorelease();
    pm->pop();
    // Popping an upper pool drains it first, destroying probe 7, then removes it.
    EXPECT_EQ(std::vector<int>({7}), log);
    EXPECT_EQ(middle, pm->getCurReleasePool());
    EXPECT_EQ(2u, pm->getPoolCount());
}

TEST_F(ObjectTest, ObjectsInNestedPoolDieWithTheirPoolOnly) {
    std::vector<int> log;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    pm->push();
    (new Probe(1, &log))->autorelease();
    pm->push();
    (new Probe(2, &log))->autorelease();
    pm->pop();
    EXPECT_EQ(std::vector<int>({2}), log);
    pm->pop();
    // Popping the outer pool frees only what was autoreleased into it.
    EXPECT_EQ(std::vector<int>({2, 1}), log);
}

TEST_F(ObjectTest, DestroyingAutoreleasedObjectLeavesThePool) {
    // An object destroyed while pool entries still name it removes them, so
    // the drain does not touch it again.
    std::vector<int> log;
    Probe* p = new Probe(1, &log);
    p->autorelease();
    p->autorelease();
    // Two pool entries are pending, yet only one reference is held.
    EXPECT_EQ(1u, p->retainCount());
    p->release();
    EXPECT_EQ(std::vector<int>({1}), log);
    drain();
    EXPECT_EQ(std::vector<int>({1}), log);
}

TEST_F(ObjectTest, PurgeReleasesPendingObjects) {
    std::vector<int> log;
    (new Probe(1, &log))->autorelease();
    CCPoolManager::sharedPoolManager()->push();
    (new Probe(2, &log))->autorelease();
    CCPoolManager::purgePoolManager();
    // Every pool is drained, the bottom pool's object before the pushed pool's.
    EXPECT_EQ(std::vector<int>({1, 2}), log);
}

}  // namespace
