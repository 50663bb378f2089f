// The TGA tile map: quads in column-major order of the filled cells, items by
// the red byte, cells changed in place, maps it refuses, and a drawn map.
#include "../support/TGAFixtures.h"
#include "TileMapFixtures.h"
#include "textures/CCTextureAtlas.h"
#include "tilemaps/CCTileMapAtlas.h"

using namespace e2d;
using namespace rztest;

namespace {

// A raw 24-bit map of red bytes, row 0 first; green and blue hold the cell index.
std::string MapOf(int w, int h, const std::vector<int>& reds, uint8_t depth = 24) {
    std::string data;
    for (size_t i = 0; i < reds.size(); ++i) {
        // Stored blue, green, red.
        data += Bytes({int(i), int(i), reds[i]});
        if (depth == 32) data += Bytes({255});
    }
    return TGA(2, w, h, depth, data);
}

class TileMapAtlasTest : public TileMapGLTest {
protected:
    // tiles.png: 16 x 16 of 8 x 8 items, two per row.
    CCTileMapAtlas* Make(const std::string& tga) {
        Write("map.tga", tga);
        return CCTileMapAtlas::create((m_dir / "tiles.png").c_str(), (m_dir / "map.tga").c_str(), 8, 8);
    }
};

TEST_F(TileMapAtlasTest, QuadsFollowColumnMajorOrder) {
    CCTileMapAtlas* map = Make(MapOf(3, 2, {1, 0, 2, 0, 3, 0}));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(3, map->getItemsToRender());
    EXPECT_EQ(3u, map->getTextureAtlas()->getTotalQuads());
    struct Case {
        int x, y, index;
        float left;
    } cases[] = {{0, 0, 0, 0.5f}, {1, 1, 1, 0.5f}, {2, 0, 2, 0}, {1, 0, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, map->atlasIndexAt(c.x, c.y)) << c.x << "," << c.y;
        if (c.index < 0) continue;
        const ccV3F_C4B_T2F_Quad& q = map->getTextureAtlas()->getQuads()[c.index];
        EXPECT_FLOAT_EQ(8.0f * c.x, q.bl.vertices.x);
        EXPECT_FLOAT_EQ(8.0f * c.y, q.bl.vertices.y);
        EXPECT_FLOAT_EQ(c.left, q.tl.texCoords.u);
    }
    EXPECT_TRUE(map->getContentSize().equals(CCSize(24, 16)));
}

TEST_F(TileMapAtlasTest, TileValuesPickItemsRowByRow) {
    // 32 x 16 items of 8 pixels: four per row; value 6 is column 2 of row 1.
    std::string px;
    for (int i = 0; i < 32 * 16; ++i) px += RGBA(1, 255, 255, 255, 255);
    WritePNG(m_dir, "four.png", 32, 16, px);
    Write("map.tga", MapOf(1, 1, {6}));
    CCTileMapAtlas* map = CCTileMapAtlas::create((m_dir / "four.png").c_str(), (m_dir / "map.tga").c_str(), 8, 8);
    ASSERT_NE(nullptr, map);
    const ccV3F_C4B_T2F_Quad& q = map->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(0.5f, q.tl.texCoords.u);
    EXPECT_FLOAT_EQ(0.5f, q.tl.texCoords.v);
    EXPECT_FLOAT_EQ(1.0f, q.br.texCoords.v);
}

TEST_F(TileMapAtlasTest, CellsChangeInPlace) {
    CCTileMapAtlas* map = Make(MapOf(3, 2, {1, 0, 2, 0, 3, 0}));
    map->setTile(ccc3(2, 7, 8), CCPoint(1, 1));
    const ccColor3B cell = map->tileAt(CCPoint(1, 1));
    EXPECT_EQ(2, cell.r);
    EXPECT_EQ(7, cell.g);
    EXPECT_FLOAT_EQ(0, map->getTextureAtlas()->getQuads()[1].tl.texCoords.u);
    // Empty cells stay empty; cells outside the map read as empty and change nothing.
    map->setTile(ccc3(3, 0, 0), CCPoint(1, 0));
    EXPECT_EQ(0, map->tileAt(CCPoint(1, 0)).r);
    for (const CCPoint& p : {CCPoint(3, 0), CCPoint(0, 2), CCPoint(-1, 0), CCPoint(1e9f, 0)}) {
        map->setTile(ccc3(1, 1, 1), p);
        EXPECT_EQ(0, map->tileAt(p).r);
    }
    EXPECT_EQ(3u, map->getTextureAtlas()->getTotalQuads());
    map->releaseMap();
    EXPECT_EQ(nullptr, map->getTGAInfo());
    EXPECT_EQ(0, map->tileAt(CCPoint(0, 0)).r);
    map->setTile(ccc3(1, 1, 1), CCPoint(0, 0));
}

TEST_F(TileMapAtlasTest, ContentSizeAndOtherDepths) {
    CCTileMapAtlas* map = Make(MapOf(10, 8, std::vector<int>(80, 1)));
    ASSERT_NE(nullptr, map);
    EXPECT_TRUE(map->getContentSize().equals(CCSize(80, 64)));
    EXPECT_EQ(80u, map->getTextureAtlas()->getTotalQuads());
    CCTileMapAtlas* wide = Make(MapOf(2, 1, {0, 3}, 32));
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(1, wide->getItemsToRender());
    EXPECT_EQ(3, wide->tileAt(CCPoint(1, 0)).r);
}

TEST_F(TileMapAtlasTest, MapsItRefuses) {
    struct Case {
        const char* what;
        std::string tga;
    } cases[] = {
        {"16-bit", TGA(2, 1, 1, 16, Bytes({1, 2}))},
        {"grey", TGA(3, 1, 1, 8, Bytes({1}))},
        {"short", TGA(2, 2, 2, 24, Bytes({1, 2, 3}))},
        {"colour-mapped", TGA(1, 1, 1, 8, Bytes({1}))},
    };
    for (const Case& c : cases) EXPECT_EQ(nullptr, Make(c.tga)) << c.what;
    EXPECT_EQ(nullptr, CCTileMapAtlas::create((m_dir / "tiles.png").c_str(), (m_dir / "none.tga").c_str(), 8, 8));
    Write("ok.tga", MapOf(1, 1, {1}));
    EXPECT_EQ(nullptr, CCTileMapAtlas::create((m_dir / "tiles.png").c_str(), (m_dir / "ok.tga").c_str(), 0, 8));
}

TEST_F(TileMapAtlasTest, Drawn) {
    CCTileMapAtlas* map = Make(MapOf(2, 2, {1, 2, 0, 3}));
    ASSERT_NE(nullptr, map);
    PixelProjectionOnBlack();
    map->visit();
    // Row 0 of the map is the bottom row; item 1 is the top right tile of tiles.png.
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {{4, 4, kTileColours[1]}, {12, 4, kTileColours[2]}, {4, 12, 0x000000FF}, {12, 12, kTileColours[3]}};
    for (const Case& c : cases) EXPECT_EQ(c.colour, PixelAt(c.x, c.y)) << c.x << "," << c.y;
}

}  // namespace
