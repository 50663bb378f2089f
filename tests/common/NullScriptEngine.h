// A script engine that answers every call with nothing: the base of the test doubles
// that record or mock only the calls their tests look at.
#pragma once

#include <string>

#include "script/CCScriptSupport.h"

namespace e2dtest {

// Answers every script callback with zero, false or nothing, so a test can hand it to the engine
// and override only the calls it checks. Each member overrides CCScriptEngineProtocol and the
// class keeps no state, so derived doubles add their own records.
class NullScriptEngine : public e2d::CCScriptEngineProtocol {
public:
    // Reports the Lua type even though no Lua state stands behind it.
    e2d::ccScriptType getScriptType() override { return e2d::kScriptTypeLua; }
    void removeScriptObjectByCCObject(e2d::CCObject*) override {}
    void removeScriptHandler(int) override {}
    // Each execute call answers 0 whatever its arguments, including null pointers, since none of
    // them is read.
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
    // Declines both the assertion and the config entry by answering false.
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }
    void addSearchPath(const char*) override {}
    void addLuaLoader(e2d::ccScriptLoader) override {}
};

}  // namespace e2dtest
