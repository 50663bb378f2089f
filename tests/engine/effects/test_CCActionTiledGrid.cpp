// Tile effects: reproducible shuffles, turning tiles off, fading towards corners
// and edges, splits, waves and jumps, and the ranges that do nothing.
#include <cstring>
#include <functional>
#include <limits>

#include "EffectsFixtures.h"
#include "effects/CCActionTiledGrid.h"

using namespace e2d;

namespace {

// Every test below runs on the effects fixture, whose window is 64 × 64 pixels, so a 4 × 4 grid
// has cells 16 pixels on a side.
typedef rztest::EffectsGLTest TiledEffectTest;

// A tile counts as off when both its bl and tr corners sit at the origin; checking tr as well
// keeps tile (0, 0), whose bl is the origin but whose tr is (16, 16), from being taken for an off
// tile.
bool IsOff(const ccQuad3& q) { return q.bl.x == 0 && q.tr.x == 0 && q.tr.y == 0 && q.bl.y == 0; }

// The node's grid must be a CCTiledGrid3D, because the result of the cast is used without a check.
std::vector<ccQuad3> Tiles(CCNode* node) { return dynamic_cast<CCTiledGrid3D*>(node->getGrid())->tiles(); }

bool SameTiles(const std::vector<ccQuad3>& a, const std::vector<ccQuad3>& b) {
    // Sizes are compared first so that memcmp never reads past the shorter vector; the comparison
    // is bitwise, so the tiles must match exactly and not just within a tolerance.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ccQuad3)) == 0;
}

TEST_F(TiledEffectTest, ShuffleWithASeedIsReproducible) {
    std::vector<ccQuad3> runs[2];
    for (auto& run : runs) {
        CCNode* node = Node();
        // Seed 1 is applied at time 1 on a fresh node each pass, so both runs start from the same
        // rest layout.
        Apply(CCShuffleTiles::create(1, CCSize(4, 4), 1), node, 1);
        run = Tiles(node);
    }
    EXPECT_TRUE(SameTiles(runs[0], runs[1]));
    // At 1 every tile sits on another cell's rest place, each place taken once.
    std::vector<int> taken(16, 0);
    for (const ccQuad3& q : runs[0]) {
        // Dividing by the 16-pixel cell gives the cell a corner sits on; for example bl (16, 32)
        // lands in column 1, row 2.
        const int column = int(q.bl.x / 16), row = int(q.bl.y / 16);
        ASSERT_TRUE(column >= 0 && column < 4 && row >= 0 && row < 4);
        ++taken[size_t(column * 4 + row)];
    }
    // A count of exactly one per place means the shuffle moved the tiles as a permutation, with no
    // place left empty or doubled.
    EXPECT_EQ(std::vector<int>(16, 1), taken);
    // At 0 every tile is home.
    CCNode* node = Node();
    Apply(CCShuffleTiles::create(1, CCSize(4, 4), 1), node, 0);
    // Tile (1, 2) rests at (1 × 16, 2 × 16) = (16, 32).
    rztest::ExpectVertex(vertex3(16, 32, 0), Tiled(node)->tile(CCPoint(1, 2)).bl, "home at 0");
}

TEST_F(TiledEffectTest, TurnOffTilesVanishInASeededOrder) {
    std::vector<ccQuad3> runs[2];
    for (auto& run : runs) {
        CCNode* node = Node();
        // No seed is given, and half way through 16 tiles, 0.5 × 16 = 8 of them must be off.
        Apply(CCTurnOffTiles::create(1, CCSize(4, 4)), node, 0.5f);
        run = Tiles(node);
        int off = 0;
        for (const ccQuad3& q : run) off += IsOff(q) ? 1 : 0;
        EXPECT_EQ(8, off);
    }
    EXPECT_TRUE(SameTiles(runs[0], runs[1])) << "seed 0 by default";
}

TEST_F(TiledEffectTest, FadesAndSplitsPlaceTilesByTheirRules) {
    struct Case {
        const char* name;
        std::function<CCTiledGrid3DAction*()> make;
        float t;
        CCPoint tile;
        ccQuad3 expected;  // bl and tr compared
    };
    // Builds a quad in bl, br, tl, tr order from two corners, with one z for all four vertices.
    auto quad = [](float x1, float y1, float x2, float y2, float z = 0) {
        return ccQuad3{vertex3(x1, y1, z), vertex3(x2, y1, z), vertex3(x1, y2, z), vertex3(x2, y2, z)};
    };
    // An all-zero quad, which is what a turned-off tile reads as.
    const ccQuad3 off{};
    // Split rows at 1 move an even row a full 64-pixel width left (x from -64 to 0) and an odd row
    // right (64 to 128). Two split columns are 32 wide; at 0.5 the odd one rises half of 64, so y
    // runs from 32 to 96. For the jump cases, tile (1, 1) has an even coordinate sum and reaches z
    // = 10, while (1, 2) has an odd sum and reaches -10.
    const Case cases[] = {
        {"fade TR at 0 shows all", [] { return CCFadeOutTRTiles::create(1, CCSize(4, 4)); }, 0, CCPoint(3, 3),
         quad(48, 48, 64, 64)},
        {"fade TR turns (0,0) off at once", [] { return CCFadeOutTRTiles::create(1, CCSize(4, 4)); }, 0.01f,
         CCPoint(0, 0), off},
        // (1 + 1) / (8 × 0.5) = 0.5: shrinks by (1 - 0.5^6) of half a cell.
        {"fade TR shrinks a far tile", [] { return CCFadeOutTRTiles::create(1, CCSize(4, 4)); }, 0.5f,
         CCPoint(1, 1),
         quad(16 + 8 * (1 - powf(0.5f, 6)), 16 + 8 * (1 - powf(0.5f, 6)), 32 - 8 * (1 - powf(0.5f, 6)),
              32 - 8 * (1 - powf(0.5f, 6)))},
        {"fade BL keeps (0,0)", [] { return CCFadeOutBLTiles::create(1, CCSize(4, 4)); }, 1, CCPoint(0, 0),
         quad(0, 0, 16, 16)},
        {"fade BL at 1 turns the rest off", [] { return CCFadeOutBLTiles::create(1, CCSize(4, 4)); }, 1,
         CCPoint(2, 1), off},
        {"fade up shrinks only vertically", [] { return CCFadeOutUpTiles::create(1, CCSize(4, 4)); }, 0.5f,
         CCPoint(3, 1), quad(48, 16 + 8 * (1 - powf(0.5f, 6)), 64, 32 - 8 * (1 - powf(0.5f, 6)))},
        {"fade down keeps row 0", [] { return CCFadeOutDownTiles::create(1, CCSize(4, 4)); }, 1, CCPoint(2, 0),
         quad(32, 0, 48, 16)},
        {"split rows: even row left", [] { return CCSplitRows::create(1, 4); }, 1, CCPoint(0, 2),
         quad(-64, 32, 0, 48)},
        {"split rows: odd row right", [] { return CCSplitRows::create(1, 4); }, 1, CCPoint(0, 1),
         quad(64, 16, 128, 32)},
        {"split cols: odd column up", [] { return CCSplitCols::create(1, 2); }, 0.5f, CCPoint(1, 0),
         quad(32, 32, 64, 96)},
        {"waves tiles stay flat", [] { return CCWavesTiles3D::create(1, CCSize(4, 4), 1, 10); }, 0, CCPoint(1, 2),
         quad(16, 32, 32, 48, sinf(0.48f) * 10)},
        {"jump: even tile", [] { return CCJumpTiles3D::create(1, CCSize(4, 4), 1, 10); }, 0.25f, CCPoint(1, 1),
         quad(16, 16, 32, 32, 10)},
        {"jump: odd tile opposite", [] { return CCJumpTiles3D::create(1, CCSize(4, 4), 1, 10); }, 0.25f,
         CCPoint(1, 2), quad(16, 32, 32, 48, -10)},
        {"shaky range 0 does nothing", [] { return CCShakyTiles3D::create(1, CCSize(4, 4), 0, true); }, 0.5f,
         CCPoint(1, 1), quad(16, 16, 32, 32)},
        {"shattered range 0 does nothing", [] { return CCShatteredTiles3D::create(1, CCSize(4, 4), 0, true); },
         0.5f, CCPoint(1, 1), quad(16, 16, 32, 32)},
    };
    for (const Case& c : cases) {
        CCNode* node = Node();
        // Each case builds a new action through its factory, so no state carries over from an
        // earlier case.
        CCTiledGrid3DAction* action = c.make();
        ASSERT_NE(nullptr, action) << c.name;
        Apply(action, node, c.t);
        // This stops the case before Tiled(node) is dereferenced when no tiled grid was attached.
        ASSERT_NE(nullptr, Tiled(node)) << c.name;
        const ccQuad3 q = Tiled(node)->tile(c.tile);
        // Only the bl and tr corners are compared, within 1e-2, which absorbs the rounding in the
        // powf-based expected values.
        rztest::ExpectVertex(c.expected.bl, q.bl, c.name, 1e-2f);
        rztest::ExpectVertex(c.expected.tr, q.tr, c.name, 1e-2f);
    }
}

TEST_F(TiledEffectTest, ShatterLandsOnce) {
    CCNode* node = Node();
    CCShatteredTiles3D* shatter = CCShatteredTiles3D::create(1, CCSize(4, 4), 5, false);
    // At 0.1 the shatter has already placed its tiles; the later update at 0.9 must leave every
    // tile exactly where it is.
    Apply(shatter, node, 0.1f);
    const std::vector<ccQuad3> landed = Tiles(node);
    shatter->update(0.9f);
    EXPECT_TRUE(SameTiles(landed, Tiles(node)));
}

TEST_F(TiledEffectTest, ShakeOfTheLargestRangeStaysWithinIt) {
    // Twice the range does not fit an int: the offset must still come out within ±range.
    const int kRange = std::numeric_limits<int>::max();
    CCNode* node = Node();
    // In a 2 × 2 grid the cells are 32 pixels, so tile (1, 1) rests with bl.x = 32 and z = 0. The
    // distance from those values is therefore the shake's offset.
    Apply(CCShakyTiles3D::create(1, CCSize(2, 2), kRange, true), node, 0.5f);
    const ccQuad3 q = Tiled(node)->tile(CCPoint(1, 1));
    EXPECT_LE(fabsf(q.bl.x - 32), float(kRange));
    EXPECT_LE(fabsf(q.tr.z), float(kRange));
}

TEST_F(TiledEffectTest, TileHelpersOutsideAGridAreHarmless) {
    CCShuffleTiles* shuffle = CCShuffleTiles::create(1, CCSize(2, 2), 3);
    // Before startWithTarget there is no grid to measure, and the delta width comes out 0.
    EXPECT_EQ(0, shuffle->getDelta(CCSize(1, 1)).width) << "not started";
    shuffle->placeTile(CCPoint(0, 0), nullptr);
    CCTurnOffTiles* turnOff = CCTurnOffTiles::create(1, CCSize(2, 2), 3);
    // Called with no target yet; the following read must still give a zero vertex.
    turnOff->turnOffTile(CCPoint(5, 5));
    rztest::ExpectVertex(vertex3(0, 0, 0), turnOff->tile(CCPoint(0, 0)).tr, "no target");
    CCNode* node = Node();
    // Applied at time 0, so no tile is turned off yet. The out-of-range coordinates below, past
    // the end and negative, must leave tile (1, 1) with tr at (64, 64).
    Apply(turnOff, node, 0);
    turnOff->turnOffTile(CCPoint(5, 5));
    turnOff->turnOffTile(CCPoint(-1, 0));
    rztest::ExpectVertex(vertex3(64, 64, 0), turnOff->tile(CCPoint(1, 1)).tr, "untouched");
}

}  // namespace
