// Grids: mesh layout, texture coordinates, checked access, reuse, refused sizes
// and the capture texture of the window.
#include <cmath>

#include "EffectsFixtures.h"
#include "effects/CCActionGrid3D.h"

using namespace e2d;

namespace {

// The grid tests share the 64 × 64 effects window.
typedef rztest::EffectsGLTest GridTest;

TEST_F(GridTest, MeshLayoutsAndCaptureTexture) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(1, 1));
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(4u, grid->vertices().size());
    // A 1 × 1 grid has 2 × 2 shared points and one cell split into two triangles, (0, 2, 1) and
    // (2, 3, 1).
    EXPECT_EQ((std::vector<unsigned short>{0, 2, 1, 2, 3, 1}), grid->indices());
    // The capture of the 64 × 64 window.
    EXPECT_EQ(64u, grid->getTexture()->getPixelsWide());
    // The step is the window size divided by the grid size: 64 / 1 in each direction.
    EXPECT_TRUE(grid->getStep().equals(CCPoint(64, 64)));
    rztest::ExpectVertex(vertex3(64, 64, 0), grid->vertex(CCPoint(1, 1)), "top right");
    EXPECT_FALSE(grid->isActive());
    // A new grid is inactive and has no reuses left.
    EXPECT_EQ(0, grid->getReuseGrid());

    CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(2, 1));
    ASSERT_NE(nullptr, tiled);
    // Tiled grids do not share vertices: each tile owns four, and its two triangles (0, 1, 2) and
    // (1, 2, 3) are offset by 4 for the second tile.
    EXPECT_EQ((std::vector<unsigned short>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}), tiled->indices());
    // With two columns the step is 64 / 2 = 32, so tile (1, 0) starts at x = 32. Its single row
    // spans the full height, so tr is (64, 64).
    rztest::ExpectVertex(vertex3(32, 0, 0), tiled->tile(CCPoint(1, 0)).bl, "second tile");
    rztest::ExpectVertex(vertex3(64, 64, 0), tiled->tile(CCPoint(1, 0)).tr, "second tile");
}

TEST_F(GridTest, FlippedTextureTakesVFromTheTop) {
    // A 64 × 32 picture in a 64 × 64 texture.
    std::string px = rztest::RGBA(64 * 64, 0, 0, 0, 0);
    CCTexture2D* texture = new CCTexture2D();
    // The content fills only half the texture's height, so the largest v is 32 / 64 = 0.5.
    texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 32));
    texture->autorelease();
    for (bool flipped : {false, true}) {
        // Unflipped, v runs from 0 at the bottom point to 0.5 at the top; flipped, the two ends
        // swap.
        CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2), texture, flipped);
        ASSERT_NE(nullptr, grid);
        // Point (0, 0) is element 0, point (0, 2) element 2.
        EXPECT_FLOAT_EQ(flipped ? 0.5f : 0.0f, grid->texCoordinates()[0].v) << flipped;
        EXPECT_FLOAT_EQ(flipped ? 0.0f : 0.5f, grid->texCoordinates()[2].v) << flipped;
        // A tiled grid follows the same flip rule for its first vertex.
        CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(1, 1), texture, flipped);
        EXPECT_FLOAT_EQ(flipped ? 0.5f : 0.0f, tiled->texCoordinates()[0].v) << flipped;
    }
}

TEST_F(GridTest, AccessOutsideTheGridIsHarmless) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    CCTiledGrid3D* tiled = CCTiledGrid3D::create(CCSize(2, 2));
    // These points lie past the last index in each direction, below zero, far out of range, and
    // NaN.
    const CCPoint outside[] = {CCPoint(3, 0), CCPoint(0, 3), CCPoint(-1, 0), CCPoint(1e9f, 1e9f), CCPoint(NAN, 0)};
    for (const CCPoint& p : outside) {
        // Writes outside the grid are dropped, and reads there give a zero vertex.
        grid->setVertex(p, vertex3(9, 9, 9));
        rztest::ExpectVertex(vertex3(0, 0, 0), grid->vertex(p), "vertex outside");
        tiled->setTile(p, ccQuad3{});
        rztest::ExpectVertex(vertex3(0, 0, 0), tiled->originalTile(p).tr, "tile outside");
    }
    // Grid point (2, 2) exists, tile (2, 2) does not.
    rztest::ExpectVertex(vertex3(64, 64, 0), grid->originalVertex(CCPoint(2, 2)), "last point");
    // A 2 × 2 grid has points 0 to 2 along each side but tiles only 0 to 1, so tile (2, 2) reads
    // as zero.
    rztest::ExpectVertex(vertex3(0, 0, 0), tiled->tile(CCPoint(2, 2)).bl, "past the last tile");
}

TEST_F(GridTest, RefusedSizes) {
    const CCSize sizes[] = {CCSize(0, 1),   CCSize(1, -1),    CCSize(1.5f, 1),
                            CCSize(NAN, 1), CCSize(200, 200), CCSize(16385, 1)};
    for (const CCSize& s : sizes) {
        EXPECT_EQ(nullptr, CCGrid3D::create(s)) << s.width << "x" << s.height;
        EXPECT_EQ(nullptr, CCTiledGrid3D::create(s)) << s.width << "x" << s.height;
        EXPECT_EQ(nullptr, CCGridAction::create(1, s)) << s.width << "x" << s.height;
    }
    // A 128 × 128 tiled grid has 128 × 128 × 4 = 65536 vertices, and its highest index, 65535, is
    // the largest an unsigned short holds.
    EXPECT_NE(nullptr, CCTiledGrid3D::create(CCSize(128, 128)));
}

TEST_F(GridTest, ReuseCopiesTheShapeWhileReusesAreLeft) {
    CCGrid3D* grid = CCGrid3D::create(CCSize(1, 1));
    grid->setVertex(CCPoint(0, 0), vertex3(1, 2, 3));
    // The reuse count is 0, so reuse leaves the original vertices at their rest values.
    grid->reuse();
    rztest::ExpectVertex(vertex3(0, 0, 0), grid->originalVertex(CCPoint(0, 0)), "no reuse left");
    grid->setReuseGrid(2);
    // With reuses left, the current shape is copied into the originals and the count drops from 2
    // to 1.
    grid->reuse();
    rztest::ExpectVertex(vertex3(1, 2, 3), grid->originalVertex(CCPoint(0, 0)), "reused");
    EXPECT_EQ(1, grid->getReuseGrid());
}

// Where a bent mesh overlaps itself the nearer part shows: a page turned part way
// curls its right side over its own page, and at every pixel that two parts of the
// mesh cover, the frame shows the band of the part with the larger z (found on the
// CPU from the grid's own triangles). Eight vertical bands of the picture tell the
// parts apart.
TEST_F(GridTest, APageTurnShowsTheNearerLayerWhereItOverlapsItself) {
    // With a 2D projection, vertex x and y map straight to window pixels, which the CPU check
    // below relies on.
    m_pDirector->setProjection(kCCDirectorProjection2D);
    CCNode* picture = Node();
    for (int k = 0; k < 8; ++k) {
        // Band k is 8 pixels wide at x = 8k, with red 16 + 30k, so the red channel of a pixel
        // identifies its band.
        CCLayerColor* band = CCLayerColor::create(ccc4(GLubyte(16 + k * 30), 0, GLubyte(250 - k * 30), 255), 8, 64);
        band->setPosition(CCPoint(float(k * 8), 0));
        picture->addChild(band);
    }
    Run({picture});
    CCActionInterval* turn = CCPageTurn3D::create(1, CCSize(16, 16));
    turn->startWithTarget(picture);
    // Taking the turn to 0.9 curls the right side far enough to overlap the page; stepping the
    // clock then draws one frame.
    turn->update(0.9f);
    m_pClock->step();
    const std::vector<unsigned char> frame = Frame();
    CCGrid3D* grid = Grid3D(picture);
    ASSERT_NE(nullptr, grid);
    const std::vector<ccVertex3F>& vertices = grid->vertices();
    const std::vector<ccTex2F>& uvs = grid->texCoordinates();
    const std::vector<unsigned short>& indices = grid->indices();
    // Multiplying u by the texture width in pixels turns it into a picture x, and dividing by 8
    // gives the band.
    const float texWidth = float(grid->getTexture()->getPixelsWide());

    int nChecked = 0, nWrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The covering triangles' z and band at the pixel's centre, well inside each.
            float zNear = -1e9f, zFar = 1e9f;
            int nNearBand = -1, nFarBand = -1, nCovering = 0;
            bool bClear = true;
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const ccVertex3F &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                                 &c = vertices[indices[i + 2]];
                // Twice the triangle's signed area in screen x and y; near zero the triangle is
                // edge-on, and the divisions below would blow up.
                const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
                if (std::fabs(d) < 1e-4f) continue;
                // These are barycentric weights of the pixel centre; a negative weight means the
                // point is outside the triangle.
                const float l1 = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / d;
                const float l2 = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / d;
                const float l3 = 1 - l1 - l2;
                if (l1 < 0 || l2 < 0 || l3 < 0) continue;
                // A centre within 5 % of an edge may be rasterised onto either neighbour, so such
                // pixels are excluded from the check.
                if (l1 < 0.05f || l2 < 0.05f || l3 < 0.05f) bClear = false;
                ++nCovering;
                const float z = l1 * a.z + l2 * b.z + l3 * c.z;
                const float u = l1 * uvs[indices[i]].u + l2 * uvs[indices[i + 1]].u + l3 * uvs[indices[i + 2]].u;
                // For example, u = 0.3 in a 64-pixel texture gives 19.2 / 8, which is band 2.
                const int nBand = int(u * texWidth / 8);
                if (z > zNear) {
                    zNear = z;
                    nNearBand = nBand;
                }
                if (z < zFar) {
                    zFar = z;
                    nFarBand = nBand;
                }
            }
            // A pixel is checked only where two layers clearly cover it, they are at least 1 apart
            // in z, they show different bands, and the near band lies inside the picture.
            if (nCovering < 2 || !bClear || zNear - zFar < 1 || nNearBand == nFarBand || nNearBand > 7) continue;
            ++nChecked;
            // This inverts the red ramp: for example, red 106 gives (106 - 16) / 30 = 3.
            const int nShown = int(std::lround((frame[(size_t(y) * kWidth + x) * 4] - 16) / 30.0));
            if (nShown != nNearBand) ++nWrong;
        }
    }
    EXPECT_GT(nChecked, 20) << "the turn leaves too little overlap to look at";
    // At least 21 pixels must be judged, and no more than one in twenty may show the farther
    // layer.
    EXPECT_LE(nWrong, nChecked / 20) << nWrong << " of " << nChecked << " overlapped pixels show the farther layer";
}

}  // namespace
