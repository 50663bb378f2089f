// The progress timer: radial fans and bars from midpoint, change rate and
// direction, reversing a built bar, clamps, a timer without a sprite, and the
// shown part read back from the frame.
#include <cmath>
#include <vector>

#include "../effects/EffectsFixtures.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;

namespace {

// Helpers that reduce the timer's vertex buffer to unit-square points, so each case table can be
// written without reference to the sprite's pixel size.
class ProgressTimerTest : public rztest::EffectsGLTest {
protected:
    // A timer over a solid 64 × 64 sprite, so vertex positions are 64 × the unit point.
    static CCProgressTimer* Timer(CCProgressTimerType type) {
        CCProgressTimer* timer = CCProgressTimer::create(CCSprite::createWithTexture(Solid(64, 64, 255, 0, 0)));
        // The type is set after creation, so every timer starts from the default midpoint and
        // change rate that ClampsAndCaches reads back.
        timer->setType(type);
        return timer;
    }
    // The vertices as unit points.
    static std::vector<CCPoint> Points(CCProgressTimer* timer) {
        std::vector<CCPoint> points;
        // getVertexDataCount is the number of entries in getVertexData(). Only each entry's
        // position is kept; its colour and texture coordinates are ignored here.
        for (int i = 0; i < timer->getVertexDataCount(); ++i) {
            const ccVertex2F& v = timer->getVertexData()[i].vertices;
            // Dividing by 64 maps sprite-space positions back to the unit square. For example, a
            // vertex at (32, 64) becomes (0.5, 1).
            points.emplace_back(v.x / 64, v.y / 64);
        }
        return points;
    }
    static void ExpectPoints(const std::vector<CCPoint>& expected, CCProgressTimer* timer, const char* what) {
        const std::vector<CCPoint> actual = Points(timer);
        // Asserting on the size first stops the helper before the loop reads past the shorter
        // vector, and the failure names the case.
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            // A tolerance of 1e-4 in unit terms is about 0.0064 pixels on the 64-pixel sprite,
            // which absorbs float rounding in the interpolated edge points.
            EXPECT_NEAR(expected[i].x, actual[i].x, 1e-4f) << what << " vertex " << i;
            EXPECT_NEAR(expected[i].y, actual[i].y, 1e-4f) << what << " vertex " << i;
        }
    }
};

// One row of VertexTables: the settings are applied in the listed order, then the expected vertex
// list is compared.
struct ProgressCase {
    const char* what;
    CCProgressTimerType type;
    CCPoint midpoint, rate;
    bool reverse;
    float percentage;
    std::vector<CCPoint> vertices;  // unit points
};

// A radial case lists the centre, then the top centre where the sweep starts, then each corner
// passed, then the point where the sweep stops. Clockwise 25% from the top ends at the middle of
// the right edge, (1, 0.5).
TEST_F(ProgressTimerTest, VertexTables) {
    const CCPoint mid(0.5f, 0.5f), top(0.5f, 1), tr(1, 1), br(1, 0), bl(0, 0), tl(0, 1);
    const CCProgressTimerType radial = kCCProgressTimerTypeRadial, bar = kCCProgressTimerTypeBar;
    // At 12.5% the sweep covers 45 degrees, which from the top centre of a square lands exactly on
    // the top-right corner, so that fan has three vertices. For the reversed left-half bar, the
    // eight vertices are a zero-width pair at the left edge followed by the pair at x = 0.5 and
    // the right edge. What is covered therefore runs from 0.5 to 1, the complement of the forward
    // half.
    const ProgressCase cases[] = {
        {"radial quarter", radial, mid, {1, 1}, false, 25, {mid, top, tr, {1, 0.5f}}},
        {"radial through a corner", radial, mid, {1, 1}, false, 12.5f, {mid, top, tr}},
        {"radial full", radial, mid, {1, 1}, false, 100, {mid, top, tr, br, bl, tl, top}},
        {"radial reversed quarter", radial, mid, {1, 1}, true, 25, {mid, top, tl, {0, 0.5f}}},
        {"radial off-centre half", radial, {0.5f, 0}, {1, 1}, false, 50, {{0.5f, 0}, top, tr, br, {0.5f, 0}}},
        {"bar left half", bar, {0, 0}, {1, 0}, false, 50, {tl, bl, {0.5f, 1}, {0.5f, 0}}},
        {"bar bottom 30%", bar, {0, 0}, {0, 1}, false, 30, {{0, 0.3f}, bl, {1, 0.3f}, br}},
        {"bar empty at the centre", bar, mid, {1, 1}, false, 0, {mid, mid, mid, mid}},
        {"bar centred box",
         bar,
         mid,
         {1, 1},
         false,
         50,
         {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}}},
        {"bar reversed left half", bar, {0, 0}, {1, 0}, true, 50, {tl, bl, tl, bl, {0.5f, 1}, {0.5f, 0}, tr, br}},
    };
    for (const ProgressCase& c : cases) {
        CCProgressTimer* timer = Timer(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseProgress(c.reverse);
        timer->setPercentage(c.percentage);
        // An unchanged percentage is not rebuilt (ClampsAndCaches shows 40 followed by 40 leaving
        // no vertices). Passing through 1 forces a build at 0, which here gives four vertices at
        // the midpoint.
        if (c.percentage == 0) timer->setPercentage(1), timer->setPercentage(0);  // 0 is the stored value
        ExpectPoints(c.vertices, timer, c.what);
    }
}

// The vertex buffer is resized both ways across a direction change, 4 to 8 and back to 4, with the
// contents checked after each rebuild.
TEST_F(ProgressTimerTest, ReversingABuiltBarResizesItsVertices) {
    CCProgressTimer* timer = Timer(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(50);
    ASSERT_EQ(4, timer->getVertexDataCount());
    // The flag alone keeps the vertices until the next change, which must make room for 8.
    timer->setReverseDirection(true);
    EXPECT_EQ(4, timer->getVertexDataCount());
    // Reversed at 25%: a zero-width pair at the left edge, then the pair at x = 0.25 and the right
    // edge, covering the remaining three quarters.
    timer->setPercentage(25);
    ExpectPoints({{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}, {1, 1}, {1, 0}}, timer, "reversed");
    timer->setReverseDirection(false);
    timer->setPercentage(75);
    ExpectPoints({{0, 1}, {0, 0}, {0.75f, 1}, {0.75f, 0}}, timer, "forward again");
}

TEST_F(ProgressTimerTest, ClampsAndCaches) {
    CCProgressTimer* timer = Timer(kCCProgressTimerTypeRadial);
    // The defaults are midpoint (0.5, 0.5) and change rate (1, 1), and the content size is taken
    // from the 64 × 64 sprite.
    EXPECT_TRUE(timer->getMidpoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(timer->getBarChangeRate().equals(CCPoint(1, 1)));
    EXPECT_TRUE(timer->getContentSize().equals(CCSize(64, 64)));
    // Each midpoint coordinate is clamped to [0, 1] on its own, so (2, -1) becomes (1, 0).
    timer->setMidpoint(CCPoint(2, -1));
    EXPECT_TRUE(timer->getMidpoint().equals(CCPoint(1, 0)));
    // A coordinate that is no number keeps the one before.
    timer->setMidpoint(CCPoint(std::nanf(""), 0.25f));
    EXPECT_TRUE(timer->getMidpoint().equals(CCPoint(1, 0.25f)));
    timer->setMidpoint(CCPoint(0.5f, 0.5f));
    const float nan = std::nanf("");
    // Percentages clamp to [0, 100]: 150 gives 100 and -5 gives 0. A NaN keeps the previous 40, as
    // the midpoint does.
    for (const auto& c : {std::make_pair(150.f, 100.f), std::make_pair(-5.f, 0.f), std::make_pair(40.f, 40.f),
                          std::make_pair(nan, 40.f)}) {
        timer->setPercentage(c.first);
        EXPECT_FLOAT_EQ(c.second, timer->getPercentage()) << c.first;
    }
    // A new type discards the vertices; the same percentage does not rebuild them.
    timer->setType(kCCProgressTimerTypeBar);
    EXPECT_EQ(nullptr, timer->getVertexData());
    // 40 equals the stored value from the loop, so nothing is rebuilt even though the type change
    // discarded the vertices. 41 differs and builds the four bar vertices.
    timer->setPercentage(40);
    EXPECT_EQ(nullptr, timer->getVertexData());
    timer->setPercentage(41);
    EXPECT_EQ(4, timer->getVertexDataCount());
    // Colour comes from the sprite's quad into every vertex.
    timer->setOpacity(128);
    EXPECT_EQ(128, timer->getSprite()->getOpacity());
    // Index 3 is the last of the four bar vertices, so the new opacity has reached the end of the
    // buffer.
    EXPECT_EQ(128, timer->getVertexData()[3].colors.a);
}

TEST_F(ProgressTimerTest, WithoutASpriteNothingIsBuiltOrDrawn) {
    // A null sprite still yields a timer. The colour set on it is kept by the timer, as the green
    // component read back shows.
    CCProgressTimer* timer = CCProgressTimer::create(nullptr);
    ASSERT_NE(nullptr, timer);
    timer->setPercentage(50);
    EXPECT_EQ(nullptr, timer->getVertexData());
    timer->setColor(ccc3(1, 2, 3));
    EXPECT_EQ(2, timer->getColor().g);
    timer->setPosition(CCPoint(32, 32));
    Run({timer});
    const std::vector<unsigned char> px = Frame();
    // Starting at i = 3 and stepping by 4, px[i - 3] is the red byte of each pixel. No pixel of
    // the frame may carry red, the colour of the sprites used here.
    for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(0, px[i - 3]) << i;
    // A sprite given later draws once the percentage changes.
    timer->setSprite(CCSprite::createWithTexture(Solid(64, 64, 255, 0, 0)));
    timer->setPercentage(60);
    // Five is the radial count at 60%: the centre, the top, the top-right corner (reached at
    // 12.5%), the bottom-right corner (at 37.5%), and an end point short of the bottom-left corner
    // (at 62.5%).
    EXPECT_EQ(5, timer->getVertexDataCount());
}

// With the timer at (32, 32) covering pixels 0 to 63, the points (56, 56), (8, 56) and (8, 8) are
// its quadrant centres. A bar with rate (1, 0) and the default midpoint covers x from 16 to 48 at
// 50%, so it reaches none of them; reversed, it covers the rest and reaches all three.
TEST_F(ProgressTimerTest, DrawsTheShownPart) {
    struct Shown {
        CCProgressTimerType type;
        float percentage;
        bool reverse;
        bool topRight, topLeft, bottomLeft;  // quadrant centres drawn red
    };
    const Shown cases[] = {
        {kCCProgressTimerTypeRadial, 25, false, true, false, false},
        {kCCProgressTimerTypeRadial, 25, true, false, true, false},
        {kCCProgressTimerTypeRadial, 75, false, true, false, true},
        // Growing along x only: the middle half, then its complement.
        {kCCProgressTimerTypeBar, 50, false, false, false, false},
        {kCCProgressTimerTypeBar, 50, true, true, true, true},
    };
    Run({});
    for (const Shown& c : cases) {
        CCProgressTimer* timer = Timer(c.type);
        timer->setBarChangeRate(CCPoint(1, 0));
        timer->setReverseProgress(c.reverse);
        timer->setPercentage(c.percentage);
        timer->setPosition(CCPoint(32, 32));
        // The frame is cleared to transparent black before each case, so a red pixel can only come
        // from this timer's visit.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        timer->visit();
        const std::vector<unsigned char> px = Frame();
        // Only the red byte is tested, at offset 4 × (y × kWidth + x) in the RGBA frame.
        auto red = [&](int x, int y) { return px[size_t(y * kWidth + x) * 4] > 200; };
        EXPECT_EQ(c.topRight, red(56, 56)) << c.type << " " << c.percentage << " " << c.reverse;
        EXPECT_EQ(c.topLeft, red(8, 56)) << c.type << " " << c.percentage << " " << c.reverse;
        EXPECT_EQ(c.bottomLeft, red(8, 8)) << c.type << " " << c.percentage << " " << c.reverse;
    }
}

// At 50% from the left edge the bar covers x from 0 to 32, so (16, 32) is inside it and (48, 32)
// is outside. The reversed bar at 50% would cover the right half instead (see VertexTables).
TEST_F(ProgressTimerTest, DirectionFlagAloneDrawsTheBuiltBar) {
    Run({});
    CCProgressTimer* timer = Timer(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(50);
    timer->setPosition(CCPoint(32, 32));
    // The flag changes, the four vertices stay until the next change: they are
    // drawn as built, never as the reversed bar's eight.
    timer->setReverseDirection(true);
    ASSERT_EQ(4, timer->getVertexDataCount());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    timer->visit();
    const std::vector<unsigned char> px = Frame();
    auto red = [&](int x, int y) { return px[size_t(y * kWidth + x) * 4] > 200; };
    EXPECT_TRUE(red(16, 32));
    EXPECT_FALSE(red(48, 32));
}

TEST_F(ProgressTimerTest, RotatedFrameShowsTheUnrotatedImage) {
    Run({});
    // A 64 x 32 image stored on its side in a 32 x 64 texture: one half red, the other green.
    std::string px;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) px += y < 32 ? std::string("\xff\0\0\xff", 4) : std::string("\0\xff\0\xff", 4);
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 32, 64, CCSize(32, 64));
    texture->autorelease();
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 64, 32), true, CCPoint(0, 0), CCSize(64, 32));
    // Each node is drawn alone on a cleared frame at (32, 16), so the samples at x = 16 and x = 48
    // fall in the image's left and right halves.
    auto draw = [&](CCNode* node) {
        node->setPosition(CCPoint(32, 16));
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
        return Frame();
    };
    // Reduces a pixel to two characters, R or . for red above 128 and G or . for green above 128,
    // so that frames compare as short strings.
    auto at = [](const std::vector<unsigned char>& f, int x, int y) {
        const unsigned char* p = &f[size_t(y * kWidth + x) * 4];
        return (p[0] > 128 ? 'R' : '.') + std::string(p[1] > 128 ? "G" : ".");
    };
    const std::vector<unsigned char> sprite = draw(CCSprite::createWithSpriteFrame(frame));
    // If the two halves sampled the same, the later comparisons could not tell a rotated read from
    // an unrotated one.
    ASSERT_NE(at(sprite, 16, 16), at(sprite, 48, 16));  // the halves differ
    // The left half of the bar shows what the sprite shows there; the right half nothing.
    CCProgressTimer* timer = CCProgressTimer::create(CCSprite::createWithSpriteFrame(frame));
    timer->setType(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(50);
    const std::vector<unsigned char> bar = draw(timer);
    EXPECT_EQ(at(sprite, 16, 16), at(bar, 16, 16));
    // (16, 4) lies near the bottom edge. Matching there as well checks that the bar follows the
    // rotation in y as well as in x.
    EXPECT_EQ(at(sprite, 16, 4), at(bar, 16, 4));
    EXPECT_EQ("..", at(bar, 48, 16));
}

}  // namespace
