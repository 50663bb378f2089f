// The first engine object of a process gets number 1 (own executable: the
// counter is process-wide).
#include <gtest/gtest.h>

#include "base/CCObject.h"

TEST(ObjectNumbering, FirstObjectIsOneAndNumbersFollow) {
    e2d::CCObject first;
    e2d::CCObject second;
    EXPECT_EQ(1u, first.m_uID);
    EXPECT_EQ(2u, second.m_uID);
}
