// Test helpers for labels: a bitmap font written by hand (description text and a
// white PNG page) in the fixture's folder, the DejaVu font as the default label
// font (files found through the search path, fonts through fontconfig), and the
// caches and director emptied at the end.
#pragma once

#include <string>

#include "../sprites/SpriteFixtures.h"
#include "director/CCDirector.h"
#include "labels/CCBMFontConfiguration.h"
#include "labels/CCLabelTTF.h"

namespace rztest {

// Glyphs: A (10 x 12, offsets 1/2, advance 11), B (8 x 12, advance 9), space (4 x 1,
// advance 5); line height 16; kerning A then B is -2.
inline std::string TestFontText(const std::string& page = "page.png") {
    return "info face=\"Test\" size=16 padding=1,2,3,4 spacing=0,0\n"
           "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0\n"
           "page id=0 file=\"" +
           page +
           "\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=0\n"
           "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=0\n"
           "char id=32 x=20 y=0 width=4 height=1 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
}

class LabelGLTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        if (IsSkipped()) return;
        e2d::CCLabelTTF::setDefaultFontName("DejaVuSans");
    }
    void TearDown() override {
        e2d::purgeFntConfigurations();
        e2d::CCLabelTTF::setDefaultFontName("fonts/YaHei.ttf");
        e2d::CCLabelTTF::setDefaultFontSize(12);
        if (e2d::CCDirector::hasSharedDirector()) e2d::CCDirector::sharedDirector()->purgeDirector();
        SpriteGLTest::TearDown();
    }
    // The test font as NAME.fnt with its page beside it; the description's name.
    std::string WriteFont(const std::string& name = "font.fnt") {
        std::string dir = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/') + 1);
        StripesPNG(dir + "page.png", 32, 32, {0xFFFFFFFF});
        Write(name, TestFontText());
        return name;
    }
};

}  // namespace rztest
