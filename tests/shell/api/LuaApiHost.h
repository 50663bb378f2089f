// Test host of the script API: a live Lua host (the module opened as the shell opens
// it), a temporary directory, a captured log and the harness table T through which the
// Lua test scripts create and release the shell's singletons.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"

namespace rztest {

class LuaApiHost : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a file of the suite (harness first); a load error fails the test.
    void RunFile(const std::string& strName);
    // Runs every case the scripts registered; each failure is reported with its name.
    void RunCases();
    std::string Eval(const std::string& expr);

    lua_State* L = nullptr;
    LogCapture m_log;
    TempDir m_dir;
};

}  // namespace rztest
