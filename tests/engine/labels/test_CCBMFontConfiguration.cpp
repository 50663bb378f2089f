// The bitmap-font description: each kind of line, CRLF ends, broken lines logged
// and skipped, the cache by name and its purge (also by the director).
#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "LabelFixtures.h"
#include "base/CCAutoreleasePool.h"

using namespace e2d;

namespace {

// Fixture that sends file lookups through a resource delegate over a temporary folder, so fonts
// written with m_dir.write are found by path; these tests draw nothing.
class FontConfigTest : public ::testing::Test {
protected:
    void SetUp() override { CCFileUtils::sharedFileUtils()->setDelegate(&m_resources); }
    // The configuration cache is purged before the autorelease pool is popped, which takes the
    // configurations Parse autoreleased; the file utilities go last so the delegate set in SetUp
    // is dropped.
    void TearDown() override {
        purgeFntConfigurations();
        CCPoolManager::sharedPoolManager()->pop();
        CCFileUtils::purgeFileUtils();
    }
    // Parses text in memory with no file read. The file name's folder is put before the page name,
    // so "font.png" parsed as "fonts/a.fnt" gives the atlas "fonts/font.png". The result is
    // autoreleased, so callers do not release it.
    CCBMFontConfiguration* Parse(const std::string& text, const char* file = "fonts/a.fnt") {
        CCBMFontConfiguration* config = new CCBMFontConfiguration();
        config->autorelease();
        // EXPECT rather than ASSERT because the helper returns a value; a failed parse is recorded
        // and the configuration is still returned.
        EXPECT_TRUE(config->initWithText(text.data(), text.size(), file));
        return config;
    }
    rztest::TempDir m_dir;
    rztest::ResourceDelegate m_resources{m_dir};
};

TEST_F(FontConfigTest, EachKindOfLine) {
    // The declared "chars" count does not limit the glyphs: the fixture's three plus glyph 67 make
    // four.
    CCBMFontConfiguration* c = Parse(rztest::TestFontText("font.png") +
                                     "chars c=99\n"
                                     "char id=67 x=2 y=3 width=10 height=12 xoffset=-1 yoffset=4 xadvance=11 page=0\n");
    EXPECT_EQ(16, c->m_nCommonHeight);
    // padding=1,2,3,4 is read in the order top, right, bottom, left.
    EXPECT_EQ(4, c->m_tPadding.left);
    EXPECT_EQ(1, c->m_tPadding.top);
    EXPECT_EQ(2, c->m_tPadding.right);
    EXPECT_EQ(3, c->m_tPadding.bottom);
    EXPECT_STREQ("fonts/font.png", c->getAtlasName());
    EXPECT_EQ(4u, c->glyphCount());
    EXPECT_EQ(4u, c->getCharacterSet()->size());
    const ccBMFontDef* g = c->fontDef(67);
    ASSERT_NE(nullptr, g);
    EXPECT_TRUE(g->rect.equals(CCRect(2, 3, 10, 12)));
    EXPECT_EQ(-1, g->xOffset);
    EXPECT_EQ(4, g->yOffset);
    EXPECT_EQ(11, g->xAdvance);
    EXPECT_EQ(-2, c->kerningAmount(65, 66));
    // The kerning key holds the first character in the high 16 bits and the second in the low: (65
    // << 16) | 66 = 4259906.
    tCCKerningHashElement* k = c->m_pKerningDictionary;
    ASSERT_NE(nullptr, k);
    EXPECT_EQ((65 << 16) | 66, k->key);
    // Pairs are ordered, so B followed by A has no entry and gives 0.
    EXPECT_EQ(0, c->kerningAmount(66, 65));
}

TEST_F(FontConfigTest, CarriageReturnsPlayNoPart) {
    // A '\r' is put before each '\n', so every line ends in CRLF.
    std::string crlf;
    for (char ch : rztest::TestFontText()) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    CCBMFontConfiguration* c = Parse(crlf);
    EXPECT_STREQ("fonts/page.png", c->getAtlasName());
    ASSERT_NE(nullptr, c->fontDef(66));
    EXPECT_EQ(9, c->fontDef(66)->xAdvance);
    EXPECT_EQ(-2, c->kerningAmount(65, 66));
}

TEST_F(FontConfigTest, BrokenLinesAreLoggedAndSkipped) {
    struct Case {
        const char* line;
        const char* log;  // a piece of the line logged
        unsigned glyphs;
    } cases[] = {
        {"char x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=1", "valid id", 3},
        {"char id=70 x=1 y=1 width=inf height=1 xoffset=0 yoffset=0 xadvance=1", "valid width", 3},
        {"char id=65 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=7", "glyph 65 defined again", 3},
        {"kerning first=65 amount=3", "kerning pair lacks", 3},
        {"char id=71 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=99999", "", 4},
    };
    // Each case adds one line after a valid font, checks that a piece of it is logged, and checks
    // the glyph count that results.
    for (const Case& c : cases) {
        rztest::StdoutCapture capture;
        CCBMFontConfiguration* config = Parse(rztest::TestFontText() + c.line + "\n");
        std::string out = capture.Take();
        EXPECT_NE(std::string::npos, out.find(c.log)) << c.line << " -> " << out;
        EXPECT_EQ(c.glyphs, config->glyphCount()) << c.line;
    }
    // The later definition of a glyph is kept; a huge advance keeps its low 16 bits.
    CCBMFontConfiguration* twice = Parse(rztest::TestFontText() + cases[2].line + "\n" + cases[4].line + "\n");
    EXPECT_EQ(7, twice->fontDef(65)->xAdvance);
    // 99999 is 0x1869F; its low 16 bits, 0x869F, read as a short give -31073.
    EXPECT_EQ(static_cast<short>(99999 & 0xFFFF), twice->fontDef(71)->xAdvance);

    rztest::StdoutCapture capture;
    // The page file has no quotes, so it is logged as naming no page and the atlas name stays
    // empty.
    CCBMFontConfiguration* noPage = Parse("common lineHeight=8\npage id=0 file=font.png\n");
    EXPECT_NE(std::string::npos, capture.Take().find("names no page image"));
    EXPECT_STREQ("", noPage->getAtlasName());
}

TEST_F(FontConfigTest, CacheParsesOnceUntilPurged) {
    m_dir.write("fonts/a.fnt", rztest::TestFontText());
    CCBMFontConfiguration* first = loadFntConfiguration("fonts/a.fnt");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, loadFntConfiguration("fonts/a.fnt"));
    // Retaining keeps the first object alive through the purge, so the parse after it cannot reuse
    // its address and make EXPECT_NE fail by chance.
    first->retain();
    purgeFntConfigurations();
    CCBMFontConfiguration* again = loadFntConfiguration("fonts/a.fnt");
    EXPECT_NE(first, again);
    first->release();
    // The director's purge empties the cache too.
    again->retain();
    CCDirector::sharedDirector()->purgeCachedData();
    EXPECT_NE(again, loadFntConfiguration("fonts/a.fnt"));
    again->release();
    // After the director is purged, a missing file and a null name both give null rather than a
    // configuration.
    CCDirector::sharedDirector()->purgeDirector();
    EXPECT_EQ(nullptr, loadFntConfiguration("fonts/missing.fnt"));
    EXPECT_EQ(nullptr, loadFntConfiguration(nullptr));
}

}  // namespace
