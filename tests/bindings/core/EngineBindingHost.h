// Test host of the engine's core binding module: an offscreen GL view under the
// director with a stepped clock, the shared Lua engine (its stack opens the binding
// modules as the shell's does) and the harness table T the Lua suites use.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"

#include "platform/CCGLSurfaceView.h"

namespace e2d {
class CCSteppedFrameClock;
}  // namespace e2d

namespace rztest {

class EngineBindingHost : public testing::Test {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    // The suites beside the executable (every Lua file but the harness), sorted.
    static std::vector<std::string> SuiteNames();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the harness, then the named suite file; a load error fails the test.
    void RunFile(const std::string& strName);
    // Runs every case the suite registered, each protected; failures name their case.
    void RunCases();

    lua_State* L = nullptr;
    TempDir m_dir;
    std::unique_ptr<e2d::CCGLSurfaceView> m_view;
    e2d::CCSteppedFrameClock* m_pClock = nullptr;
};

}  // namespace rztest
