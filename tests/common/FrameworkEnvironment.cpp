// Makes every test of this executable start with the framework allocator and a
// temporary log directory in place, whichever test runs first.
#include <gtest/gtest.h>

#include "FrameworkTestEnv.h"

namespace {

class CFrameworkEnvironment : public testing::Environment {
public:
    void SetUp() override { rztest::EnsureFramework(); }
};

testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new CFrameworkEnvironment);

}  // namespace
