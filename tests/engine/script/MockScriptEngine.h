// A script engine double that records what the engine reports to scripts.
#pragma once

#include <gmock/gmock.h>

#include "script/CCScriptSupport.h"

namespace e2dtest {

class MockScriptEngine : public e2d::CCScriptEngineProtocol {
public:
    explicit MockScriptEngine(bool* pDeleted = nullptr) : m_pDeleted(pDeleted) {}
    ~MockScriptEngine() override {
        if (m_pDeleted != nullptr) *m_pDeleted = true;
    }

    MOCK_METHOD(e2d::ccScriptType, getScriptType, (), (override));
    MOCK_METHOD(void, removeScriptObjectByCCObject, (e2d::CCObject*), (override));
    MOCK_METHOD(void, removeScriptHandler, (int), (override));

    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int executeNodeEvent(e2d::CCNode*, int) override { return 0; }
    int executeMenuItemEvent(e2d::CCMenuItem*) override { return 0; }
    int executeNotificationEvent(e2d::CCNotificationCenter*, const char*) override { return 0; }
    int executeCallFuncActionEvent(e2d::CCCallFunc*, e2d::CCObject*) override { return 0; }
    int executeSchedule(int, float, e2d::CCNode*) override { return 0; }
    int executeLayerTouchesEvent(e2d::CCLayer*, int, e2d::CCSet*) override { return 0; }
    int executeLayerTouchEvent(e2d::CCLayer*, int, e2d::CCTouch*) override { return 0; }
    int executeLayerKeypadEvent(e2d::CCLayer*, int) override { return 0; }
    int executeAccelerometerEvent(e2d::CCLayer*, e2d::CCAcceleration*) override { return 0; }
    int executeEvent(int, const char*, e2d::CCObject*, const char*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }
    void addSearchPath(const char*) override {}
    void addLuaLoader(e2d::ccScriptLoader) override {}

private:
    bool* m_pDeleted;
};

// Installs a mock as the current engine for one test and removes it after.
class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pEngine = new ::testing::NiceMock<MockScriptEngine>();
        ON_CALL(*m_pEngine, getScriptType()).WillByDefault(::testing::Return(e2d::kScriptTypeLua));
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(m_pEngine);
    }
    void TearDown() override { e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr); }

    ::testing::NiceMock<MockScriptEngine>* m_pEngine = nullptr;
};

}  // namespace e2dtest
