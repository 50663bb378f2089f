// Text bitmaps: sizes from the measured lines, stroke and shadow padding,
// alignment (where the ink lands), font lookup by file, PostScript and family
// name, and the default font. DejaVu is the test font.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "support/CCFontLookup.h"
#include "support/CCImage.h"

using namespace e2d;

namespace {

const char* kFont = "DejaVuSans";

struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive bounds of alpha > 0
};

Ink inkOf(CCImage& image, bool (*select)(const unsigned char*) = nullptr) {
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
            if (p[3] == 0 || (select && !select(p))) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    }
    return ink;
}

class ImageTextTest : public rztest::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        CCFontLookup::purge();
    }
};

TEST_F(ImageTextTest, SizesFollowTheMeasuredLines) {
    CCImage ab, cd, both, wide;
    ASSERT_TRUE(ab.initWithString("ab", 0, 0, CCImage::kAlignCenter, kFont, 20));
    ASSERT_TRUE(cd.initWithString("cdcd", 0, 0, CCImage::kAlignCenter, kFont, 20));
    ASSERT_TRUE(both.initWithString("ab\ncdcd", 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_GT(cd.getWidth(), ab.getWidth());
    EXPECT_EQ(cd.getWidth(), both.getWidth());
    EXPECT_EQ(ab.getHeight() + cd.getHeight(), both.getHeight());
    EXPECT_TRUE(both.isPremultipliedAlpha());
    EXPECT_TRUE(both.hasAlpha());
    EXPECT_EQ(8, both.getBitsPerComponent());

    struct Case {
        const char* what;
        int width;
        bool stroke;
        float strokeSize;
        bool shadow;
        float sx, sy;
        int expectW, expectH;  // over the plain size (width 200 when asked)
    };
    const int w = ab.getWidth(), h = ab.getHeight();
    const Case cases[] = {
        {"width 200", 200, false, 0, false, 0, 0, 200, h},
        {"stroke 1.5", 0, true, 1.5f, false, 0, 0, w + 2, h + 2},
        {"shadow 3,-4", 0, false, 0, true, 3, -4, w + 3, h + 4},
        {"stroke and shadow", 0, true, 1.5f, true, 3, -4, w + 3, h + 4},
        {"shadow -2.7,1.9 truncated", 0, false, 0, true, -2.7f, 1.9f, w + 2, h + 1},
        {"width 200 stroked", 200, true, 1.5f, false, 0, 0, 202, h + 2},
    };
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithStringShadowStroke("ab", c.width, 0, CCImage::kAlignCenter, kFont, 20, 1, 1, 1,
                                                     c.shadow, c.sx, c.sy, 1, 0, c.stroke, 1, 0, 0, c.strokeSize))
            << c.what;
        EXPECT_EQ(c.expectW, image.getWidth()) << c.what;
        EXPECT_EQ(c.expectH, image.getHeight()) << c.what;
    }
    CCImage none;
    EXPECT_FALSE(none.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, kFont, 20));
}

TEST_F(ImageTextTest, InkLandsByAlignment) {
    struct Case {
        CCImage::ETextAlign align;
        bool (*check)(const Ink&);
    };
    // A 200 x 100 box holding "ab" (about 26 x 23 pixels).
    const Case cases[] = {
        {CCImage::kAlignTopLeft, [](const Ink& i) { return i.left < 5 && i.top < 10; }},
        {CCImage::kAlignTopRight, [](const Ink& i) { return i.right > 190 && i.top < 10; }},
        {CCImage::kAlignCenter,
         [](const Ink& i) {
             return std::abs((i.left + i.right) - 200) < 6 && std::abs((i.top + i.bottom) - 100) < 12;
         }},
        {CCImage::kAlignBottomLeft, [](const Ink& i) { return i.left < 5 && i.bottom > 85; }},
        {CCImage::kAlignBottom, [](const Ink& i) { return std::abs((i.left + i.right) - 200) < 6 && i.bottom > 85; }},
    };
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithString("ab", 200, 100, c.align, kFont, 20));
        ASSERT_EQ(200, image.getWidth());
        ASSERT_EQ(100, image.getHeight());
        Ink ink = inkOf(image);
        EXPECT_TRUE(c.check(ink)) << std::hex << c.align << std::dec << " ink " << ink.left << "-" << ink.right << " x "
                                  << ink.top << "-" << ink.bottom;
    }
}

TEST_F(ImageTextTest, WrapsToTheWidth) {
    CCImage one, wrapped;
    ASSERT_TRUE(one.initWithString("word", 0, 0, CCImage::kAlignLeft, kFont, 20));
    ASSERT_TRUE(wrapped.initWithString("word word word", one.getWidth() + 4, 0, CCImage::kAlignLeft, kFont, 20));
    EXPECT_EQ(3 * one.getHeight(), wrapped.getHeight());
    // Characters without spaces (CJK) break anywhere.
    CCImage cjk;
    ASSERT_TRUE(
        cjk.initWithString("\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87", 45, 0, CCImage::kAlignLeft, kFont, 20));
    EXPECT_GE(cjk.getHeight(), 2 * one.getHeight());
}

TEST_F(ImageTextTest, StrokeAndShadowInk) {
    CCImage plain, shadowed, stroked;
    ASSERT_TRUE(plain.initWithString("H", 0, 0, CCImage::kAlignTopLeft, kFont, 30));
    ASSERT_TRUE(shadowed.initWithStringShadowStroke("H", 0, 0, CCImage::kAlignTopLeft, kFont, 30, 1, 1, 1, true, 3, -4,
                                                    1, 0, false, 0, 0, 0, 1));
    ASSERT_TRUE(stroked.initWithStringShadowStroke("H", 0, 0, CCImage::kAlignTopLeft, kFont, 30, 1, 1, 1, false, 0, 0,
                                                   0, 0, true, 1, 0, 0, 2));
    // The white fill sits where the plain text does; the black shadow 3 right and 4 down.
    auto white = [](const unsigned char* p) { return p[0] > 200; };
    Ink fill = inkOf(shadowed, white);
    Ink plainFill = inkOf(plain, white);
    EXPECT_EQ(plainFill.left, fill.left);
    EXPECT_EQ(plainFill.top, fill.top);
    Ink plainInk = inkOf(plain);
    Ink all = inkOf(shadowed);
    EXPECT_EQ(plainInk.left, all.left);
    EXPECT_EQ(plainInk.right + 3, all.right);
    EXPECT_EQ(plainInk.bottom + 4, all.bottom);
    // A blurred shadow spreads past the sharp one.
    CCImage blurred;
    ASSERT_TRUE(blurred.initWithStringShadowStroke("H", 0, 0, CCImage::kAlignTopLeft, kFont, 30, 1, 1, 1, true, 3, -4,
                                                   1, 6, false, 0, 0, 0, 1));
    EXPECT_GT(inkOf(blurred).bottom, all.bottom - 1);
    EXPECT_LT(inkOf(blurred).top, plainInk.top + 1);
    // Red stroke outside the white fill.
    Ink red = inkOf(stroked, [](const unsigned char* p) { return p[0] > 100 && p[1] < 60; });
    Ink inner = inkOf(stroked, [](const unsigned char* p) { return p[1] > 200; });
    EXPECT_LT(red.left, inner.left);
    EXPECT_GT(red.right, inner.right);
}

TEST_F(ImageTextTest, FontLookup) {
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    std::ifstream in(mono, std::ios::binary);
    ASSERT_TRUE(in.good()) << "fonts-dejavu-core missing";
    bundleFile("fonts/mine.ttf", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    struct Case {
        const char* name;
        const char* fileEnds;
    };
    const Case cases[] = {
        {"fonts/mine.ttf", "res/fonts/mine.ttf"},      // a resource font file
        {"fonts/DejaVuSerif.ttf", "DejaVuSerif.ttf"},  // not a resource: its PostScript name
        {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},    // a family name
        {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        std::string file = CCFontLookup::fontFileForName(c.name);
        ASSERT_GE(file.size(), std::strlen(c.fileEnds)) << c.name;
        EXPECT_EQ(c.fileEnds, file.substr(file.size() - std::strlen(c.fileEnds))) << c.name;
    }
    // Unknown names fall back to the default font, which still renders.
    EXPECT_NE("", CCFontLookup::fontFileForName("No Such Font Anywhere"));
    CCImage fallback, mine, sans;
    EXPECT_TRUE(fallback.initWithString("iii", 0, 0, CCImage::kAlignCenter, "Marker Felt", 20));
    ASSERT_TRUE(mine.initWithString("iii", 0, 0, CCImage::kAlignCenter, "fonts/mine.ttf", 20));
    ASSERT_TRUE(sans.initWithString("iii", 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_GT(mine.getWidth(), sans.getWidth());  // monospaced i is wider
    // A character the chosen font lacks comes from an installed font that has
    // it (U+1D400 is in DejaVu Serif, not in DejaVu Sans); one that no font
    // has is the chosen font's missing-glyph box.
    EXPECT_NE("", CCFontLookup::fallbackFileForCode(0x1D400));
    EXPECT_EQ("", CCFontLookup::fallbackFileForCode(0x10FFFD));
    CCImage fallbackGlyph, box;
    ASSERT_TRUE(fallbackGlyph.initWithString("\xF0\x9D\x90\x80", 0, 0, CCImage::kAlignCenter, kFont, 30));
    ASSERT_TRUE(box.initWithString("\xF4\x8F\xBF\xBD", 0, 0, CCImage::kAlignCenter, kFont, 30));
    EXPECT_TRUE(fallbackGlyph.getWidth() != box.getWidth() ||
                std::memcmp(fallbackGlyph.getData(), box.getData(), static_cast<size_t>(box.getDataLen()) * 4) != 0);
    // A resource that is not a font fails with a log line.
    bundleFile("fonts/bad.ttf", "not a font");
    CCImage bad;
    EXPECT_FALSE(bad.initWithString("x", 0, 0, CCImage::kAlignCenter, "fonts/bad.ttf", 20));
}

}  // namespace

namespace {

// Chinese text (the game's own) lands as glyph ink from a CJK font found
// through fontconfig, not as the chosen font's missing-glyph box. Needs a CJK
// font (fonts-wqy-microhei from the install script).
TEST_F(ImageTextTest, ChineseLandsAsGlyphs) {
    if (CCFontLookup::fallbackFileForCode(0x4E2D).empty()) GTEST_SKIP() << "no CJK font installed";
    const char* zhong = "\xE4\xB8\xAD";     // U+4E2D
    const char* wen = "\xE6\x96\x87";       // U+6587
    const char* none = "\xF4\x8F\xBF\xBD";  // U+10FFFD: no font has it, the box
    struct Case {
        const char* font;
    };
    const Case cases[] = {{kFont}, {"Marker Felt"}, {"WenQuanYi Micro Hei"}};
    for (const Case& c : cases) {
        CCImage a, b, box;
        ASSERT_TRUE(a.initWithString(zhong, 0, 0, CCImage::kAlignCenter, c.font, 30)) << c.font;
        ASSERT_TRUE(b.initWithString(wen, 0, 0, CCImage::kAlignCenter, c.font, 30)) << c.font;
        ASSERT_TRUE(box.initWithString(none, 0, 0, CCImage::kAlignCenter, c.font, 30)) << c.font;
        Ink ink = inkOf(a);
        ASSERT_GE(ink.left, 0) << c.font << ": no ink";
        EXPECT_GT(ink.right - ink.left, 15) << c.font;  // a full-width glyph at 30 px
        auto same = [](CCImage& x, CCImage& y) {
            return x.getWidth() == y.getWidth() && x.getHeight() == y.getHeight() &&
                   std::memcmp(x.getData(), y.getData(), static_cast<size_t>(x.getDataLen()) * 4) == 0;
        };
        // Two different characters give different ink; neither is the box.
        EXPECT_FALSE(same(a, b)) << c.font;
        EXPECT_FALSE(same(a, box)) << c.font;
        EXPECT_FALSE(same(b, box)) << c.font;
    }
    // Mixed Latin and Chinese on one line: wider than either part.
    CCImage latin, mixed;
    ASSERT_TRUE(latin.initWithString("ab", 0, 0, CCImage::kAlignCenter, kFont, 30));
    ASSERT_TRUE(mixed.initWithString("ab\xE4\xB8\xAD\xE6\x96\x87", 0, 0, CCImage::kAlignCenter, kFont, 30));
    EXPECT_GT(mixed.getWidth(), latin.getWidth() + 30);
}

}  // namespace

namespace {

// Style values scripts can pass through a label: huge, infinite or NaN offsets,
// blurs and strokes render or are refused, in bounded time and memory.
TEST_F(ImageTextTest, HostileStyleValuesRenderOrRefuse) {
    const float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool shadow;
        float dx, dy, blur;
        bool stroke;
        float strokeSize;
        bool rendered;
    };
    const Case cases[] = {
        {"huge shadow offset", true, 1e30f, -1e30f, 0, false, 0, false},
        {"infinite stroke", false, 0, 0, 0, true, kInf, false},
        {"NaN shadow", true, kNaN, kNaN, kNaN, false, 0, true},
        {"NaN stroke", false, 0, 0, 0, true, kNaN, true},
        {"huge blur", true, 2, -2, 1e9f, false, 0, true},
        {"infinite blur", true, 2, -2, kInf, false, 0, true},
        {"negative blur", true, 2, -2, -5, false, 0, true},
    };
    for (const Case& c : cases) {
        CCImage image;
        EXPECT_EQ(c.rendered,
                  image.initWithStringShadowStroke("ab", 0, 0, CCImage::kAlignCenter, kFont, 20, 1, 1, 1, c.shadow,
                                                   c.dx, c.dy, 1, c.blur, c.stroke, 0, 0, 0, c.strokeSize))
            << c.what;
        if (c.rendered) {
            EXPECT_GE(inkOf(image).left, 0) << c.what;
        }
    }
}

}  // namespace

namespace {

// The file utilities of a client whose resources come from packages: they serve no
// file of the system's font folders.
class NoSystemFiles : public CCFileUtilsDelegate {
public:
    const char* fullPathForFilename(const char* name) override { return name ? name : ""; }
    bool isFileExist(const char*) override { return false; }
    unsigned char* getFileData(const char* name, const char*, unsigned long* size) override {
        asked.push_back(name ? name : "");
        *size = 0;
        return nullptr;
    }
    // Every file asked for: the client's file utilities report each as missing.
    std::vector<std::string> asked;
};

// A font fontconfig finds is read from its own file when the file utilities serve
// only resources; before, the face could not be read and the text rendered no ink.
TEST_F(ImageTextTest, FontconfigFontsAreReadFromDiskBehindAResourceDelegate) {
    NoSystemFiles files;
    CCFileUtils::sharedFileUtils()->setDelegate(&files);
    CCImage image;
    ASSERT_TRUE(image.initWithString("ab", 0, 0, CCImage::kAlignCenter, "DejaVuSerifCondensed", 20));
    EXPECT_GE(inkOf(image).right, 0) << "no ink";
    // The default font, and a fallback font for a character the chosen one lacks.
    CCImage fallback;
    ASSERT_TRUE(fallback.initWithString("a\xF0\x9D\x90\x80", 0, 0, CCImage::kAlignCenter, "", 20));
    // None of them was looked for among the resources (where a miss is a reported error).
    EXPECT_EQ(std::vector<std::string>(), files.asked);
    CCFileUtils::sharedFileUtils()->setDelegate(nullptr);
}

// Blank text renders: as wide as its spaces and one line high (the texture cache's
// placeholder is made of one).
TEST_F(ImageTextTest, BlankTextIsAsWideAsItsSpaces) {
    CCImage one, three, letter;
    ASSERT_TRUE(one.initWithString(" ", 0, 0, CCImage::kAlignCenter, kFont, 20));
    ASSERT_TRUE(three.initWithString("   ", 0, 0, CCImage::kAlignCenter, kFont, 20));
    ASSERT_TRUE(letter.initWithString("a", 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_GT(one.getWidth(), 0);
    EXPECT_GT(three.getWidth(), 2 * one.getWidth());
    EXPECT_EQ(letter.getHeight(), one.getHeight());
    EXPECT_LT(inkOf(one).right, 0) << "spaces leave no ink";
    // Spaces after a word still take no width.
    CCImage trailing;
    ASSERT_TRUE(trailing.initWithString("a  ", 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_EQ(letter.getWidth(), trailing.getWidth());
}

}  // namespace
