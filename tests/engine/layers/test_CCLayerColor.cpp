// Colour and gradient layers: their vertices and corner colours from the
// interpolation formula, size changes, vectors that are not finite, and the
// frame read back.
#include <cmath>
#include <limits>

#include "EngineLogCapture.h"
#include "LayerFixtures.h"
#include "layers/CCLayerColor.h"

using namespace e2d;

namespace {

typedef rztest::SceneGLTest LayerColorTest;

// Compares each channel of a float colour within 1e-4, naming the corner on failure.
void ExpectCorner(const ccColor4F& c, float r, float g, float b, float a, int k) {
    EXPECT_NEAR(r, c.r, 1e-4) << "corner " << k;
    EXPECT_NEAR(g, c.g, 1e-4) << "corner " << k;
    EXPECT_NEAR(b, c.b, 1e-4) << "corner " << k;
    EXPECT_NEAR(a, c.a, 1e-4) << "corner " << k;
}

TEST_F(LayerColorTest, ColourLayerCornersAndSizes) {
    CCLayerColor* plain = CCLayerColor::create();
    EXPECT_TRUE(plain->getContentSize().equals(CCSize(64, 64)));
    // A default colour layer is transparent black.
    ExpectCorner(plain->getSquareColors()[3], 0, 0, 0, 0, 3);

    // Byte channels divide by 255: 255 gives 1, 51 gives 0.2 and 102 gives 0.4, the same at every
    // corner.
    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 51, 0, 102), 30, 20);
    // The pointer stays valid after changeWidth, which rewrites the same vertices, as the checks
    // that follow show.
    const ccVertex2F* v = layer->getSquareVertices();
    // Vertex order is bottom-left, bottom-right, top-left, top-right.
    const float expected[4][2] = {{0, 0}, {30, 0}, {0, 20}, {30, 20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(expected[k][0], v[k].x) << k;
        EXPECT_FLOAT_EQ(expected[k][1], v[k].y) << k;
        ExpectCorner(layer->getSquareColors()[k], 1, 0.2f, 0, 0.4f, k);
    }
    layer->changeWidth(50);
    EXPECT_FLOAT_EQ(50, v[1].x);
    EXPECT_FLOAT_EQ(50, v[3].x);
    EXPECT_FLOAT_EQ(20, v[3].y);
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(50, 20)));
    // An opacity of 255 gives corner alpha 1, and the new colour reaches every corner.
    layer->setOpacity(255);
    layer->setColor(ccc3(0, 0, 255));
    ExpectCorner(layer->getSquareColors()[2], 0, 0, 1, 1, 2);
    ccBlendFunc blend = layer->getBlendFunc();
    EXPECT_EQ(GLenum(GL_SRC_ALPHA), blend.src);
    EXPECT_EQ(GLenum(GL_ONE_MINUS_SRC_ALPHA), blend.dst);
}

TEST_F(LayerColorTest, GradientCornersFollowTheVector) {
    // For the vector (0, -1) without compression, the bottom corners get lo ≈ 0.146 and the top
    // corners hi ≈ 0.854. Compression stretches these to 0 and 1. For (1, 1) the vector already
    // spans the corners, so both modes agree.
    const float hi = (1.4142135f + 1) / 2.828427f, lo = (1.4142135f - 1) / 2.828427f;
    struct Case {
        CCPoint vector;
        bool compressed;
        float t[4];  // share of the start colour per corner
    } cases[] = {
        {CCPoint(0, -1), true, {0, 0, 1, 1}},
        {CCPoint(0, -1), false, {lo, lo, hi, hi}},
        {CCPoint(1, 1), true, {1, 0.5f, 0.5f, 0}},
        {CCPoint(1, 1), false, {1, 0.5f, 0.5f, 0}},
    };
    // Start white (opacity 255), end black (opacity 0): a corner's share is its red and alpha.
    for (const Case& c : cases) {
        // White opaque to black transparent makes every channel of a corner equal its start share
        // t. For (0, -1) compressed, the bottom corners 0 and 1 get the end colour and the top
        // corners the start.
        CCLayerGradient* layer = CCLayerGradient::create(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), c.vector);
        layer->setCompressedInterpolation(c.compressed);
        for (int k = 0; k < 4; ++k) {
            ExpectCorner(layer->getSquareColors()[k], c.t[k], c.t[k], c.t[k], c.t[k], k);
        }
    }
    // Vector (0, 0): flat in the start colour at the layer's opacity.
    CCLayerGradient* flat = CCLayerGradient::create(ccc4(255, 0, 0, 10), ccc4(0, 255, 0, 255), CCPoint(0, 0));
    flat->setOpacity(51);
    // Alpha comes from the layer opacity, 51 / 255 = 0.2, not from the start opacity 10, which the
    // getter still reports.
    for (int k = 0; k < 4; ++k) ExpectCorner(flat->getSquareColors()[k], 1, 0, 0, 0.2f, k);
    EXPECT_EQ(10, flat->getStartOpacity());
    EXPECT_EQ(255, flat->getEndOpacity());
}

TEST_F(LayerColorTest, GradientVectorsThatAreNotFiniteAreRefused) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    CCLayerGradient* reference = CCLayerGradient::create(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), CCPoint(1, 1));
    // Huge components keep their direction.
    CCLayerGradient* huge = CCLayerGradient::create(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), CCPoint(1e30f, 1e30f));
    for (int k = 0; k < 4; ++k) {
        const ccColor4F& c = reference->getSquareColors()[k];
        ExpectCorner(huge->getSquareColors()[k], c.r, c.g, c.b, c.a, k);
    }
    // Not finite: refused with a log line, the corners unchanged.
    for (const CCPoint& bad : {CCPoint(nan, 1), CCPoint(1, inf), CCPoint(-inf, nan)}) {
        rztest::StdoutCapture capture;
        // A vector that is not finite is logged and ignored: the stored vector and the corners
        // keep their earlier values.
        huge->setVector(bad);
        EXPECT_NE(std::string::npos, capture.Take().find("not a finite number")) << bad.x << " " << bad.y;
        EXPECT_EQ(1e30f, huge->getVector().x);
        for (int k = 0; k < 4; ++k) {
            const ccColor4F& c = reference->getSquareColors()[k];
            ExpectCorner(huge->getSquareColors()[k], c.r, c.g, c.b, c.a, k);
        }
        // Creation with such a vector still succeeds, falls back to (0, -1), and yields no NaN
        // corner.
        CCLayerGradient* made = CCLayerGradient::create(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), bad);
        ASSERT_NE(nullptr, made);
        EXPECT_TRUE(made->getVector().equals(CCPoint(0, -1)));
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(std::isnan(made->getSquareColors()[k].r)) << k;
    }
}

TEST_F(LayerColorTest, FrameShowsTheLayersColours) {
    CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 32, 64);
    CCLayerGradient* gradient = CCLayerGradient::create(ccc4(0, 0, 255, 255), ccc4(0, 255, 0, 255));
    gradient->changeWidthAndHeight(32, 64);
    gradient->setPosition(CCPoint(32, 0));
    // Red fills the left half and the gradient the right half, at x from 32.
    Run({red, gradient});
    // PixelAt packs RGBA into one value: opaque red reads 0xFF0000FF.
    EXPECT_EQ(0xFF0000FFu, PixelAt(10, 30));
    unsigned top = PixelAt(48, 63), bottom = PixelAt(48, 0);
    // The start colour, blue, shows at the top and the end colour, green, at the bottom, as with
    // the default vector.
    EXPECT_GT(top & 0x0000FF00u, 0x0000F000u) << std::hex << top;        // blue at the top
    EXPECT_GT(bottom & 0x00FF0000u, 0x00F00000u) << std::hex << bottom;  // green at the bottom
}

// A layer of zero opacity changes nothing with the engine's blend, also over a
// depth-tested frame; with a blend that adds, its colour still shows.
TEST_F(LayerColorTest, TransparentLayerDrawsOnlyWhatItsBlendShows) {
    struct Case {
        const char* what;
        ccBlendFunc blend;
        bool depthTest;
        // These are expected with alpha forced to 0xFF, since the checks OR the read pixel with
        // 0xFF.
        unsigned onRed, onBlack;  // the pixels under the layer
    };
    const Case cases[] = {
        {"straight blend", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, false, 0xFF0000FFu, 0x000000FFu},
        {"straight blend, depth test", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, true, 0xFF0000FFu, 0x000000FFu},
        {"additive", {GL_ONE, GL_ONE}, false, 0xFFFF00FFu, 0x00FF00FFu},
    };
    for (const Case& c : cases) {
        CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 32, 64);
        // Green at alpha 0 covers the whole frame, over both the red half and the black half.
        CCLayerColor* green = CCLayerColor::create(ccc4(0, 255, 0, 0), 64, 64);
        green->setBlendFunc(c.blend);
        CCScene* scene = CCScene::create();
        scene->addChild(red);
        scene->addChild(green);
        m_pDirector->setDepthTest(c.depthTest);
        // Once a scene runs, later cases replace it rather than run another.
        if (m_pDirector->getRunningScene()) m_pDirector->replaceScene(scene);
        else m_pDirector->runWithScene(scene);
        m_pClock->step();
        // Restored at once so later frames and tests draw without the depth test.
        m_pDirector->setDepthTest(false);
        // With the straight blend, alpha 0 leaves red unchanged. With the additive blend, green
        // adds to it, giving 0xFFFF00FF, and to black, giving 0x00FF00FF.
        EXPECT_EQ(c.onRed, PixelAt(10, 30) | 0xFFu) << c.what << std::hex << PixelAt(10, 30);
        EXPECT_EQ(c.onBlack, PixelAt(48, 30) | 0xFFu) << c.what << std::hex << PixelAt(48, 30);
    }
}

}  // namespace
