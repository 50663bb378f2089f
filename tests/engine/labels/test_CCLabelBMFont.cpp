// The bitmap-font label over a font written by hand: glyph positions with offsets
// and kerning, lines, word wrap in both modes, alignment, colour, missing glyphs,
// broken fonts that leave an empty label, a label drawn and read back, text past
// what the atlas holds, and a label changed step by step against fresh labels.
#include <cstring>
#include <utility>

#include "EngineLogCapture.h"
#include "LabelFixtures.h"
#include "labels/CCLabelBMFont.h"
#include "labels/ccUTF16.h"
#include "sprites/CCSprite.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace {

struct Place {
    int tag;
    float x, y;
};

class BMFontLabelTest : public rztest::LabelGLTest {
protected:
    CCLabelBMFont* Label(const char* text, float width = kCCLabelAutomaticWidth,
                         CCTextAlignment alignment = kCCTextAlignmentLeft) {
        return CCLabelBMFont::create(text, WriteFont().c_str(), width, alignment);
    }
    static std::string Laid(CCLabelBMFont* label) {
        std::string out;
        for (unsigned short u : label->getLaidOutString()) out += static_cast<char>(u);
        return out;
    }
    static void ExpectPlaces(CCLabelBMFont* label, std::initializer_list<Place> places) {
        for (const Place& p : places) {
            CCNode* child = label->getChildByTag(p.tag);
            ASSERT_NE(nullptr, child) << p.tag;
            EXPECT_TRUE(child->isVisible()) << p.tag;
            EXPECT_FLOAT_EQ(p.x, child->getPositionX()) << p.tag;
            EXPECT_FLOAT_EQ(p.y, child->getPositionY()) << p.tag;
        }
    }
};

TEST_F(BMFontLabelTest, GlyphsHangFromTheirLineWithKerning) {
    CCLabelBMFont* label = Label("AB\nA");
    ASSERT_NE(nullptr, label);
    // A: 0 + 1 + 10/2; B: 11 + 0 + 8/2 - 2 (kerned); the last A on the lower line
    // (the previous character stays B across the line feed: no pair).
    ExpectPlaces(label, {{0, 6, 16 + 14 - 6}, {1, 13, 16 + 16 - 6}, {3, 6, 14 - 6}});
    EXPECT_EQ(nullptr, label->getChildByTag(2));
    EXPECT_TRUE(label->getContentSize().equals(CCSize(18, 32)));
    EXPECT_STREQ("AB\nA", label->getString());

    struct Case {
        const char* text;
        float width, height;
    } cases[] = {{"A\n", 11, 16}, {"", 0, 0}, {"B", 9, 16}, {"\n\nA", 11, 48}};
    for (const Case& c : cases) {
        label->setString(c.text);
        EXPECT_TRUE(label->getContentSize().equals(CCSize(c.width, c.height))) << c.text;
    }
}

TEST_F(BMFontLabelTest, MissingGlyphsAreLoggedAndTakeNoRoom) {
    rztest::StdoutCapture capture;
    CCLabelBMFont* label = Label("AZB");
    std::string out = capture.Take();
    EXPECT_NE(std::string::npos, out.find("not defined in this bitmap: 90 file:font.fnt")) << out;
    // B follows A directly and is kerned against it.
    ExpectPlaces(label, {{0, 6, 8}, {2, 13, 10}});
}

TEST_F(BMFontLabelTest, WordWrapInBothModes) {
    struct Case {
        const char* text;
        float width;
        bool breakWithoutSpace;
        const char* laid;
    } cases[] = {
        {"AA AA AA", 50, false, "AA AA\nAA"},
        {"AA AA AA", 200, false, "AA AA AA"},
        {"AAAAA", 30, false, "AAAAA"},  // one word wider than the width stays whole
        {"AA AA AA", 30, true, "AA \nAA \nAA"},
        {"AAAAA", 30, true, "AA\nAA\nA"},
        {"AA", 5, true, "A\nA"},  // a character wider than the width keeps a line of its own
        {"AA\nAA AA", 30, false, "AA\nAA\nAA"},
    };
    for (const Case& c : cases) {
        CCLabelBMFont* label = Label(c.text, c.width);
        label->setLineBreakWithoutSpace(c.breakWithoutSpace);
        EXPECT_EQ(c.laid, Laid(label)) << c.text << " / " << c.width;
        EXPECT_STREQ(c.text, label->getString());
    }
    CCLabelBMFont* label = Label("AA AA AA", 50);
    ExpectPlaces(label, {{6, 6, 14 - 6}, {7, 17, 8}});
    label->setWidth(0);
    EXPECT_EQ("AA AA AA", Laid(label));
    label->setScale(2);  // wraps at the scaled width
    label->setWidth(100);
    EXPECT_EQ("AA AA\nAA", Laid(label));
}

TEST_F(BMFontLabelTest, LinesAlignInTheLabelsWidth) {
    struct Case {
        CCTextAlignment alignment;
        float x;  // of the lone A on the second line
    } cases[] = {{kCCTextAlignmentLeft, 6}, {kCCTextAlignmentCenter, 6 + 5.5f}, {kCCTextAlignmentRight, 6 + 11}};
    for (const Case& c : cases) {
        CCLabelBMFont* label = Label("AA\nA", kCCLabelAutomaticWidth, c.alignment);
        ExpectPlaces(label, {{0, 6, 24}, {3, c.x, 8}});
    }
    CCLabelBMFont* label = Label("AA\n\nA", kCCLabelAutomaticWidth, kCCTextAlignmentRight);
    ExpectPlaces(label, {{4, 17, 8}});
}

TEST_F(BMFontLabelTest, ColourAndOpacityReachTheCharacters) {
    CCLabelBMFont* label = Label("AB");
    label->setColor(ccc3(255, 0, 0));
    label->setOpacity(128);
    CCSprite* a = static_cast<CCSprite*>(label->getChildByTag(0));
    EXPECT_TRUE(ccc3BEqual(ccc3(255, 0, 0), a->getDisplayedColor()));
    EXPECT_EQ(128, a->getDisplayedOpacity());
    EXPECT_FALSE(label->isCascadeColorEnabled());
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    label->setString("ABA");  // a new character sprite takes the displayed values
    CCSprite* last = static_cast<CCSprite*>(label->getChildByTag(2));
    EXPECT_TRUE(ccc3BEqual(ccc3(255, 0, 0), last->getDisplayedColor()));
    EXPECT_EQ(128, last->getDisplayedOpacity());
}

TEST_F(BMFontLabelTest, BrokenFontsGiveLogLinesAndAnEmptyLabel) {
    Write("nopage.fnt",
          "common lineHeight=16\nchar id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=11\n");
    Write("lostpage.fnt", rztest::TestFontText("gone.png"));
    Write("nochars.fnt", "info face=x\n\xFF\xFE garbage\n");
    struct Case {
        const char* file;
        const char* log;
    } cases[] = {{"nopage.fnt", "has no page image"}, {"nochars.fnt", "not defined in this bitmap"}};
    for (const Case& c : cases) {
        rztest::StdoutCapture capture;
        CCLabelBMFont* label = CCLabelBMFont::create("A", c.file);
        std::string out = capture.Take();
        ASSERT_NE(nullptr, label) << c.file;
        EXPECT_NE(std::string::npos, out.find(c.log)) << c.file << ": " << out;
    }
    // A page that is not there: the texture cache reports it and the glyphs cut
    // from its placeholder show nothing.
    CCLabelBMFont* lost = CCLabelBMFont::create("AB", "lostpage.fnt");
    ASSERT_NE(nullptr, lost);
    lost->setPosition(CCPoint(32, 32));
    PixelProjectionOnBlack();
    lost->visit();
    for (int x = 20; x < 44; x += 2) EXPECT_EQ(0x000000FFu, PixelAt(x, 32)) << x;
    EXPECT_EQ(nullptr, CCLabelBMFont::create("A", "absent.fnt"));
    // No font yet: nothing is laid out until one is set.
    CCLabelBMFont* empty = CCLabelBMFont::create();
    empty->setString("AB");
    EXPECT_EQ(0u, empty->getChildrenCount());
    empty->setFntFile(WriteFont().c_str());
    EXPECT_EQ(2u, empty->getChildrenCount());
    EXPECT_STREQ("font.fnt", empty->getFntFile());
}

TEST_F(BMFontLabelTest, DrawsItsGlyphsInk) {
    CCLabelBMFont* label = Label("AB");
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(10, 10));
    label->setColor(ccc3(0, 255, 0));
    PixelProjectionOnBlack();  // the director made by the label set its own
    label->visit();
    // A covers x 11..21 (offset 1, width 10) and y 12..24 (2 below the line top 26).
    EXPECT_EQ(0x00FF00FFu, PixelAt(15, 18));
    EXPECT_EQ(0x000000FFu, PixelAt(5, 18));
    EXPECT_EQ(0x000000FFu, PixelAt(15, 28));
}

TEST_F(BMFontLabelTest, TextPastTheAtlasLimitStopsWithOneLine) {
    CCLabelBMFont* label = Label("A");
    ASSERT_NE(nullptr, label);
    const unsigned int limit = CCTextureAtlas::kMaxCapacity;
    rztest::StdoutCapture capture;
    label->setString(std::string(limit + 600, 'A').c_str());
    const std::vector<std::string> lines = capture.TakeLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("takes no more glyphs")) << lines[0];
    EXPECT_EQ(limit, label->getChildrenCount());
    PixelProjectionOnBlack();
    label->visit();
    // A shorter text afterwards lays out as before.
    label->setString("AB");
    ExpectPlaces(label, {{0, 6, 8}, {1, 13, 10}});
    EXPECT_FALSE(label->getChildByTag(2)->isVisible());
}

TEST_F(BMFontLabelTest, AChangedLabelLaysOutAsAFreshOne) {
    WriteFont();
    // A second font: the same glyph sizes cut elsewhere from a striped page, other
    // offsets, advances and line height.
    StripesPNG("stripes.png", 4, 32, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF});
    Write("second.fnt",
          "common lineHeight=20 base=16 scaleW=16 scaleH=32 pages=1\npage id=0 file=\"stripes.png\"\n"
          "char id=65 x=4 y=0 width=10 height=12 xoffset=2 yoffset=1 xadvance=12\n"
          "char id=66 x=2 y=16 width=8 height=12 xoffset=0 yoffset=3 xadvance=9\n"
          "char id=32 x=0 y=30 width=4 height=1 xoffset=0 yoffset=0 xadvance=4\n");
    struct Step {
        const char* text;  // null: the text stays
        const char* font;  // null: the font stays
        float width;
        CCTextAlignment alignment;
    } steps[] = {
        {"AB AB ABBA AB\nBA", nullptr, 60, kCCTextAlignmentCenter},
        {"BA", nullptr, 60, kCCTextAlignmentCenter},  // shorter: the other sprites hide
        {"AAAA BBBB AB A", nullptr, 60, kCCTextAlignmentCenter},
        {nullptr, "second.fnt", 60, kCCTextAlignmentCenter},
        {nullptr, nullptr, 25, kCCTextAlignmentCenter},
        {nullptr, nullptr, 25, kCCTextAlignmentRight},
        {"B\n\nA B", nullptr, 25, kCCTextAlignmentLeft},
        {"", "font.fnt", 25, kCCTextAlignmentLeft},
        {"BBB AA", nullptr, kCCLabelAutomaticWidth, kCCTextAlignmentRight},
    };
    CCLabelBMFont* label = Label("");
    std::string text, font = "font.fnt";
    auto draw = [this](CCLabelBMFont* l) {
        l->setAnchorPoint(CCPointZero);
        l->setPosition(CCPoint(1, 1));
        PixelProjectionOnBlack();
        l->visit();
        return Frame().rgba;
    };
    for (const Step& step : steps) {
        if (step.font != nullptr) {
            font = step.font;
            label->setFntFile(step.font);
        }
        label->setWidth(step.width);
        label->setAlignment(step.alignment);
        if (step.text != nullptr) {
            text = step.text;
            label->setString(step.text);
        }
        CCLabelBMFont* fresh = CCLabelBMFont::create(text.c_str(), font.c_str(), step.width, step.alignment);
        const std::string where = "'" + text + "' in " + font;
        ASSERT_EQ(Laid(fresh), Laid(label)) << where;
        EXPECT_TRUE(fresh->getContentSize().equals(label->getContentSize())) << where;
        for (int k = 0; k < static_cast<int>(label->getChildrenCount()); ++k) {
            CCSprite* mine = static_cast<CCSprite*>(label->getChildByTag(k));
            CCSprite* theirs = static_cast<CCSprite*>(fresh->getChildByTag(k));
            const bool shown = theirs != nullptr && theirs->isVisible();
            ASSERT_EQ(shown, mine != nullptr && mine->isVisible()) << where << " @" << k;
            if (!shown) continue;
            EXPECT_EQ(theirs->getPositionX(), mine->getPositionX()) << where << " @" << k;
            EXPECT_EQ(theirs->getPositionY(), mine->getPositionY()) << where << " @" << k;
            EXPECT_TRUE(theirs->getTextureRect().equals(mine->getTextureRect())) << where << " @" << k;
            const ccV3F_C4B_T2F_Quad q = mine->getQuad(), fq = theirs->getQuad();
            for (const auto& corner : {std::make_pair(q.bl, fq.bl), std::make_pair(q.br, fq.br),
                                       std::make_pair(q.tl, fq.tl), std::make_pair(q.tr, fq.tr)}) {
                EXPECT_EQ(0, std::memcmp(&corner.first.texCoords, &corner.second.texCoords, sizeof(ccTex2F)))
                    << where << " @" << k;
            }
        }
        const std::vector<unsigned char> frame = draw(label);
        EXPECT_TRUE(frame == draw(fresh)) << where;
        bool ink = false;  // some colour on the black frame
        for (size_t i = 0; i < frame.size(); ++i) ink = ink || (i % 4 != 3 && frame[i] != 0);
        EXPECT_EQ(!text.empty(), ink) << where;
    }
}

}  // namespace
