// The default label font: its values at start, and setters that ignore a null
// name. Its own process state: restored at the end.
#include <gtest/gtest.h>

#include <string>

#include "labels/CCLabelTTF.h"

using e2d::CCLabelTTF;

TEST(LabelDefaultFont, StartValuesAndSetters) {
    EXPECT_STREQ("fonts/YaHei.ttf", CCLabelTTF::getDefaultFontName());
    EXPECT_EQ(12, CCLabelTTF::getDefaultFontSize());
    std::string name("DejaVuSans.ttf");
    CCLabelTTF::setDefaultFontName(name.c_str());
    name[0] = 'X';  // the setter copied the text
    EXPECT_STREQ("DejaVuSans.ttf", CCLabelTTF::getDefaultFontName());
    CCLabelTTF::setDefaultFontName(nullptr);
    EXPECT_STREQ("DejaVuSans.ttf", CCLabelTTF::getDefaultFontName());
    CCLabelTTF::setDefaultFontSize(20);
    EXPECT_EQ(20, CCLabelTTF::getDefaultFontSize());
    CCLabelTTF::setDefaultFontName("fonts/YaHei.ttf");
    CCLabelTTF::setDefaultFontSize(12);
}
