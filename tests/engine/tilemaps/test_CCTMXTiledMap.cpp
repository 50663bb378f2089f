// TMX tiled maps: layer children by visibility, tile set choice, look-ups by
// name, maps that cannot be built, a map drawn and scrolled with a changed tile
// read back, and a map saved by the Tiled editor when it is installed.
#include <cstdio>
#include <cstdlib>

#include "TileMapFixtures.h"
#include "textures/CCTextureAtlas.h"
#include "tilemaps/CCTMXTiledMap.h"

using namespace e2d;
using namespace rztest;

namespace {

// Builds a map from TMX text, passing the temporary folder as the resource path so that relative
// image names in the text resolve against that folder.
class TMXTiledMapTest : public TileMapGLTest {
protected:
    CCTMXTiledMap* FromText(const std::string& tmx) {
        return CCTMXTiledMap::createWithXML(tmx.c_str(), m_dir.path().c_str());
    }
};

const std::vector<uint32_t> kFull = {1, 2, 3, 4, 4, 3, 2, 1, 1, 1, 2, 2};

TEST_F(TMXTiledMapTest, VisibleLayersBecomeChildrenInOrder) {
    // Only three of the six layers are expected to become children: B, C and the second B. A is
    // hidden, "empty" holds only zeros, and "short" gives two gids for twelve cells. C mixes gid 1
    // with gid 6, which is tile id 1 of the set starting at 5.
    CCTMXTiledMap* map = FromText(
        Map("<properties><property name=\"level\" value=\"3\"/></properties>" + Tileset() +
            "<tileset firstgid=\"5\" name=\"second\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/>"
            "<tile id=\"1\"><properties><property name=\"solid\" value=\"1\"/></properties></tile></tileset>" +
            Layer("A", 4, 3, Data(kFull), " visible=\"0\"") + Layer("B", 4, 3, Data(kFull)) +
            Layer("empty", 4, 3, Data(std::vector<uint32_t>(12, 0))) + Layer("short", 4, 3, Data({1, 2})) +
            Layer("C", 6, 2, Data({0, 0, 0, 0, 0, 0, 1, 6, 0, 0, 0, 0})) + Layer("B", 4, 3, Data(kFull)) +
            "<objectgroup name=\"things\"><object name=\"spawn\" x=\"8\" y=\"8\"/></objectgroup>"));
    ASSERT_NE(nullptr, map);
    ASSERT_EQ(3u, map->getChildrenCount());
    struct Case {
        unsigned child;
        const char* name;
        int tag;
        uint32_t firstGid;
    } cases[] = {{0, "B", 0, 1}, {1, "C", 1, 5}, {2, "B", 2, 1}};
    for (const Case& c : cases) {
        CCTMXLayer* layer = static_cast<CCTMXLayer*>(map->getChildren()->objectAtIndex(c.child));
        EXPECT_STREQ(c.name, layer->getLayerName());
        EXPECT_EQ(c.tag, layer->getTag());
        EXPECT_EQ(c.tag, layer->getZOrder());
        EXPECT_EQ(c.firstGid, layer->getTileSet()->m_uFirstGid) << c.name;
    }
    // With two layers named B, the look-up returns the first child.
    EXPECT_EQ(map->getChildren()->objectAtIndex(0), map->layerNamed("B"));
    // A hidden layer is not a child, so it cannot be found by name either.
    EXPECT_EQ(nullptr, map->layerNamed("A"));
    EXPECT_EQ(nullptr, map->layerNamed("nothing"));
    EXPECT_EQ(12u, map->layerNamed("B")->getTextureAtlas()->getTotalQuads());
    // 48 is layer C's six columns of 8 pixels; 24 is the three rows of the 4 x 3 layers.
    EXPECT_TRUE(map->getContentSize().equals(CCSize(48, 24)));
    EXPECT_STREQ("3", map->propertyNamed("level")->getCString());
    EXPECT_EQ(nullptr, map->propertyNamed("nothing"));
    // Tile id 1 of the set starting at gid 5 is gid 6, which holds the "solid" property.
    ASSERT_NE(nullptr, map->propertiesForGID(6));
    // The look-up does not mask flip bits, so gid 6 with the horizontal flag finds nothing.
    EXPECT_EQ(nullptr, map->propertiesForGID(static_cast<int>(6 | kCCTMXTileHorizontalFlag)));
    ASSERT_NE(nullptr, map->objectGroupNamed("things"));
    EXPECT_NE(nullptr, map->objectGroupNamed("things")->objectNamed("spawn"));
    EXPECT_EQ(nullptr, map->objectGroupNamed("nothing"));
}

TEST_F(TMXTiledMapTest, MapsThatCannotBeBuilt) {
    // A missing file, empty text and null text each give no map.
    EXPECT_EQ(nullptr, CCTMXTiledMap::create((m_dir / "missing.tmx").c_str()));
    EXPECT_EQ(nullptr, CCTMXTiledMap::createWithXML("", ""));
    EXPECT_EQ(nullptr, CCTMXTiledMap::createWithXML(nullptr, nullptr));
    // A tile set image narrower than a tile, or missing: the layer is skipped.
    WriteTiles("tiny.png", 2);
    CCTMXTiledMap* map = FromText(Map(Tileset(1, "tiny.png") + Layer("a", 4, 3, Data(kFull))));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(0u, map->getChildrenCount());
    map = FromText(Map(Tileset(1, "none.png") + Layer("a", 4, 3, Data(kFull))));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(0u, map->getChildrenCount());
}

TEST_F(TMXTiledMapTest, DrawnScrolledAndChanged) {
    // The tiles are stored gzip-compressed, and the map is loaded from a file path rather than
    // from text.
    const std::string path = WriteMap("m.tmx", Map(Tileset() + Layer("ground", 4, 3, Data(kFull, "gzip"))));
    CCTMXTiledMap* map = CCTMXTiledMap::create(path.c_str());
    ASSERT_NE(nullptr, map);
    CCTMXLayer* ground = map->layerNamed("ground");
    // Puts gid 3, flipped horizontally, at column 1 of row 0 (the top row), where kFull holds 2.
    ground->setTileGID(3, CCPoint(1, 0), kCCTMXTileHorizontalFlag);
    map->setPosition(CCPoint(-8, 0));
    PixelProjectionOnBlack();
    map->visit();
    // Row 0 is the top row (y 16 to 24); the scroll moved column 1 to x 0 to 8.
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {{4, 20, kTileColours[2]}, {12, 20, kTileColours[2]}, {4, 4, kTileColours[0]}, {28, 4, 0x000000FF}};
    for (const Case& c : cases) EXPECT_EQ(c.colour, PixelAt(c.x, c.y)) << c.x << "," << c.y;
}

// Tiled writes maps from its own JSON format; tiles saved as zlib base64.
TEST_F(TMXTiledMapTest, MapSavedByTiled) {
    // Looks for the tiled executable on the shell's search path and skips the test when it is
    // absent.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "the Tiled editor is not installed";
    // The layer data goes through the same steps the JSON declares: gid bytes, then zlib, then
    // base64.
    const std::string json = R"({"type":"map","version":"1.8","orientation":"orthogonal","renderorder":"right-down",
 "width":4,"height":3,"tilewidth":8,"tileheight":8,"infinite":false,"nextlayerid":4,"nextobjectid":3,
 "tilesets":[{"firstgid":1,"name":"tiles","tilewidth":8,"tileheight":8,"tilecount":4,"columns":2,
   "image":"tiles.png","imagewidth":16,"imageheight":16,"margin":0,"spacing":0}],
 "layers":[{"id":1,"name":"ground","type":"tilelayer","width":4,"height":3,"x":0,"y":0,"opacity":1,"visible":true,
   "encoding":"base64","compression":"zlib","data":")" +
                             Base64(Zlib(GidBytes(kFull))) + R"("},
  {"id":2,"name":"things","type":"objectgroup","x":0,"y":0,"opacity":1,"visible":true,"draworder":"topdown",
   "objects":[{"id":1,"name":"spawn","type":"start","x":8,"y":8,"width":8,"height":8,"rotation":0,"visible":true},
     {"id":2,"name":"area","type":"","x":0,"y":0,"width":0,"height":0,"rotation":0,"visible":true,
      "polygon":[{"x":0,"y":0},{"x":16,"y":0},{"x":16,"y":16}]}]}]})";
    m_dir.write("in.json", json);
    // Runs in the temporary folder so tiles.png and the file names resolve there. The offscreen Qt
    // platform lets Tiled run without a display, timeout caps the run at 120 seconds, and all
    // output is discarded.
    const std::string command = "cd '" + m_dir.path() +
                                "' && QT_QPA_PLATFORM=offscreen timeout 120 tiled --export-map tmx in.json saved.tmx "
                                ">/dev/null 2>&1";
    // A failed export skips the test rather than failing it.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "Tiled could not export headless";
    CCTMXTiledMap* map = CCTMXTiledMap::create((m_dir / "saved.tmx").c_str());
    ASSERT_NE(nullptr, map);
    CCTMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(nullptr, ground);
    // Column is i % 4 and row is i / 4; for example, i = 6 reads (2, 1), which holds kFull[6] = 2.
    for (unsigned i = 0; i < kFull.size(); ++i) {
        EXPECT_EQ(kFull[i], ground->tileGIDAt(CCPoint(float(i % 4), float(i / 4)))) << i;
    }
    EXPECT_EQ(12u, ground->getTextureAtlas()->getTotalQuads());
    CCTMXObjectGroup* things = map->objectGroupNamed("things");
    ASSERT_NE(nullptr, things);
    // The polygon-only "area" object counts as well, even with zero size.
    EXPECT_EQ(2u, things->getObjects()->count());
    CCDictionary* spawn = things->objectNamed("spawn");
    ASSERT_NE(nullptr, spawn);
    EXPECT_STREQ("start", static_cast<CCString*>(spawn->objectForKey(std::string("type")))->getCString());
    // y is flipped to bottom-up: a 24-pixel-high map minus y 8 minus height 8 gives 8.
    EXPECT_STREQ("8", static_cast<CCString*>(spawn->objectForKey(std::string("y")))->getCString());
    // Polygon vertices are stored as an array under "points", one entry per vertex.
    CCArray* points = dynamic_cast<CCArray*>(things->objectNamed("area")->objectForKey(std::string("points")));
    ASSERT_NE(nullptr, points);
    EXPECT_EQ(3u, points->count());
}

}  // namespace
