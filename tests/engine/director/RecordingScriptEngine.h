// A script engine stand-in that records the schedule and notification calls and
// the handlers given back, installed for one test by ScriptRecordingTest.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "NullScriptEngine.h"
#include "base/CCAutoreleasePool.h"
#include "script/CCScriptSupport.h"

namespace e2dtest {

class RecordingScriptEngine : public NullScriptEngine {
public:
    std::vector<std::pair<int, float>> m_vecSchedules;  // (handler, elapsed)
    std::vector<std::string> m_vecNotifications;        // posted names
    std::vector<int> m_vecRemovedHandlers;
    // Runs inside executeSchedule, for callbacks that change the scheduler.
    std::function<void(int)> m_onSchedule;
    // Runs inside executeNotificationEvent.
    std::function<void(const char*)> m_onNotification;

    void removeScriptHandler(int nHandler) override { m_vecRemovedHandlers.push_back(nHandler); }
    int executeSchedule(int nHandler, float dt, e2d::CCNode*) override {
        m_vecSchedules.emplace_back(nHandler, dt);
        if (m_onSchedule) m_onSchedule(nHandler);
        return 0;
    }
    int executeNotificationEvent(e2d::CCNotificationCenter*, const char* pszName) override {
        m_vecNotifications.push_back(pszName);
        if (m_onNotification) m_onNotification(pszName);
        return 0;
    }
};

// Installs a recording engine for one test; pools are drained and dropped around it.
class ScriptRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        e2d::CCPoolManager::purgePoolManager();
        m_pEngine = new RecordingScriptEngine();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(m_pEngine);
    }
    void TearDown() override {
        e2d::CCPoolManager::purgePoolManager();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    }
    static void drain() { e2d::CCPoolManager::sharedPoolManager()->pop(); }

    RecordingScriptEngine* m_pEngine = nullptr;
};

}  // namespace e2dtest
