// The clipping node: everything unclipped on a frame buffer without stencil
// bits; on one with stencil bits (a render texture) the clip, inverted, without
// or with an invisible stencil, nested levels, and the alpha threshold.
#include "../effects/EffectsFixtures.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "misc/CCClippingNode.h"
#include "misc/CCRenderTexture.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace {

// Lets a test read the stencil bits again for the frame buffer bound now.
struct ClippingProbe : CCClippingNode {
    static void forgetStencilBits() { s_nStencilBits = -1; }
};

class ClippingNodeTest : public rztest::EffectsGLTest {
protected:
    static CCNode* Layer(const ccColor4B& colour, float x, float y, float w, float h) {
        CCLayerColor* layer = CCLayerColor::create(colour, w, h);
        layer->setPosition(CCPoint(x, y));
        return layer;
    }
    static CCNode* Red() { return Layer(ccc4(255, 0, 0, 255), 0, 0, kWidth, kHeight); }
    // Which quadrant centres are red: bottom-left, bottom-right, top-left, top-right.
    static std::string Quadrants(const std::vector<unsigned char>& px) {
        std::string s;
        for (int k = 0; k < 4; ++k) {
            const int x = k % 2 ? 48 : 16, y = k / 2 ? 48 : 16;
            const unsigned char* p = &px[size_t(y * kWidth + x) * 4];
            s += p[1] > 100 ? 'g' : (p[0] > 100 ? 'R' : '.');
        }
        return s;
    }
    // Visits the node into a 64 × 64 texture with a stencil buffer; the pixels bottom-up.
    static std::vector<unsigned char> DrawWithStencil(CCRenderTexture* rt, CCNode* node) {
        rt->beginWithClear(0, 0, 0, 0);
        node->visit();
        rt->endToLua();
        CCImage* image = rt->newCCImage(false);
        std::vector<unsigned char> px(image->getData(), image->getData() + kWidth * kHeight * 4);
        delete image;
        return px;
    }
};

TEST_F(ClippingNodeTest, UnclippedWithoutStencilBits) {
    GLint bits = -1;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (bits != 0) GTEST_SKIP() << "the test surface has stencil bits";
    Run({});
    ClippingProbe::forgetStencilBits();
    for (bool withStencil : {false, true}) {
        for (bool inverted : {false, true}) {
            CCClippingNode* clip = withStencil ? CCClippingNode::create(Layer(ccc4(0, 255, 0, 255), 0, 0, 32, 32))
                                               : CCClippingNode::create();
            ASSERT_NE(nullptr, clip);
            clip->setInverted(inverted);
            clip->addChild(Red());
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            clip->visit();
            // The children everywhere, the stencil nowhere.
            EXPECT_EQ("RRRR", Quadrants(Frame())) << withStencil << inverted;
        }
    }
}

TEST_F(ClippingNodeTest, EntersAndExitsWithoutAStencil) {
    CCClippingNode* clip = CCClippingNode::create();
    CCNode* child = CCNode::create();
    child->retain();
    clip->addChild(child);
    CCScene* scene = Run({clip});
    EXPECT_TRUE(child->isRunning());
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_FALSE(child->isRunning());
    child->release();
}

TEST_F(ClippingNodeTest, StencilsLeadingBackEnterAndExitOnce) {
    enum Cycle { kItself, kParent, kEachOther };
    CCScene* scene = Run({});
    for (Cycle cycle : {kItself, kParent, kEachOther}) {
        CCNode* parent = CCNode::create();
        parent->retain();
        CCClippingNode* clip = CCClippingNode::create();
        CCClippingNode* other = CCClippingNode::create(clip);
        other->retain();
        parent->addChild(clip);
        clip->setStencil(cycle == kItself ? static_cast<CCNode*>(clip) : cycle == kParent ? parent : other);
        scene->addChild(parent);
        EXPECT_TRUE(clip->isRunning()) << cycle;
        if (cycle == kEachOther) {
            EXPECT_TRUE(other->isRunning());
        }
        scene->removeAllChildrenWithCleanup(true);
        EXPECT_FALSE(clip->isRunning()) << cycle;
        EXPECT_FALSE(parent->isRunning()) << cycle;
        clip->setStencil(nullptr);  // the cycles of references go with the stencil
        other->release();
        parent->release();
    }
}

// A stencil that drops itself from its clipping node when it leaves the scene.
class LeavingStencil : public CCNode {
public:
    CCClippingNode* m_pClip = nullptr;
    void onExit() override {
        m_pClip->setStencil(nullptr);
        CCNode::onExit();  // still running on this node
    }
};

TEST_F(ClippingNodeTest, StencilReplacedWhileLeavingLivesThroughTheCall) {
    CCScene* scene = Run({});
    CCClippingNode* clip = CCClippingNode::create();
    LeavingStencil* stencil = new LeavingStencil();
    stencil->init();
    stencil->m_pClip = clip;
    clip->setStencil(stencil);
    stencil->release();  // the clipping node holds the only reference
    scene->addChild(clip);
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(nullptr, clip->getStencil());
}

TEST_F(ClippingNodeTest, ClipsOnAFrameBufferWithStencil) {
    Run({});
    CCRenderTexture* rt = CCRenderTexture::create(kWidth, kHeight, kCCTexture2DPixelFormat_RGBA8888,
                                                  GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(nullptr, rt);
    rt->begin();
    ClippingProbe::forgetStencilBits();
    CCClippingNode::create();  // reads the bits of the texture's frame buffer
    rt->endToLua();

    struct Case {
        const char* what;
        bool stencil, visible, inverted;
        const char* shown;
        GLubyte alpha;  // of the stencil layer: a transparent one still writes the stencil
    };
    const Case cases[] = {
        {"inside", true, true, false, "R...", 255},
        {"outside", true, true, true, ".RRR", 255},
        {"inside a transparent stencil", true, true, false, "R...", 0},
        {"outside a transparent stencil", true, true, true, ".RRR", 0},
        {"no stencil", false, true, false, "....", 255},
        {"no stencil, inverted", false, true, true, "RRRR", 255},
        {"invisible stencil", true, false, false, "....", 255},
        {"invisible stencil, inverted", true, false, true, "RRRR", 255},
    };
    for (const Case& c : cases) {
        CCNode* stencil = Layer(ccc4(0, 255, 0, c.alpha), 0, 0, 32, 32);
        stencil->setVisible(c.visible);
        CCClippingNode* clip = c.stencil ? CCClippingNode::create(stencil) : CCClippingNode::create();
        clip->setInverted(c.inverted);
        clip->addChild(Red());
        EXPECT_EQ(c.shown, Quadrants(DrawWithStencil(rt, clip))) << c.what;
    }

    // Nested: the bottom half, and inside it the left half.
    CCClippingNode* outer = CCClippingNode::create(Layer(ccc4(0, 255, 0, 255), 0, 0, kWidth, 32));
    CCClippingNode* inner = CCClippingNode::create(Layer(ccc4(0, 255, 0, 255), 0, 0, 32, kHeight));
    inner->addChild(Red());
    outer->addChild(inner);
    EXPECT_EQ("R...", Quadrants(DrawWithStencil(rt, outer)));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));  // put back as it was

    // Eight levels use the eight bits; a ninth clipping to a quadrant draws unclipped.
    for (int levels : {8, 9}) {
        CCNode* innermost = Red();
        for (int level = levels; level >= 1; --level) {
            const float side = level == levels ? 32.f : float(kWidth);
            CCClippingNode* clip = CCClippingNode::create(Layer(ccc4(0, 255, 0, 255), 0, 0, side, side));
            clip->addChild(innermost);
            innermost = clip;
        }
        EXPECT_EQ(levels == 9 ? "RRRR" : "R...", Quadrants(DrawWithStencil(rt, innermost))) << levels;
    }
}

TEST_F(ClippingNodeTest, AlphaThreshold) {
    Run({});
    CCRenderTexture* rt = CCRenderTexture::create(kWidth, kHeight, kCCTexture2DPixelFormat_RGBA8888,
                                                  GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(nullptr, rt);
    rt->begin();
    ClippingProbe::forgetStencilBits();
    CCClippingNode::create();
    rt->endToLua();

    // A stencil sprite whose left half is opaque and right half transparent.
    std::string px;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) px += x < kWidth / 2 ? std::string("\xff\xff\xff\xff", 4) : std::string(4, '\0');
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, kWidth, kHeight,
                          CCSize(float(kWidth), float(kHeight)));
    texture->autorelease();
    CCGLProgram* alphaTest = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);

    for (float threshold : {1.f, 0.5f}) {
        CCSprite* stencil = CCSprite::createWithTexture(texture);
        stencil->setPosition(CCPoint(kWidth / 2.f, kHeight / 2.f));
        CCClippingNode* clip = CCClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->addChild(Red());
        EXPECT_EQ(threshold < 1 ? "R.R." : "RRRR", Quadrants(DrawWithStencil(rt, clip))) << threshold;
        EXPECT_EQ(threshold < 1, stencil->getShaderProgram() == alphaTest) << threshold;
    }
}

}  // namespace
