// CVxLock's holder count and the singleton template's create/release rules.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CVxLock.h"
#include "LogCapture.h"
#include "TSingleton.h"

using rztest::LogCapture;

// GetLockCount reports the current holders: 0, then 1 inside the guard, then 0 after the guard's
// scope ends.
TEST(CVxLock, CountsHoldersAndSerialises) {
    CVxLock lock;
    EXPECT_EQ(0, lock.GetLockCount());
    {
        CVxAutoLock guard(lock);
        EXPECT_EQ(1, lock.GetLockCount());
    }
    EXPECT_EQ(0, lock.GetLockCount());

    long total = 0;
    std::vector<std::thread> threads;
    // Four threads each add 10000 under the lock; a total of exactly 40000 shows that no increment
    // was lost to a race.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CVxAutoLock guard(lock);
                ++total;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(40000, total);
}

// Deleting a lock that is still held must neither hang nor crash; reaching SUCCEED is the whole
// check.
TEST(CVxLock, DestructionReleasesAHeldLock) {
    CVxLock* lock = new CVxLock;
    lock->Lock();
    delete lock;  // unlocks before destroying the mutex
    SUCCEED();
}

namespace {

class CSample : public TSingleton<CSample> {
public:
    // Each construction takes the next count, so the first instance holds 1 and its replacement
    // holds 2.
    explicit CSample() : m_nValue(++s_nCreated) {}
    // The destructor reads the instance through SINGLETON, which shows whether the singleton
    // pointer is still set while the destructor runs.
    ~CSample() { s_nSeenInDestructor = SINGLETON(CSample).m_nValue; }
    int m_nValue;
    static int s_nCreated;
    static int s_nSeenInDestructor;
};
int CSample::s_nCreated = 0;
int CSample::s_nSeenInDestructor = 0;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

TEST(TSingleton, CreateReplaceRelease) {
    LogCapture log;
    ASSERT_TRUE(CSample::CreateSingleton());
    EXPECT_EQ(1, SINGLETON(CSample).m_nValue);
    EXPECT_TRUE(log.Messages().empty());

    CSample* first = CSample::GetSingletonPtr();
    ASSERT_TRUE(CSample::CreateSingleton());  // replaces, asserting twice
    EXPECT_EQ(2, CSample::GetSingletonPtr()->m_nValue);
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(2u, msgs.size());
    EXPECT_TRUE(StartsWith(msgs[0], "*ASSERT(!s_singleton) in ")) << msgs[0];
    EXPECT_TRUE(StartsWith(msgs[1], "*ASSERT(!s_singleton) in ")) << msgs[1];
    // The two texts differ, so they come from two separate checks and are not one message written
    // twice.
    EXPECT_NE(msgs[0], msgs[1]);

    CSample::ReleaseSingleton();
    EXPECT_EQ(2, CSample::s_nSeenInDestructor);  // the destructor still reaches the instance
    // After the release, GetSingletonPtr answers null.
    EXPECT_EQ(nullptr, CSample::GetSingletonPtr());
    msgs = log.Messages();
    ASSERT_EQ(3u, msgs.size());
    EXPECT_TRUE(StartsWith(msgs[2], "*ASSERT(s_singleton) in ")) << msgs[2];
    CSample::ReleaseSingleton();  // nothing to release

    // The replaced instance was never destroyed; hand its block back by hand (its
    // destructor would reach for the released instance).
    IVxMemery::GetInstance()->Free(first);
}
