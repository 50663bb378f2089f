// The script API's Lua test suite: one test per script, each case of a script run in
// the live Lua host with the module opened as the shell opens it.
#include "LuaApiHost.h"

namespace rztest {

class LuaApiSuite : public LuaApiHost, public testing::WithParamInterface<const char*> {};

TEST_P(LuaApiSuite, Script) {
    RunFile(GetParam());
    if (HasFatalFailure()) return;
    RunCases();
}

INSTANTIATE_TEST_SUITE_P(Api, LuaApiSuite,
                         testing::Values("conventions", "constants", "geometry", "events", "http", "util", "shell",
                                         "analytics", "callbacks", "fuzz"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace rztest
