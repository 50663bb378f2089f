// The sprite-frame cache: the four sheet formats with aliases, sheets read once,
// resource-named and cached frames left alone, the texture name fallback, bad
// sheets logged and survived, and the removals.
#include <functional>

#include "../../common/EngineLogCapture.h"
#include "SpriteFixtures.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

using namespace e2d;
using rztest::Dict;
using rztest::Frame12;
using rztest::Key;
using rztest::Plist;
using rztest::Sheet;

namespace {

// Before each test this writes a 16 x 16 two-stripe sheet.png, which every sheet in these tests
// names as its texture, and it keeps the shared frame cache at hand.
class SpriteFrameCacheTest : public rztest::SpriteGLTest {
protected:
    void SetUp() override {
        rztest::SpriteGLTest::SetUp();
        // When the base setup skipped the test, no files are written and the cache is left
        // untouched.
        if (IsSkipped()) return;
        StripesPNG("sheet.png", 16, 16, {0xFF0000FF, 0x00FF00FF});
        m_cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    }
    // Looks up by frame name or alias; returns null when neither matches.
    CCSpriteFrame* Frame(const char* name) { return m_cache->spriteFrameByName(name); }
    CCSpriteFrameCache* m_cache = nullptr;
};

// There is one case per sheet format, with format 2 given twice, rotated and not. Format 0 reads
// the original width "-6" as 6. Format 1 ignores its "rotated" key. Format 3 takes the rect's size
// from spriteSize (16,8) rather than textureRect's 99 x 99, and takes rotation from
// textureRotated.
TEST_F(SpriteFrameCacheTest, EveryFormatBuildsItsFrames) {
    struct Case {
        int format;
        std::string entry;
        CCRect rect;
        bool rotated;
        CCPoint offset;
        CCSize original;
    } cases[] = {
        {0,
         Dict("f.png", Key("x", "1") + Key("y", "2") + Key("width", "3") + Key("height", "4") + Key("offsetX", "-1") +
                           Key("offsetY", "0.5") + Key("originalWidth", "-6") + Key("originalHeight", "8")),
         CCRect(1, 2, 3, 4), false, CCPoint(-1, 0.5f), CCSize(6, 8)},
        {1,
         Dict("f.png", Key("frame", "{{2,4},{30,40}}") + Key("offset", "{1,-1}") + Key("sourceSize", "{32,42}") +
                           Key("rotated", "true")),
         CCRect(2, 4, 30, 40), false, CCPoint(1, -1), CCSize(32, 42)},
        {2, Frame12("f.png", "{{0,0},{5,6}}"), CCRect(0, 0, 5, 6), false, CCPointZero, CCSizeZero},
        {2, Frame12("f.png", "{{0,0},{5,6}}", Key("rotated", "true")), CCRect(0, 0, 5, 6), true, CCPointZero,
         CCSizeZero},
        {3,
         Dict("f.png", Key("textureRect", "{{10,20},{99,99}}") + Key("spriteSize", "{16,8}") +
                           Key("spriteOffset", "{2,3}") + Key("spriteSourceSize", "{20,12}") +
                           Key("textureRotated", "1")),
         CCRect(10, 20, 16, 8), true, CCPoint(2, 3), CCSize(20, 12)},
    };
    for (const Case& c : cases) {
        // Cleared each round because a frame already cached under "f.png" would be kept and hide
        // the new case's frame.
        m_cache->removeSpriteFrames();
        // The case's index in the table gives each case its own file, s0.plist to s4.plist, so the
        // read-once rule cannot skip a later case.
        const std::string name = "s" + std::to_string(&c - cases) + ".plist";
        Write(name, Sheet(c.format, c.entry, "sheet.png"));
        m_cache->addSpriteFramesWithFile(name.c_str());
        CCSpriteFrame* f = Frame("f.png");
        ASSERT_NE(nullptr, f) << "format " << c.format;
        EXPECT_TRUE(f->getRectInPixels().equals(c.rect)) << "format " << c.format;
        EXPECT_EQ(c.rotated, f->isRotated()) << "format " << c.format;
        EXPECT_TRUE(f->getOffsetInPixels().equals(c.offset)) << "format " << c.format;
        EXPECT_TRUE(f->getOriginalSizeInPixels().equals(c.original)) << "format " << c.format;
        // The frame's texture is the texture cache's entry for the sheet's texture name; addImage
        // returns that same cached object.
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("sheet.png"), f->getTexture());
    }
}

TEST_F(SpriteFrameCacheTest, SheetsAreReadOnceUntilAFrameIsRemoved) {
    Write("once.plist", Sheet(2, Frame12("a", "{{0,0},{1,1}}"), "sheet.png"));
    m_cache->addSpriteFramesWithFile("once.plist");
    CCSpriteFrame* a = Frame("a");
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(m_cache->isSheetLoaded("once.plist"));
    // Same file name with new contents. Had the cache read it again, "b" would now exist.
    Write("once.plist", Sheet(2, Frame12("a", "{{9,9},{1,1}}") + Frame12("b", "{{0,0},{2,2}}"), "sheet.png"));
    m_cache->addSpriteFramesWithFile("once.plist");
    EXPECT_EQ(nullptr, Frame("b"));
    // Any removal makes the next load read the sheet, adding only what is missing.
    m_cache->addSpriteFrame(CCSpriteFrame::create("x.png", CCRect(0, 0, 1, 1)), "x");
    m_cache->removeSpriteFrameByName("x");
    EXPECT_FALSE(m_cache->isSheetLoaded("once.plist"));
    m_cache->addSpriteFramesWithFile("once.plist");
    // The second read adds "b" but leaves the existing "a" as it was: same object, old rect, not
    // the rewritten {{9,9},...}.
    EXPECT_EQ(a, Frame("a"));
    EXPECT_TRUE(a->getRectInPixels().equals(CCRect(0, 0, 1, 1)));
    EXPECT_NE(nullptr, Frame("b"));
}

// With the resource delegate in use, loading a sheet skips any frame whose name is an existing
// file and keeps any frame already cached under that name. Only "new" is added.
TEST_F(SpriteFrameCacheTest, ResourceNamesAndCachedFramesAreLeftAlone) {
    UseResourceDelegate();
    // Only the existence of a file with this name matters; its contents are never read.
    Write("exists.png", "not looked at");
    CCSpriteFrame* mine = CCSpriteFrame::create("sheet.png", CCRect(0, 0, 3, 3));
    m_cache->addSpriteFrame(mine, "kept");
    Write("mixed.plist", Sheet(2,
                               Frame12("exists.png", "{{0,0},{1,1}}") + Frame12("kept", "{{0,0},{9,9}}") +
                                   Frame12("new", "{{0,0},{2,2}}"),
                               "sheet.png"));
    m_cache->addSpriteFramesWithFile("mixed.plist");
    EXPECT_EQ(nullptr, Frame("exists.png"));
    EXPECT_EQ(mine, Frame("kept"));
    EXPECT_NE(nullptr, Frame("new"));
    // The skip applies only to sheet loading; adding a frame directly under a file's name does
    // store it.
    m_cache->addSpriteFrame(mine, "exists.png");
    EXPECT_EQ(mine, Frame("exists.png"));
}

// Format 3 lists aliases per frame. "a.png" claims hero and boss, then "b.png" claims boss again.
// The second boss is refused with a warning, which leaves two aliases.
TEST_F(SpriteFrameCacheTest, AliasesNameTheirFrame) {
    const std::string frame3 = Key("textureRect", "{{0,0},{4,4}}") + Key("spriteSize", "{4,4}");
    const std::string aliases = "<key>aliases</key><array><string>hero</string><string>boss</string></array>";
    const std::string aliasB = "<key>aliases</key><array><string>boss</string></array>";
    Write("alias.plist", Sheet(3, Dict("a.png", frame3 + aliases) + Dict("b.png", frame3 + aliasB), "sheet.png"));
    // Captures standard output, where the duplicate-alias warning is printed.
    rztest::StdoutCapture out;
    m_cache->addSpriteFramesWithFile("alias.plist");
    EXPECT_NE(std::string::npos, out.Take().find("engine: WARNING: an alias with name boss already exists"));
    EXPECT_EQ(Frame("a.png"), Frame("hero"));
    EXPECT_NE(nullptr, Frame("boss"));
    EXPECT_EQ(2u, m_cache->getAliasCount());
    // Removing by alias removes the frame it names along with that alias. The count drops from 2
    // to 1 because "boss" stays.
    m_cache->removeSpriteFrameByName("hero");
    EXPECT_EQ(nullptr, Frame("hero"));
    EXPECT_EQ(nullptr, Frame("a.png"));
    EXPECT_EQ(1u, m_cache->getAliasCount());
}

// There are three ways to find the texture. ui/hero.plist has no metadata, so it uses the sheet's
// own name with .png in the same folder, ui/hero.png, 4 wide. ui/named.plist names tex.png, found
// beside the sheet as ui/tex.png, 8 wide. The extensionless "plain" is expected to use plain.png.
TEST_F(SpriteFrameCacheTest, TextureNameComesFromTheSheet) {
    StripesPNG("ui/hero.png", 4, 4, {0x123456FF});
    StripesPNG("ui/tex.png", 8, 4, {0x654321FF});
    Write("ui/hero.plist",
          Plist(Dict("frames", Dict("h", Key("x", "0") + Key("width", "4") + Key("height", "4") +
                                             Key("originalWidth", "4") + Key("originalHeight", "4")))));
    Write("ui/named.plist", Sheet(1, Frame12("n", "{{0,0},{8,4}}"), "tex.png"));
    Write("plain", Sheet(1, Frame12("p", "{{0,0},{1,1}}")));
    StripesPNG("plain.png", 4, 4, {0x111111FF});
    m_cache->addSpriteFramesWithFile("ui/hero.plist");
    m_cache->addSpriteFramesWithFile("ui/named.plist");
    m_cache->addSpriteFramesWithFile("plain");
    ASSERT_NE(nullptr, Frame("h"));
    ASSERT_NE(nullptr, Frame("n"));
    ASSERT_NE(nullptr, Frame("p"));
    // Widths tell the two textures in ui/ apart: 4 for hero.png and 8 for tex.png.
    EXPECT_EQ(4u, Frame("h")->getTexture()->getContentSizeInPixels().width);
    EXPECT_EQ(8u, Frame("n")->getTexture()->getContentSizeInPixels().width);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("plain.png"), Frame("p")->getTexture());
}

// Each bad input comes with the frame count expected after loading it and a fragment of the log.
// The log may arrive through the log hook or on standard output, so both are gathered.
TEST_F(SpriteFrameCacheTest, BadSheetsAreLoggedAndSurvived) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        unsigned frames;
        const char* log;  // expected in the hook lines or on standard output
    } cases[] = {
        {"no frames", Plist(Dict("metadata", Key("format", "2"))), 0, "dictionary have no frames item"},
        {"frames of the wrong type", Plist(Key("frames", "x")), 0, "dictionary have no frames item"},
        {"missing file", "", 0, "Couldn't make dictionay for file "},
        {"not a plist", "\x01\x02garbage<<", 0, "Couldn't make dictionay for file "},
        {"unknown format", Sheet(7, Frame12("a", "{{0,0},{1,1}}"), "sheet.png"), 0, "unknown sheet format 7"},
        {"negative size", Sheet(1, Frame12("a", "{{0,0},{-4,1}}") + Frame12("b", "{{0,0},{1,1}}"), "sheet.png"), 1,
         "frame 'a': negative, huge or broken geometry"},
        {"huge rect", Sheet(2, Frame12("a", "{{0,0},{1e30,1}}"), "sheet.png"), 0, "frame 'a': negative, huge"},
        {"not a number", Sheet(2, Frame12("a", "{{nan,0},{1,1}}"), "sheet.png"), 0, "frame 'a': negative, huge"},
        {"entry not a dictionary", Sheet(1, Key("a", "{{0,0},{1,1}}"), "sheet.png"), 0, "frame 'a' is not a dict"},
        {"format 0 without sizes", Sheet(0, Dict("a", Key("width", "2") + Key("height", "2")), "sheet.png"), 1,
         "originalWidth/Height not found"},
        {"malformed rect text", Sheet(1, Frame12("a", "{{zz"), "sheet.png"), 1, ""},
    };
    // The frames that survive are "b" beside a negative "a", a format 0 frame missing its original
    // size, and a frame with malformed rect text. Each of these is still added; every other case
    // leaves the cache empty.
    for (const Case& c : cases) {
        m_cache->removeSpriteFrames();
        const std::string name = "bad" + std::to_string(&c - cases) + ".plist";
        // An empty byte string writes no file, which gives the missing-file case.
        if (!c.bytes.empty()) Write(name, c.bytes);
        rztest::LogHookCapture hook;
        rztest::StdoutCapture out;
        m_cache->addSpriteFramesWithFile(name.c_str());
        std::string all = out.Take();
        for (const std::string& line : hook.lines()) all += line + "\n";
        EXPECT_EQ(c.frames, m_cache->getFrameCount()) << c.what;
        // An empty expected fragment is found in any output, so the malformed-rect case checks
        // only the count.
        EXPECT_NE(std::string::npos, all.find(c.log)) << c.what << ": " << all;
    }
}

// The retained "a" counts as in use and survives the unused-frame removal, while "b" goes. The
// removal also clears the sheet's loaded mark, like any removal.
TEST_F(SpriteFrameCacheTest, RemovalsByUseFileAndTexture) {
    Write("r.plist", Sheet(1, Frame12("a", "{{0,0},{1,1}}") + Frame12("b", "{{0,0},{1,1}}"), "sheet.png"));
    m_cache->addSpriteFramesWithFile("r.plist");
    CCTexture2D* other = Solid(2, 2, 0, 0, 0);
    m_cache->addSpriteFrame(CCSpriteFrame::createWithTexture(other, CCRect(0, 0, 1, 1)), "c");
    // This reference beyond the cache's own is what marks "a" as used.
    Frame("a")->retain();
    m_cache->removeUnusedSpriteFrames();
    EXPECT_NE(nullptr, Frame("a"));
    EXPECT_EQ(nullptr, Frame("b"));
    EXPECT_FALSE(m_cache->isSheetLoaded("r.plist"));
    // Balances the retain above.
    Frame("a")->release();

    // Reading the sheet again adds back "b" next to the kept "a".
    m_cache->addSpriteFramesWithFile("r.plist");
    m_cache->addSpriteFrame(CCSpriteFrame::createWithTexture(other, CCRect(0, 0, 1, 1)), "c");
    // Only frames on `other` go; "a" and "b" on sheet.png stay, hence a count of 2.
    m_cache->removeSpriteFramesFromTexture(other);
    EXPECT_EQ(nullptr, Frame("c"));
    EXPECT_EQ(2u, m_cache->getFrameCount());
    // Removes the frames listed in that sheet and clears its loaded mark. A sheet never loaded, as
    // on the next line, is expected to pass quietly.
    m_cache->removeSpriteFramesFromFile("r.plist");
    EXPECT_EQ(0u, m_cache->getFrameCount());
    EXPECT_FALSE(m_cache->isSheetLoaded("r.plist"));
    m_cache->removeSpriteFramesFromFile("absent.plist");
}

}  // namespace
