// The TMX reader: tile data in its three base64 forms and refused when short,
// attributes, objects flipped to bottom-up y, polygons, properties by parent,
// external tile sets, tile rectangles, and documents it cannot read.
#include <gtest/gtest.h>

#include "TileMapFixtures.h"
#include "base/CCAutoreleasePool.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "tilemaps/CCTMXXMLParser.h"

using namespace e2d;
using namespace rztest;

namespace {

// Adds the temporary folder to the file search path for each test. Tear-down drops that path and
// pops the autorelease pool, which frees the infos parsed during the test.
class TMXReaderTest : public ::testing::Test {
protected:
    void SetUp() override { CCFileUtils::sharedFileUtils()->addSearchPath(m_dir.path().c_str()); }
    void TearDown() override {
        CCFileUtils::purgeFileUtils();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Passes an empty resource path, so names in the text stay relative.
    CCTMXMapInfo* Parse(const std::string& tmx) { return CCTMXMapInfo::formatWithXML(tmx.c_str(), ""); }
    static CCTMXLayerInfo* LayerAt(CCTMXMapInfo* info, unsigned i) {
        return static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(i));
    }
    static CCTMXTilesetInfo* TilesetAt(CCTMXMapInfo* info, unsigned i) {
        return static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(i));
    }
    static std::string Str(CCDictionary* d, const char* key) {
        CCString* s = d ? dynamic_cast<CCString*>(d->objectForKey(std::string(key))) : nullptr;
        return s ? s->getCString() : "<none>";
    }
    TempDir m_dir;
};

// Zeros and flip bits are mixed in to show that decoding keeps each 32-bit gid unchanged, flags
// included.
const std::vector<uint32_t> kGids = {
    1, 2, 0, 4, 0, 3 | kCCTMXTileHorizontalFlag, 3, 0, 2 | kCCTMXTileDiagonalFlag | kCCTMXTileVerticalFlag, 0, 0, 1};

TEST_F(TMXReaderTest, TileDataInEachBase64Form) {
    // An empty compression means plain base64.
    for (const char* compression : {"", "zlib", "gzip"}) {
        CCTMXMapInfo* info = Parse(Map(Tileset() + Layer("a", 4, 3, Data(kGids, compression))));
        ASSERT_NE(nullptr, info) << compression;
        CCTMXLayerInfo* layer = LayerAt(info, 0);
        ASSERT_NE(nullptr, layer->m_pTiles) << compression;
        EXPECT_EQ(kGids, std::vector<uint32_t>(layer->m_pTiles, layer->m_pTiles + 12)) << compression;
        // The text buffer is cleared once the data element has been decoded.
        EXPECT_STREQ("", info->getCurrentString()) << compression;
    }
}

TEST_F(TMXReaderTest, EachDataElementDecodesOnItsOwn) {
    const std::vector<uint32_t> short5(kGids.begin(), kGids.begin() + 5);
    // zlib, then plain: the compression of one layer does not carry over; a short
    // layer and a broken one leave no tiles and no text for the next layer.
    CCTMXMapInfo* info = Parse(Map(Tileset() + Layer("zlib", 4, 3, Data(kGids, "zlib")) +
                                   Layer("plain", 4, 3, Data(kGids, "")) + Layer("short", 4, 3, Data(short5, "")) +
                                   Layer("broken", 4, 3, "<data encoding=\"base64\" compression=\"zlib\">AAAA</data>") +
                                   Layer("after", 4, 3, Data(kGids, "gzip")) +
                                   Layer("csv", 4, 3, "<data encoding=\"csv\">1,2,3</data>")));
    // The info keeps all six layers, including those left without tiles.
    ASSERT_EQ(6u, info->getLayers()->count());
    struct Case {
        unsigned index;
        bool hasTiles;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        CCTMXLayerInfo* layer = LayerAt(info, c.index);
        EXPECT_EQ(c.hasTiles, layer->m_pTiles != nullptr) << layer->m_sName;
        if (c.hasTiles) {
            EXPECT_EQ(kGids, std::vector<uint32_t>(layer->m_pTiles, layer->m_pTiles + 12)) << layer->m_sName;
        }
    }
}

TEST_F(TMXReaderTest, MapAndLayerAttributes) {
    CCTMXMapInfo* info = Parse(
        "<map orientation=\"isometric\" width=\"4\" height=\"3\" tilewidth=\"8\" tileheight=\"6\">"
        "<layer name=\"a\" opacity=\"0.5\" x=\"2\" y=\"-1\"/><layer name=\"b\" visible=\"false\"/>"
        "<layer name=\"c\" visible=\"0\" opacity=\"1\"/><layer name=\"d\" opacity=\"\"/></map>");
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(CCTMXOrientationIso, info->getOrientation());
    EXPECT_TRUE(info->getTileSize().equals(CCSize(8, 6)));
    struct Case {
        const char* name;
        bool visible;
        int opacity;
    } cases[] = {{"a", true, 127}, {"b", true, 255}, {"c", false, 255}, {"d", true, 255}};
    for (unsigned i = 0; i < 4; ++i) {
        CCTMXLayerInfo* layer = LayerAt(info, i);
        EXPECT_EQ(cases[i].name, layer->m_sName);
        EXPECT_EQ(cases[i].visible, layer->m_bVisible) << cases[i].name;
        EXPECT_EQ(cases[i].opacity, layer->m_cOpacity) << cases[i].name;
    }
    // Layer x and y are kept as given, with no scaling or flip.
    EXPECT_TRUE(LayerAt(info, 0)->m_tOffset.equals(CCPoint(2, -1)));

    // Events straight from a caller: the first of two equal names wins, and an
    // unknown orientation keeps the one before.
    const char* twice[] = {"orientation", "hexagonal", "orientation", "isometric", "width", "7", nullptr};
    info->startElement(nullptr, "map", twice);
    EXPECT_EQ(CCTMXOrientationHex, info->getOrientation());
    EXPECT_TRUE(info->getMapSize().equals(CCSize(7, 0)));
    const char* unknown[] = {"orientation", "diamond", nullptr};
    info->startElement(nullptr, "map", unknown);
    EXPECT_EQ(CCTMXOrientationHex, info->getOrientation());
    // Null attributes, a null element name and null text with a length are passed only to show the
    // handlers return without failing.
    info->startElement(nullptr, "map", nullptr);
    info->startElement(nullptr, nullptr, nullptr);
    info->endElement(nullptr, nullptr);
    info->textHandler(nullptr, nullptr, 5);
}

TEST_F(TMXReaderTest, ObjectsAreFlippedToBottomUp) {
    CCTMXMapInfo* info =
        Parse(Map("<object name=\"early\"/><objectgroup name=\"g\">"
                  "<object name=\"box\" type=\"crate\" x=\"40\" y=\"32\" width=\"8\" height=\"16\"/>"
                  "<object gid=\"3\"/><object name=\"box\" x=\"1\"/></objectgroup>"
                  "<objectgroup name=\"shifted\" x=\"1\" y=\"2\"><object name=\"shape\" x=\"4\" y=\"4\">"
                  "<polygon points=\"0,0 32,0 32,32\"/></object><object name=\"bare\"/></objectgroup>",
                  10, 10, 32));
    CCArray* groups = info->getObjectGroups();
    ASSERT_EQ(2u, groups->count());
    CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(groups->objectAtIndex(0));
    ASSERT_EQ(3u, g->getObjects()->count());
    CCDictionary* box = g->objectNamed("box");
    // With two objects named "box", the first one is returned.
    EXPECT_EQ(box, g->getObjects()->objectAtIndex(0));
    struct Case {
        CCDictionary* object;
        const char *key, *value;
    } cases[] = {
        {box, "x", "40"},
        {box, "y", "272"},
        {box, "type", "crate"},
        {box, "gid", ""},
        {g->objectNamed(""), "gid", "3"},
        {g->objectNamed(""), "y", "320"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, Str(c.object, c.key)) << c.key;
    EXPECT_EQ(nullptr, g->objectNamed("missing"));

    CCTMXObjectGroup* shifted = static_cast<CCTMXObjectGroup*>(groups->objectAtIndex(1));
    // The group's offset of (1, 2) is in tiles; times 32 it gives (32, 64).
    EXPECT_TRUE(shifted->getPositionOffset().equals(CCPoint(32, 64)));
    // x 4 plus the 32-pixel offset gives 36. For y, 320 - (4 + 64) gives 252, and "bare" with y 0
    // gives 320 - 64.
    EXPECT_EQ("36", Str(shifted->objectNamed("shape"), "x"));
    EXPECT_EQ(std::to_string(320 - 68), Str(shifted->objectNamed("shape"), "y"));
    EXPECT_EQ(std::to_string(320 - 64), Str(shifted->objectNamed("bare"), "y"));
    CCArray* points = dynamic_cast<CCArray*>(shifted->objectNamed("shape")->objectForKey(std::string("points")));
    ASSERT_NE(nullptr, points);
    ASSERT_EQ(3u, points->count());
    // Each point gets only the group offset, (32, 64). It does not get the object's position and
    // is not flipped, so (32, 32) becomes (64, 96).
    const char* expected[3][2] = {{"32", "64"}, {"64", "64"}, {"64", "96"}};
    for (unsigned i = 0; i < 3; ++i) {
        CCDictionary* p = static_cast<CCDictionary*>(points->objectAtIndex(i));
        EXPECT_EQ(expected[i][0], Str(p, "x"));
        EXPECT_EQ(expected[i][1], Str(p, "y"));
    }
}

TEST_F(TMXReaderTest, PropertiesGoToTheirParent) {
    // Unlike attributes, a repeated property name keeps the last value. A tile placed before any
    // tile set, and a property outside a properties element, are stored nowhere.
    CCTMXMapInfo* info = Parse(Map(
        "<properties><property name=\"m\" value=\"map\"/><property name=\"m\" value=\"again\"/></properties>"
        "<tile id=\"1\"><properties><property name=\"lost\" value=\"1\"/></properties></tile>" +
        Tileset(5) +
        "<tileset firstgid=\"9\"><tile id=\"2\"><properties><property name=\"t\" value=\"tile\"/></properties></tile>"
        "</tileset>" +
        Layer("a", 4, 3, "<properties><property name=\"l\" value=\"layer\"/></properties>") +
        "<objectgroup name=\"g\"><properties><property name=\"g\" value=\"group\"/></properties>"
        "<object name=\"o\"><properties><property name=\"o\" value=\"object\"/></properties></object></objectgroup>"
        "<property name=\"dropped\" value=\"x\"/>"));
    EXPECT_EQ("again", Str(info->getProperties(), "m"));
    EXPECT_EQ("<none>", Str(info->getProperties(), "lost"));
    EXPECT_EQ("<none>", Str(info->getProperties(), "dropped"));
    EXPECT_EQ("layer", Str(LayerAt(info, 0)->getProperties(), "l"));
    CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    // Properties inside an object go to that object's dictionary, not to the group.
    EXPECT_EQ("group", g->propertyNamed("g")->m_sString);
    EXPECT_EQ(nullptr, g->propertyNamed("o"));
    EXPECT_EQ("object", Str(g->objectNamed("o"), "o"));
    // Tile id 2 in the set starting at 9 is keyed as gid 11.
    EXPECT_EQ("tile", Str(dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(11)), "t"));
    // Only one tile has properties, because the stray tile before any tile set added none.
    EXPECT_EQ(1u, info->getTileProperties()->count());
}

TEST_F(TMXReaderTest, ExternalTilesets) {
    // a.tsx carries its own first gid of 7. self.tsx names itself, and gone.tsx is never written.
    m_dir.write("maps/a.tsx",
                "<tileset firstgid=\"7\" name=\"ext\" tilewidth=\"8\" tileheight=\"8\" spacing=\"2\" "
                "margin=\"1\"><image source=\"tiles.png\"/></tileset>");
    m_dir.write("maps/self.tsx", "<tileset source=\"self.tsx\" firstgid=\"3\"/>");
    const std::string body =
        "<tileset source=\"a.tsx\" firstgid=\"5\"/><tileset source=\"a.tsx\" firstgid=\"0\"/>"
        "<tileset source=\"self.tsx\" firstgid=\"2\"/><tileset source=\"gone.tsx\" firstgid=\"2\"/>";
    const std::string path = m_dir.write("maps/m.tmx", Map(body));
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(path.c_str());
    ASSERT_NE(nullptr, info);
    // Only the two a.tsx entries are kept. The one with firstgid 5 keeps 5, and the one with
    // firstgid 0 takes the file's 7. The self-referring and missing files add no set.
    ASSERT_EQ(2u, info->getTilesets()->count());
    struct Case {
        uint32_t firstGid;
    } cases[] = {{5}, {7}};
    for (unsigned i = 0; i < 2; ++i) {
        CCTMXTilesetInfo* set = TilesetAt(info, i);
        EXPECT_EQ(cases[i].firstGid, set->m_uFirstGid);
        EXPECT_EQ("ext", set->m_sName);
        EXPECT_EQ(2u, set->m_uSpacing);
        // The image name is resolved against the folder of the .tsx file, maps/.
        EXPECT_EQ(m_dir / "maps/tiles.png", set->m_sSourceImage);
    }

    // From text without a resource folder: names stay relative, found on the search path.
    m_dir.write("b.tsx", "<tileset firstgid=\"1\" name=\"b\"><image source=\"b.png\"/></tileset>");
    // b.tsx is found through the search path added in SetUp.
    CCTMXMapInfo* fromText = CCTMXMapInfo::formatWithXML(Map("<tileset source=\"b.tsx\" firstgid=\"1\"/>").c_str(), "");
    ASSERT_EQ(1u, fromText->getTilesets()->count());
    EXPECT_EQ("b.png", TilesetAt(fromText, 0)->m_sSourceImage);
}

TEST_F(TMXReaderTest, TileRectangles) {
    // 32-pixel tiles with margin 1 and spacing 2 in a 100-pixel image give two columns. Gid 13 is
    // index 3, column 1 of row 1, so 1 + 34 = 35 on both axes. Flip bits are masked before the
    // index is taken.
    CCTMXTilesetInfo set;
    set.m_uFirstGid = 10;
    set.m_tTileSize = CCSize(32, 32);
    set.m_uSpacing = 2;
    set.m_uMargin = 1;
    set.m_tImageSize = CCSize(100, 100);
    struct Case {
        uint32_t gid;
        CCRect rect;
    } cases[] = {
        {10, CCRect(1, 1, 32, 32)},
        {13, CCRect(35, 35, 32, 32)},
        {13 | kCCFlipedAll, CCRect(35, 35, 32, 32)},
        {12 | kCCTMXTileHorizontalFlag, CCRect(1, 35, 32, 32)},
    };
    for (const Case& c : cases) EXPECT_TRUE(set.rectForGID(c.gid).equals(c.rect)) << c.gid;
    // An image narrower than one tile has no columns.
    set.m_tImageSize = CCSize(20, 100);
    // With no columns, any gid gives the zero rectangle.
    EXPECT_EQ(0, set.columns());
    EXPECT_TRUE(set.rectForGID(13).equals(CCRectZero));
    // A zero tile size with no spacing also gives no columns.
    set.m_tTileSize = CCSize(0, 0);
    set.m_uSpacing = 0;
    EXPECT_EQ(0, set.columns());
}

TEST_F(TMXReaderTest, UnreadableDocuments) {
    m_dir.write("empty.tmx", "");
    // A missing file, an empty file, a null path, empty text and null text each give no info.
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithTMXFile((m_dir / "missing.tmx").c_str()));
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithTMXFile((m_dir / "empty.tmx").c_str()));
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithTMXFile(nullptr));
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithXML("", ""));
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithXML(nullptr, nullptr));
    // Malformed text keeps what was read before the fault.
    CCTMXMapInfo* cut = Parse("<map width=\"4\" height=\"3\"><layer name=\"a\"><data encoding=");
    ASSERT_NE(nullptr, cut);
}

}  // namespace
