// Grids: mesh layout, texture coordinates, checked access, reuse, refused sizes
// and the capture texture of the window.
#include "EffectsFixtures.h"

using namespace e2d;

namespace {

typedef rztest::EffectsGLTest GridTest;

TEST_F(GridTest, MeshLayoutsAndCaptureTexture) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(1, 1));
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(4u, grid->vertices().size());
    EXPECT_EQ((std::vector<unsigned short>{0, 2, 1, 2, 3, 1}), grid->indices());
    // The capture of the 64 × 64 window.
    EXPECT_EQ(64u, grid->getTexture()->getPixelsWide());
    EXPECT_TRUE(grid->getStep().equals(CCPoint(64, 64)));
    rztest::ExpectVertex(vertex3(64, 64, 0), grid->vertex(CCPoint(1, 1)), "top right");
    EXPECT_FALSE(grid->isActive());
    EXPECT_EQ(0, grid->getReuseGrid());

    CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(2, 1));
    ASSERT_NE(nullptr, tiled);
    EXPECT_EQ((std::vector<unsigned short>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}), tiled->indices());
    rztest::ExpectVertex(vertex3(32, 0, 0), tiled->tile(CCPoint(1, 0)).bl, "second tile");
    rztest::ExpectVertex(vertex3(64, 64, 0), tiled->tile(CCPoint(1, 0)).tr, "second tile");
}

TEST_F(GridTest, FlippedTextureTakesVFromTheTop) {
    // A 64 × 32 picture in a 64 × 64 texture.
    std::string px = rztest::RGBA(64 * 64, 0, 0, 0, 0);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 32));
    texture->autorelease();
    for (bool flipped : {false, true}) {
        CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2), texture, flipped);
        ASSERT_NE(nullptr, grid);
        // Point (0, 0) is element 0, point (0, 2) element 2.
        EXPECT_FLOAT_EQ(flipped ? 0.5f : 0.0f, grid->texCoordinates()[0].v) << flipped;
        EXPECT_FLOAT_EQ(flipped ? 0.0f : 0.5f, grid->texCoordinates()[2].v) << flipped;
        CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(1, 1), texture, flipped);
        EXPECT_FLOAT_EQ(flipped ? 0.5f : 0.0f, tiled->texCoordinates()[0].v) << flipped;
    }
}

TEST_F(GridTest, AccessOutsideTheGridIsHarmless) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(2, 2));
    const CCPoint outside[] = {CCPoint(3, 0), CCPoint(0, 3), CCPoint(-1, 0), CCPoint(1e9f, 1e9f),
                               CCPoint(NAN, 0)};
    for (const CCPoint& p : outside) {
        grid->setVertex(p, vertex3(9, 9, 9));
        rztest::ExpectVertex(vertex3(0, 0, 0), grid->vertex(p), "vertex outside");
        tiled->setTile(p, ccQuad3{});
        rztest::ExpectVertex(vertex3(0, 0, 0), tiled->originalTile(p).tr, "tile outside");
    }
    // Grid point (2, 2) exists, tile (2, 2) does not.
    rztest::ExpectVertex(vertex3(64, 64, 0), grid->originalVertex(CCPoint(2, 2)), "last point");
    rztest::ExpectVertex(vertex3(0, 0, 0), tiled->tile(CCPoint(2, 2)).bl, "past the last tile");
}

TEST_F(GridTest, RefusedSizes) {
    const CCSize sizes[] = {CCSize(0, 1), CCSize(1, -1), CCSize(1.5f, 1), CCSize(NAN, 1), CCSize(200, 200),
                            CCSize(16385, 1)};
    for (const CCSize& s : sizes) {
        EXPECT_EQ(nullptr, CCGrid3D::create(s)) << s.width << "x" << s.height;
        EXPECT_EQ(nullptr, CCTiledGrid3D::create(s)) << s.width << "x" << s.height;
        EXPECT_EQ(nullptr, CCGridAction::create(1, s)) << s.width << "x" << s.height;
    }
    EXPECT_NE(nullptr, CCTiledGrid3D::create(CCSize(128, 128)));
}

TEST_F(GridTest, ReuseCopiesTheShapeWhileReusesAreLeft) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(1, 1));
    grid->setVertex(CCPoint(0, 0), vertex3(1, 2, 3));
    grid->reuse();
    rztest::ExpectVertex(vertex3(0, 0, 0), grid->originalVertex(CCPoint(0, 0)), "no reuse left");
    grid->setReuseGrid(2);
    grid->reuse();
    rztest::ExpectVertex(vertex3(1, 2, 3), grid->originalVertex(CCPoint(0, 0)), "reused");
    EXPECT_EQ(1, grid->getReuseGrid());
}

}  // namespace
