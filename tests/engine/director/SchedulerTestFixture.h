// Scheduler test fixture: targets that log their callbacks ("name.a@time") and a
// scheduler driven frame by frame by a simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingScriptEngine.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"

namespace e2dtest {

using e2d::CCObject;
using e2d::CCScheduler;

// A target that logs its callbacks ("name.a@time") and runs hooks inside them.
class Ticker : public CCObject {
public:
    Ticker(const std::string& strName, std::vector<std::string>* pLog, const float* pClock)
        : m_strName(strName), m_pLog(pLog), m_pClock(pClock) {}

    void update(float dt) override { callback("update", dt, m_onUpdate); }
    void tickA(float elapsed) { callback("a", elapsed, m_onA); }
    void tickB(float elapsed) { callback("b", elapsed, m_onB); }
    void tickC(float elapsed) { callback("c", elapsed, nullptr); }
    void tickD(float elapsed) { callback("d", elapsed, nullptr); }

    std::vector<float> m_vecElapsedA;
    std::function<void()> m_onA, m_onB, m_onUpdate;

private:
    void callback(const char* what, float value, const std::function<void()>& hook) {
        m_pLog->push_back(m_strName + "." + what + "@" + std::to_string(*m_pClock).substr(0, 4));
        if (std::string(what) == "a") m_vecElapsedA.push_back(value);
        if (hook) hook();
    }
    std::string m_strName;
    std::vector<std::string>* m_pLog;
    const float* m_pClock;
};

const e2d::SEL_SCHEDULE kTickA = schedule_selector(Ticker::tickA);
const e2d::SEL_SCHEDULE kTickB = schedule_selector(Ticker::tickB);
const e2d::SEL_SCHEDULE kTickC = schedule_selector(Ticker::tickC);
const e2d::SEL_SCHEDULE kTickD = schedule_selector(Ticker::tickD);

// A scheduler driven by a simulated clock: frame 0 at time 0, then steps of dt. It
// is the director's scheduler, which finished timers ask to remove them; the
// director is purged at the end of each test.
class SchedulerTest : public e2dtest::ScriptRecordingTest {
protected:
    void SetUp() override {
        ScriptRecordingTest::SetUp();
        m_pScheduler = new CCScheduler();
        e2d::CCDirector::sharedDirector()->setScheduler(m_pScheduler);
    }
    void TearDown() override {
        if (e2d::CCDirector::hasSharedDirector()) e2d::CCDirector::sharedDirector()->purgeDirector();
        m_pScheduler->release();
        for (Ticker* t : m_vecTickers) {
            EXPECT_EQ(1u, t->retainCount()) << "the scheduler kept a reference";
            t->release();
        }
        ScriptRecordingTest::TearDown();
    }
    Ticker* ticker(const std::string& name) {
        m_vecTickers.push_back(new Ticker(name, &m_log, &m_fNow));
        return m_vecTickers.back();
    }
    // One frame: the first ever at time 0 with delta 0, then steps of 0.25 s.
    void frame() {
        if (m_bStarted) {
            m_fNow += 0.25f;
            m_pScheduler->update(0.25f);
        } else {
            m_bStarted = true;
            m_pScheduler->update(0);
        }
    }
    // Runs frames until the clock reaches `until`.
    void runUntil(float until) {
        if (!m_bStarted) frame();
        while (m_fNow + 0.25f <= until) frame();
    }
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(m_log);
        return out;
    }

    CCScheduler* m_pScheduler = nullptr;
    std::vector<std::string> m_log;
    std::vector<Ticker*> m_vecTickers;
    float m_fNow = 0;
    bool m_bStarted = false;
};

using Log = std::vector<std::string>;

}  // namespace e2dtest
