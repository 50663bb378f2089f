// The engine binding module's Lua suites: one test per family file, each case of the
// file run in the live Lua engine on a headless director.
#include "EngineBindingHost.h"

namespace rztest {

class EngineBindingSuite : public EngineBindingHost, public testing::WithParamInterface<std::string> {};

TEST_P(EngineBindingSuite, Script) {
    RunFile(GetParam());
    if (HasFatalFailure()) return;
    RunCases();
}

INSTANTIATE_TEST_SUITE_P(Core, EngineBindingSuite, testing::ValuesIn(EngineBindingHost::SuiteNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace rztest
