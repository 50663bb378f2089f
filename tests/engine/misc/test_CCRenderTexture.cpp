// The render texture: sizes and the sprite that shows it, capturing a layer, the
// image read back (flipped and not), files written and read back with libpng,
// save names confined to the writable directory, the automatic draw, and the
// texture kept when its sprite is replaced or shows another texture.
#include <png.h>

#include <functional>

#include "../effects/EffectsFixtures.h"
#include "EngineLogCapture.h"
#include "misc/CCRenderTexture.h"
#include "platform/CCHostConfig.h"

using namespace e2d;

namespace {

typedef rztest::EffectsGLTest RenderTextureTest;

// The RGBA pixels of a PNG file, or empty.
std::vector<unsigned char> ReadPNG(const std::string& path, unsigned* w, unsigned* h) {
    // The simplified libpng API needs a zeroed png_image with its version set before begin_read.
    // The RGBA format set afterwards has libpng convert whatever the file holds to 8-bit RGBA.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    // The arguments are a null background, a row stride of 0 for tightly packed rows, and no
    // colormap. On failure the empty vector is returned and w and h are left untouched.
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return px;
}

// Draws a colour layer of the given size into the texture.
void Capture(CCRenderTexture* rt, const ccColor4B& colour, float w, float h) {
    CCLayerColor* layer = CCLayerColor::create(colour, w, h);
    // The clear to transparent comes first, so the texture holds only the layer. The layer sits at
    // the origin and covers the bottom-left w × h pixels.
    rt->beginWithClear(0, 0, 0, 0);
    layer->visit();
    rt->endToLua();
}

TEST_F(RenderTextureTest, SizesAndSprite) {
    CCRenderTexture* rt = CCRenderTexture::create(100, 50);
    ASSERT_NE(nullptr, rt);
    CCTexture2D* texture = rt->getSprite()->getTexture();
    // The sprite shows the texture at the requested pixel size. It is flipped with y scale -1 and
    // blends with one and one minus source alpha.
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(CCSize(100, 50)));
    EXPECT_FLOAT_EQ(-1, rt->getSprite()->getScaleY());
    EXPECT_EQ(GLenum(GL_ONE), rt->getSprite()->getBlendFunc().src);
    EXPECT_EQ(GLenum(GL_ONE_MINUS_SRC_ALPHA), rt->getSprite()->getBlendFunc().dst);
    EXPECT_EQ(rt, rt->getSprite()->getParent());

    // The content scale factor is read when the texture is made: at 2, the 20 × 10 request becomes
    // 40 × 20 pixels. It is reset to 1 at once.
    m_pDirector->setContentScaleFactor(2);
    CCRenderTexture* doubled = CCRenderTexture::create(20, 10, kCCTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES);
    m_pDirector->setContentScaleFactor(1);
    ASSERT_NE(nullptr, doubled);
    EXPECT_TRUE(doubled->getSprite()->getTexture()->getContentSizeInPixels().equals(CCSize(40, 20)));
    // A zero dimension yields no render texture at all.
    EXPECT_EQ(nullptr, CCRenderTexture::create(0, 10));
    // A colour format as the depth buffer leaves the framebuffer incomplete.
    GLint before = -1, after = -2;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    EXPECT_EQ(nullptr, CCRenderTexture::create(8, 8, kCCTexture2DPixelFormat_RGBA8888, GL_RGBA4));
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(before, after) << "the binding before is restored";
}

TEST_F(RenderTextureTest, CapturesAndReadsBack) {
    CCRenderTexture* rt = CCRenderTexture::create(16, 8);
    // The lower half red: rows 0..3 from the bottom.
    Capture(rt, ccc4(255, 0, 0, 255), 16, 4);
    // Each row is 16 × 4 = 64 bytes, so redRow × 64 is that row's first red byte and +3 its alpha.
    // With flip, row 0 is the top of the texture, so the red lower half ends at row 7; without
    // flip, row 0 is red.
    for (bool flip : {true, false}) {
        CCImage* image = rt->newCCImage(flip);
        ASSERT_NE(nullptr, image);
        ASSERT_EQ(16, image->getWidth());
        ASSERT_EQ(8, image->getHeight());
        const unsigned char* px = image->getData();
        const int redRow = flip ? 7 : 0, clearRow = flip ? 0 : 7;
        EXPECT_EQ(255, px[redRow * 64]) << flip;
        EXPECT_EQ(255, px[redRow * 64 + 3]) << flip;
        EXPECT_EQ(0, px[clearRow * 64 + 3]) << flip;
        // The image from newCCImage belongs to the caller and is deleted here.
        delete image;
    }
    // clear takes r, g, b, a in 0..1, so the first pixel reads back with blue 255 and red 0.
    rt->clear(0, 0, 1, 1);
    CCImage* blue = rt->newCCImage(true);
    EXPECT_EQ(255, blue->getData()[2]);
    EXPECT_EQ(0, blue->getData()[0]);
    delete blue;
}

TEST_F(RenderTextureTest, SavedFilesReadBackWithTheSamePixels) {
    CCRenderTexture* rt = CCRenderTexture::create(8, 8);
    Capture(rt, ccc4(255, 0, 0, 255), 8, 8);
    const std::string path = m_dir / "red.png";
    ASSERT_TRUE(rt->saveToFile(path.c_str()));
    unsigned w = 0, h = 0;
    std::vector<unsigned char> px = ReadPNG(path, &w, &h);
    // 8 × 8 pixels × 4 bytes = 256. Every pixel must come back red and opaque.
    ASSERT_EQ(8u * 8 * 4, px.size());
    EXPECT_EQ(8u, w);
    for (size_t i = 0; i < px.size(); i += 4) {
        ASSERT_EQ(255, px[i]) << i;
        ASSERT_EQ(0, px[i + 1]) << i;
        ASSERT_EQ(255, px[i + 3]) << i;
    }

    // Names in the writable directory; climbing out is refused.
    CCHostConfig config = CCHost::config();
    // A bare name is resolved inside the host config's documents directory, which here is the
    // test's own directory.
    config.strDocumentsDir = m_dir.path();
    CCHost::setConfig(config);
    EXPECT_TRUE(rt->saveToFile("named.png", 0));
    EXPECT_FALSE(ReadPNG(m_dir / "named.png", &w, &h).empty());
    // Each of these is refused: a parent reference, an escape through a subdirectory, an absolute
    // path and an empty name.
    for (const char* bad : {"../out.png", "a/../../out.png", "/tmp/out.png", ""}) {
        EXPECT_FALSE(rt->saveToFile(bad, 0)) << bad;
    }
    // Restoring the config keeps the changed documents directory from reaching later tests.
    CCHost::resetConfig();
}

TEST_F(RenderTextureTest, AutoDrawRendersTheOtherChildren) {
    CCRenderTexture* rt = CCRenderTexture::create(8, 8);
    rt->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255), 8, 8));
    rt->setPosition(CCPoint(32, 32));
    Run({rt});
    CCImage* image = rt->newCCImage(true);
    // The first pixel's green byte shows that the child layer was not drawn into the texture while
    // auto draw was off.
    EXPECT_EQ(0, image->getData()[1]) << "auto draw off: nothing drawn into the texture";
    delete image;

    rt->setAutoDraw(true);
    // With auto draw on and a colour clear flag, one clock step renders the other children into
    // the texture.
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    m_pClock->step();
    image = rt->newCCImage(true);
    EXPECT_EQ(255, image->getData()[1]);
    delete image;
    // The sprite shows the green texture on screen.
    m_pClock->step();
    EXPECT_EQ(0x00FF00FFu, PixelAt(32, 32));
}

// The texture is kept in two ways: by replacing and removing the sprite, and by having the sprite
// show another render texture's texture. Two frames then pass before drawing, clearing, reading
// back and saving, and blue at byte 2 shows that the last clear reached the kept texture.
TEST_F(RenderTextureTest, KeepsItsTextureWhenTheSpriteLetsItGo) {
    const std::string path = m_dir / "kept.png";
    // Each way the sprite can stop holding the texture, with frames drawn after.
    const std::function<void(CCRenderTexture*)> letGo[] = {
        [](CCRenderTexture* rt) {
            CCSprite* old = rt->getSprite();
            rt->setSprite(CCSprite::create());
            rt->removeChild(old, true);
        },
        [](CCRenderTexture* rt) {
            rt->getSprite()->setTexture(CCRenderTexture::create(4, 4)->getSprite()->getTexture());
        },
    };
    CCScene* scene = Run({});
    for (size_t k = 0; k < sizeof(letGo) / sizeof(letGo[0]); ++k) {
        CCRenderTexture* rt = CCRenderTexture::create(8, 8);
        scene->addChild(rt);
        m_pClock->step();
        letGo[k](rt);
        m_pClock->step();
        m_pClock->step();
        Capture(rt, ccc4(255, 0, 0, 255), 8, 8);
        rt->clear(0, 1, 0, 1);
        // This later clear replaces both the red capture and the green clear, so only blue
        // remains.
        rt->beginWithClear(0, 0, 1, 1, 1, 0);
        rt->endToLua();
        CCImage* image = rt->newCCImage(true);
        ASSERT_NE(nullptr, image) << k;
        EXPECT_EQ(255, image->getData()[2]) << k;
        delete image;
        EXPECT_TRUE(rt->saveToFile(path.c_str())) << k;
    }
}

// above is the render texture's parent, so as its sprite it would draw the render texture from
// within its own draw. setSprite logs the refusal and keeps the old sprite, and the final visit
// returns.
TEST_F(RenderTextureTest, ASpriteThatDrawsItIsRefused) {
    CCRenderTexture* rt = CCRenderTexture::create(8, 8);
    CCSprite* above = CCSprite::create();
    above->addChild(rt);
    CCSprite* shown = rt->getSprite();
    rztest::StdoutCapture capture;
    rt->setSprite(above);
    EXPECT_NE(std::string::npos, capture.Take().find("draws the render texture itself"));
    EXPECT_EQ(shown, rt->getSprite());
    above->visit();
}

}  // namespace
