// TMX layers: one quad per filled cell, flips and rotations, placement by
// orientation, vertex z, and tiles fetched, changed and removed with the atlas
// kept in cell order; coordinates outside the layer are ignored.
#include "EngineLogCapture.h"
#include "TileMapFixtures.h"
#include "sprites/CCSprite.h"
#include "textures/CCTextureAtlas.h"
#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXTiledMap.h"

using namespace e2d;
using namespace rztest;

namespace {

// The fixture builds a one-layer map from XML over the fixture's folder and returns its layer "L",
// or nullptr when the map is refused. Any tile size other than 8 first writes big.png, cut at that
// size.
class TMXLayerTest : public TileMapGLTest {
protected:
    CCTMXLayer* MakeLayer(const std::vector<uint32_t>& gids, int w, int h, const std::string& props = "",
                          const std::string& orientation = "orthogonal", int tile = 8) {
        const std::string image = tile == 8 ? "tiles.png" : "big.png";
        if (tile != 8) WriteTiles(image, tile);
        const std::string tmx =
            Map(Tileset(1, image, tile) + Layer("L", w, h, props + Data(gids)), w, h, tile, orientation);
        CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(tmx.c_str(), m_dir.path().c_str());
        return map ? map->layerNamed("L") : nullptr;
    }
    // Quads counts what the atlas holds, and QuadAt indexes quads in atlas order, which the tests
    // expect to match cell order.
    static unsigned Quads(CCTMXLayer* layer) { return layer->getTextureAtlas()->getTotalQuads(); }
    static const ccV3F_C4B_T2F_Quad& QuadAt(CCTMXLayer* layer, unsigned i) {
        return layer->getTextureAtlas()->getQuads()[i];
    }
};

// Flag bits are ORed into a GID to flip or rotate its tile.
const uint32_t H = kCCTMXTileHorizontalFlag;
const uint32_t V = kCCTMXTileVerticalFlag;
const uint32_t D = kCCTMXTileDiagonalFlag;

TEST_F(TMXLayerTest, OneQuadPerFilledCellInCellOrder) {
    // In this row-major 4 x 3 grid, cells 0, 2, 5, 6 and 11 are filled, which gives five quads and
    // a 32 x 24 content size.
    CCTMXLayer* layer = MakeLayer({1, 0, 2 | H, 0, 0, 3, 4 | V, 0, 0, 0, 0, 1}, 4, 3);
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(5u, Quads(layer));
    EXPECT_EQ((std::vector<int>{0, 2, 5, 6, 11}), layer->getAtlasIndexArray());
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(32, 24)));
    EXPECT_EQ(1u, layer->getMinGID());
    // The flags sit above the GID bits, so 2 | H compares larger than 4 | V and larger than plain
    // 4.
    EXPECT_EQ(2u | H, layer->getMaxGID());  // flag bits count in the comparison
    // Row 0 is the top row; a horizontal flip swaps the u of the left and right corners.
    EXPECT_FLOAT_EQ(16, QuadAt(layer, 0).bl.vertices.y);
    EXPECT_FLOAT_EQ(0, QuadAt(layer, 4).bl.vertices.y);
    EXPECT_GT(QuadAt(layer, 1).bl.texCoords.u, QuadAt(layer, 1).br.texCoords.u);
    // Quad 3 is cell 6, whose V flag makes the bottom v smaller than the top v.
    EXPECT_LT(QuadAt(layer, 3).bl.texCoords.v, QuadAt(layer, 3).tl.texCoords.v);
}

TEST_F(TMXLayerTest, FlagsTurnIntoRotationAndFlips) {
    CCTMXLayer* layer = MakeLayer(std::vector<uint32_t>(12, 1), 6, 2);
    ASSERT_NE(nullptr, layer);
    struct Case {
        uint32_t flags;
        float rotation;
        bool flipX, flipY;
    } cases[] = {
        {D | H, 90, false, false},  {D, 270, true, false}, {D | H | V, 90, true, false},
        {D | V, 270, false, false}, {H, 0, true, false},   {V, 0, false, true},
    };
    float x = 0;
    // Each case takes the next column of row 1. The sprite is fetched before setTileGID, so the
    // checks show the existing sprite being updated in place.
    for (const Case& c : cases) {
        const CCPoint at(x++, 1);
        CCSprite* sprite = layer->tileAt(at);
        ASSERT_NE(nullptr, sprite);
        layer->setTileGID(2, at, c.flags);
        EXPECT_FLOAT_EQ(c.rotation, sprite->getRotation()) << c.flags;
        EXPECT_EQ(c.flipX, sprite->isFlipX()) << c.flags;
        EXPECT_EQ(c.flipY, sprite->isFlipY()) << c.flags;
        EXPECT_EQ(2u, layer->tileGIDAt(at));
        // tileGIDAt strips the flags, while tileGIDAndFlagsAt keeps them.
        EXPECT_EQ(2u | c.flags, layer->tileGIDAndFlagsAt(at));
    }
}

// In orthogonal, (0, 0) is placed at (10 - 1) * 32 = 288 up. In isometric, (0, 0) is placed at 16
// * (10 - 1) = 144 across and 16 * (20 - 2) = 288 up. In hexagonal, column 1 is placed at 32 * 3 /
// 4 = 24 across and 288 - 16 = 272 up.
TEST_F(TMXLayerTest, PositionsByOrientation) {
    struct Case {
        const char* orientation;
        int w, h, tile;
        CCPoint at, expected;
    } cases[] = {
        {"orthogonal", 4, 10, 32, CCPoint(0, 0), CCPoint(0, 288)},
        {"orthogonal", 4, 10, 32, CCPoint(2, 9), CCPoint(64, 0)},
        {"isometric", 10, 10, 32, CCPoint(0, 0), CCPoint(144, 288)},
        {"hexagonal", 4, 10, 32, CCPoint(0, 0), CCPoint(0, 288)},
        {"hexagonal", 4, 10, 32, CCPoint(1, 0), CCPoint(24, 272)},
    };
    for (const Case& c : cases) {
        CCTMXLayer* layer = MakeLayer(std::vector<uint32_t>(size_t(c.w * c.h), 1), c.w, c.h, "", c.orientation, c.tile);
        ASSERT_NE(nullptr, layer) << c.orientation;
        EXPECT_TRUE(layer->positionAt(c.at).equals(c.expected))
            << c.orientation << " " << layer->positionAt(c.at).x << "," << layer->positionAt(c.at).y;
    }
    // Isometric with 64 x 32 tiles: the map's tile size drives placement.
    WriteTiles("wide.png", 64);
    const std::string tmx =
        "<map orientation=\"isometric\" width=\"10\" height=\"10\" tilewidth=\"64\" "
        "tileheight=\"32\">" +
        Tileset(1, "wide.png", 64) + Layer("L", 10, 10, Data(std::vector<uint32_t>(100, 1))) + "</map>";
    CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(tmx.c_str(), m_dir.path().c_str());
    ASSERT_NE(nullptr, map);
    // Across is 32 * (10 - 1) = 288 and up is 16 * (20 - 2) = 288. The tile set's 64-pixel height
    // would have doubled the up value.
    EXPECT_TRUE(map->layerNamed("L")->positionAt(CCPoint(0, 0)).equals(CCPoint(288, 288)));
}

// For automatic, orthogonal z is -(10 - y), giving -10 at row 0 and -1 at row 9. Isometric z is
// -(w + h - x - y), giving -20. A number is taken as given, and text that is not a number gives 0.
TEST_F(TMXLayerTest, VertexZFromTheLayerProperty) {
    auto props = [](const char* value) {
        return std::string("<properties><property name=\"cc_vertexz\" value=\"") + value + "\"/></properties>";
    };
    struct Case {
        const char* value;
        const char* orientation;
        CCPoint at;
        float z;
    } cases[] = {
        {"automatic", "orthogonal", CCPoint(0, 0), -10}, {"automatic", "orthogonal", CCPoint(3, 9), -1},
        {"automatic", "isometric", CCPoint(0, 0), -20},  {"-5", "orthogonal", CCPoint(2, 4), -5},
        {"soon", "orthogonal", CCPoint(2, 4), 0},
    };
    for (const Case& c : cases) {
        // A 10-wide isometric layer gives w + h = 20 for the automatic case.
        const int w = std::string(c.orientation) == "isometric" ? 10 : 4;
        CCTMXLayer* layer = MakeLayer(std::vector<uint32_t>(size_t(w * 10), 1), w, 10, props(c.value), c.orientation);
        ASSERT_NE(nullptr, layer);
        EXPECT_FLOAT_EQ(c.z, layer->tileAt(c.at)->getVertexZ()) << c.value << " " << c.orientation;
    }
}

// In this layer only cells 0, 2 and 11 hold tiles.
TEST_F(TMXLayerTest, TileIntoAnEmptyCellKeepsTheAtlasOrdered) {
    CCTMXLayer* layer = MakeLayer({1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 4, 3);
    CCSprite* later = layer->tileAt(CCPoint(2, 0));
    CCSprite* last = layer->tileAt(CCPoint(3, 2));
    ASSERT_NE(nullptr, later);
    // The atlas index is the quad's position among the filled cells, so cell 2 is at index 1.
    EXPECT_EQ(1u, later->getAtlasIndex());
    EXPECT_EQ(later, layer->tileAt(CCPoint(2, 0)));
    EXPECT_EQ(nullptr, layer->tileAt(CCPoint(1, 0)));

    // Filling cell 1 inserts its quad at index 1, 8 pixels across. The sprites already made move
    // up by one, later from 1 to 2 and last from 2 to 3.
    layer->setTileGID(3, CCPoint(1, 0));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 11}), layer->getAtlasIndexArray());
    EXPECT_EQ(4u, Quads(layer));
    EXPECT_FLOAT_EQ(8, QuadAt(layer, 1).bl.vertices.x);
    EXPECT_EQ(2u, later->getAtlasIndex());
    EXPECT_EQ(3u, last->getAtlasIndex());

    // Removing cells: one with a sprite, one without; sprites after them move down.
    layer->removeTileAt(CCPoint(1, 0));
    EXPECT_EQ(1u, later->getAtlasIndex());
    layer->removeTileAt(CCPoint(2, 0));
    // The tag looked up is the cell's row-major index, 2 + 0 * 4.
    EXPECT_EQ(nullptr, layer->getChildByTag(2));  // the sprite went with its cell
    EXPECT_EQ((std::vector<int>{0, 11}), layer->getAtlasIndexArray());
    EXPECT_EQ(2u, Quads(layer));
    EXPECT_EQ(1u, last->getAtlasIndex());
    // Removing a cell that is already empty leaves the quad count unchanged.
    layer->removeTileAt(CCPoint(2, 0));
    EXPECT_EQ(2u, Quads(layer));

    // The same GID and flags change nothing; GID 0 empties the cell.
    layer->setTileGID(4, CCPoint(3, 2));
    EXPECT_EQ(last, layer->tileAt(CCPoint(3, 2)));
    layer->setTileGID(0, CCPoint(3, 2));
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(3, 2)));
    EXPECT_EQ(1u, Quads(layer));
}

// Removing a tile sprite clears its cell and its quad. Removing nullptr has no effect, and
// removing all children also empties (3, 0), which leaves cells 0 and 2.
TEST_F(TMXLayerTest, RemovingTileSpritesEmptiesTheirCells) {
    CCTMXLayer* layer = MakeLayer({1, 2, 3, 4}, 4, 1);
    CCSprite* b = layer->tileAt(CCPoint(1, 0));
    layer->tileAt(CCPoint(3, 0));
    layer->removeChild(b, true);
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(1, 0)));
    EXPECT_EQ(3u, Quads(layer));
    layer->removeChild(nullptr, true);
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_EQ((std::vector<int>{0, 2}), layer->getAtlasIndexArray());
    EXPECT_EQ(2u, Quads(layer));
    // Tiles cannot be added as children.
    layer->addChild(CCSprite::create(), 0, 99);
    EXPECT_EQ(nullptr, layer->getChildByTag(99));
}

TEST_F(TMXLayerTest, CoordinatesOutsideTheLayerAreIgnored) {
    CCTMXLayer* layer = MakeLayer({1, 2, 3, 4}, 2, 2);
    // The points cover each side of the layer, a fractional negative value and a very large value.
    const CCPoint outside[] = {CCPoint(-1, 0), CCPoint(2, 0), CCPoint(0, 2), CCPoint(0, -0.5f), CCPoint(1e9f, 1e9f)};
    for (const CCPoint& p : outside) {
        EXPECT_EQ(nullptr, layer->tileAt(p));
        EXPECT_EQ(0u, layer->tileGIDAt(p));
        layer->setTileGID(2, p);
        layer->setTileGID(2, p, H);
        layer->removeTileAt(p);
    }
    EXPECT_EQ(4u, Quads(layer));
    // A second set-up adds nothing; a layer size grown past the tiles reads nothing more.
    EXPECT_FALSE(layer->setupTiles());
    EXPECT_EQ(4u, Quads(layer));
    // Growing the size past the 2 x 2 tile data reads 0 at (2, 2), and setting a tile there adds
    // no quad.
    layer->setLayerSize(CCSize(3, 3));
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(2, 2)));
    layer->setTileGID(1, CCPoint(2, 2));
    EXPECT_EQ(4u, Quads(layer));
    layer->setLayerSize(CCSize(2, 2));
    layer->setTileSet(nullptr);
    // With the tile set cleared, the GID is still recorded in the cell.
    layer->setTileGID(3, CCPoint(0, 0));
    EXPECT_EQ(3u, layer->tileGIDAt(CCPoint(0, 0)));
    // After releaseMap the layer has no tile array: reads give nullptr or 0, and set and remove
    // are still called to cover that case.
    layer->releaseMap();
    EXPECT_EQ(nullptr, layer->getTiles());
    EXPECT_EQ(nullptr, layer->tileAt(CCPoint(0, 0)));
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(0, 0)));
    layer->setTileGID(3, CCPoint(0, 0));
    layer->removeTileAt(CCPoint(0, 0));
}

}  // namespace

namespace {

TEST_F(TMXLayerTest, ALayerBeyondOneAtlasShowsWhatFitsAndSaysSoOnce) {
    rztest::StdoutCapture out;
    // 130 * 130 = 16900 filled cells, and the atlas is filled only up to kMaxCapacity.
    CCTMXLayer* layer = MakeLayer(std::vector<uint32_t>(130 * 130, 1), 130, 130);
    const std::string text = out.Take();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(CCTextureAtlas::kMaxCapacity, Quads(layer));
    EXPECT_EQ(size_t(CCTextureAtlas::kMaxCapacity), layer->getAtlasIndexArray().size());
    size_t lines = 0;
    // Each search resumes one character past the last hit, so every occurrence is counted exactly
    // once.
    for (size_t at = text.find("more tiles"); at != std::string::npos; at = text.find("more tiles", at + 1)) ++lines;
    EXPECT_EQ(1u, lines) << text.substr(0, 400);

    // A third of a layer this large is more than one atlas: it starts with what fits.
    std::vector<uint32_t> sparse(220 * 220, 0);
    sparse[220 * 219 + 3] = 2;
    CCTMXLayer* large = MakeLayer(sparse, 220, 220);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(1u, Quads(large));
    EXPECT_EQ(2u, large->tileGIDAt(CCPoint(3, 219)));
}

}  // namespace
