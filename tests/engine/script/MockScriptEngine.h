// A script engine double that records what the engine reports to scripts.
#pragma once

#include <gmock/gmock.h>

#include "NullScriptEngine.h"

namespace e2dtest {

class MockScriptEngine : public NullScriptEngine {
public:
    explicit MockScriptEngine(bool* pDeleted = nullptr) : m_pDeleted(pDeleted) {}
    ~MockScriptEngine() override {
        if (m_pDeleted != nullptr) *m_pDeleted = true;
    }

    MOCK_METHOD(e2d::ccScriptType, getScriptType, (), (override));
    MOCK_METHOD(void, removeScriptObjectByCCObject, (e2d::CCObject*), (override));
    MOCK_METHOD(void, removeScriptHandler, (int), (override));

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
