// The engine library links and names itself.
#include <gtest/gtest.h>

extern const char* const g_szE2dVersion;

TEST(EngineSmoke, LinksAndNamesItself) { EXPECT_STREQ("e2d 2.1", g_szE2dVersion); }
