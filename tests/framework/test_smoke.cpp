// The framework library links and names itself.
#include <gtest/gtest.h>
#include <cstring>

extern const char* const g_szVxFrameworkName;

TEST(FrameworkSmoke, LinksAndNamesItself) { EXPECT_STREQ("VxMobile", g_szVxFrameworkName); }
