// Worker threads: suspended start, resume, wake, zero interval and destroy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "IVxThread.h"
#include "LogCapture.h"
#include "WaitUntil.h"
#include "base/CVxMemery.h"

using rztest::LogCapture;

namespace {

// Records the callbacks as a string: 'c' create, 'r' run, 'x' exit.
class CRecorder : public IVxThreadListener {
public:
    void OnThreadCreate(IVxThread* pThread) override { Add('c', pThread); }
    void OnThreadRun(IVxThread* pThread) override { Add('r', pThread); }
    void OnThreadExit(IVxThread* pThread) override { Add('x', pThread); }

    int Runs() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_nRuns;
    }
    std::string Events() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_strEvents;
    }
    // Waits until n passes have been made (the deadline is only a safety net).
    bool WaitRuns(int n) {
        std::unique_lock<std::mutex> hold(m_mutex);
        return m_cond.wait_for(hold, rztest::kWaitDeadline, [&] { return m_nRuns >= n; });
    }
    IVxThread* m_pSeen = nullptr;

private:
    void Add(char ev, IVxThread* pThread) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_pSeen = pThread;
        if (ev == 'r') ++m_nRuns;
        // Back-to-back runs past the first few are only counted; create and exit are
        // always recorded, however many runs a slow machine let in between.
        if (ev != 'r' || m_strEvents.size() < 8) m_strEvents += ev;
        m_cond.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_cond;
    int m_nRuns = 0;
    std::string m_strEvents;
};

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

}  // namespace

TEST(CVxThread, SuspendedStartRunsOnlyAfterResume) {
    rztest::EnsureFramework();
    CRecorder rec;
    IVxThread* thread = IVxThread::Create(&rec, true, 1);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ("c", rec.Events());  // on the creating thread, before Create returns
    EXPECT_EQ(thread, rec.m_pSeen);
    EXPECT_TRUE(thread->IsSuspended());
    thread->Suspend();  // already suspended: no change
    Pause();
    EXPECT_EQ(0, rec.Runs());

    thread->Resume();
    EXPECT_FALSE(thread->IsSuspended());
    EXPECT_TRUE(rec.WaitRuns(3));
    thread->Resume();  // running: no change
    EXPECT_FALSE(thread->IsSuspended());
    thread->Suspend();
    EXPECT_TRUE(thread->IsSuspended());
    IVxThread::Destroy(thread);
    EXPECT_EQ('x', rec.Events().back());
}

TEST(CVxThread, WakeEndsALongIntervalAtOnce) {
    rztest::EnsureFramework();
    CRecorder rec;
    IVxThread* thread = IVxThread::Create(&rec, false, 60000);
    ASSERT_NE(nullptr, thread);
    Pause();
    EXPECT_EQ(0, rec.Runs());  // the first pass comes one interval after the start
    thread->Wake();
    ASSERT_TRUE(rec.WaitRuns(1));
    Pause();
    EXPECT_EQ(1, rec.Runs());  // the following one waits a full interval again
    thread->Wake();
    ASSERT_TRUE(rec.WaitRuns(2));
    Pause();
    // Ends the interval wait at once (no 60 s hang): one last pass, then the exit. A
    // worker still inside its second pass ends without the extra one.
    IVxThread::Destroy(thread);
    EXPECT_THAT(rec.Events(), testing::AnyOf("crrrx", "crrx"));
}

// Wakes its own thread from inside the first passes: those wakes are not lost.
class CSelfWaker : public CRecorder {
public:
    void OnThreadRun(IVxThread* pThread) override {
        CRecorder::OnThreadRun(pThread);
        if (Runs() < 3) pThread->Wake();
    }
};

TEST(CVxThread, WakeDuringAPassShortensTheNextWait) {
    rztest::EnsureFramework();
    CSelfWaker rec;
    IVxThread* thread = IVxThread::Create(&rec, false, 60000);
    ASSERT_NE(nullptr, thread);
    thread->Wake();
    EXPECT_TRUE(rec.WaitRuns(3));
    IVxThread::Destroy(thread);
}

TEST(CVxThread, ZeroIntervalRunsBackToBack) {
    rztest::EnsureFramework();
    CRecorder rec;
    IVxThread* thread = IVxThread::Create(&rec, false, 0);
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(rec.WaitRuns(500));
    IVxThread::Destroy(thread);
}

TEST(CVxThread, DestroyOfASuspendedThreadMakesOneLastPassAfterAnInterval) {
    rztest::EnsureFramework();
    const int kInterval = 20;
    CRecorder rec;
    IVxThread* thread = IVxThread::Create(&rec, true, kInterval);
    ASSERT_NE(nullptr, thread);
    auto start = std::chrono::steady_clock::now();
    IVxThread::Destroy(thread);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ("crx", rec.Events());
    EXPECT_GE(took, std::chrono::milliseconds(kInterval));
}

TEST(CVxThread, WakeReleasesASuspendedWorker) {
    rztest::EnsureFramework();
    CRecorder rec;
    IVxThread* thread = IVxThread::Create(&rec, true, 60000);
    ASSERT_NE(nullptr, thread);
    thread->Wake();
    EXPECT_FALSE(thread->IsSuspended());
    EXPECT_TRUE(rec.WaitRuns(1));  // at once, not after the 60 s interval
    Pause();
    IVxThread::Destroy(thread);
    EXPECT_THAT(rec.Events(), testing::AnyOf("crrx", "crx"));
}

TEST(CVxThread, CreateAndDestroyFailures) {
    LogCapture log;
    CRecorder rec;
    EXPECT_EQ(nullptr, IVxThread::Create(nullptr, false, 10));
    CVxMemery::SetAllocBudget(0);
    EXPECT_EQ(nullptr, IVxThread::Create(&rec, false, 10));
    CVxMemery::SetAllocBudget(-1);
    IVxThread::Destroy(nullptr);
    EXPECT_EQ("", rec.Events());
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(3u, msgs.size());
    EXPECT_EQ(0u, msgs[0].find("*IF_NOT(pListener)* in ")) << msgs[0];
    EXPECT_EQ(0u, msgs[1].find("*IF_NOT(pThread)* in ")) << msgs[1];
    EXPECT_EQ(0u, msgs[2].find("*IF_NOT(pThreadReal)* in ")) << msgs[2];
}
