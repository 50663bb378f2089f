// The texture object on the offscreen GL view: formats and unpack alignments,
// the image conversions, premultiplied-alpha rules, drawing read back, sampling
// parameters, the size limit and the class settings from the configuration.
#include "TextureFixtures.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTexturePVR.h"
#include "textures/ccFontDefinition.h"

using namespace e2d;

namespace {

// Adds two helpers to the offscreen GL fixture: one reads a sampling parameter straight from GL,
// the other builds a one-colour CCImage that the caller must release.
class Texture2DTest : public rztest::TextureGLTest {
protected:
    // Binds through GL directly, behind the engine's cached binding, so the state cache is
    // invalidated afterwards; otherwise a later engine bind could be skipped as already current.
    GLint Parameter(CCTexture2D* texture, GLenum name) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        ccGLInvalidateStateCache();
        return value;
    }
    // An image of width x height pixels of one colour.
    static CCImage* Image(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // RGBA repeats one 4-byte pixel width*height times, so 4 x 4 gives 16 pixels, 64 bytes.
        std::string rgba = rztest::RGBA(static_cast<uint32_t>(width * height), r, g, b, a);
        CCImage* image = new CCImage();
        // The byte count is the whole string and 8 is the bits per component; the image is new'd,
        // so each caller releases it.
        image->initWithRawData(&rgba[0], static_cast<int>(rgba.size()), width, height, 8);
        return image;
    }
};

}  // namespace

// Each case uploads one row of width pixels, then reads back the unpack alignment, which is the
// largest of 8, 4, 2 and 1 that divides the row's byte count. For example, RGB888 at 5 wide is 15
// bytes, so the alignment is 1. RGB565 at 3 wide is 6 bytes, so it is 2. A8 at 12 wide is 12
// bytes, so it is 4. RGBA8888 at 2 wide is 8 bytes, so it is 8.
TEST_F(Texture2DTest, FormatsRowAlignmentAndUpload) {
    struct Case {
        CCTexture2DPixelFormat format;
        unsigned width;
        GLint alignment;
        int bits;
        const char* name;
    };
    const Case cases[] = {
        {kCCTexture2DPixelFormat_RGB888, 5, 1, 32, "RGB888"},
        {kCCTexture2DPixelFormat_RGBA8888, 2, 8, 32, "RGBA8888"},
        {kCCTexture2DPixelFormat_RGB565, 3, 2, 16, "RGB565"},
        {kCCTexture2DPixelFormat_A8, 12, 4, 8, "A8"},
        {kCCTexture2DPixelFormat_I8, 3, 1, 8, "I8"},
        {kCCTexture2DPixelFormat_AI88, 2, 4, 16, "AI88"},
        {kCCTexture2DPixelFormat_RGBA4444, 1, 2, 16, "RGBA4444"},
        {kCCTexture2DPixelFormat_RGB5A1, 4, 8, 16, "RGB5A1"},
    };
    // A single 64-byte buffer serves every case; only the row width read from it changes.
    std::vector<unsigned char> pixels(64, 0x7F);
    for (const Case& c : cases) {
        CCTexture2D* texture = new CCTexture2D();
        // The content is half a pixel narrower than the data, so maxS is (w - 0.5) / w; for a
        // width of 2 that is 1.5 / 2 = 0.75.
        EXPECT_TRUE(texture->initWithData(pixels.data(), c.format, c.width, 1, CCSize(c.width - 0.5f, 1))) << c.name;
        GLint alignment = 0;
        // Read straight after the upload, so the value is the alignment that initWithData set.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(c.alignment, alignment) << c.name;
        EXPECT_EQ(c.bits, texture->bitsPerPixelForFormat()) << c.name;
        EXPECT_STREQ(c.name, texture->stringForFormat());
        EXPECT_FLOAT_EQ((c.width - 0.5f) / c.width, texture->getMaxS()) << c.name;
        EXPECT_FALSE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture),
                  texture->getShaderProgram());
        texture->release();
    }
    // A format value past the known ones reports -1 rather than a bit count.
    EXPECT_EQ(-1, CCTexture2D::bitsPerPixelForFormat(static_cast<CCTexture2DPixelFormat>(10)));
    EXPECT_EQ(4, CCTexture2D::bitsPerPixelForFormat(kCCTexture2DPixelFormat_PVRTC4));

    // Nothing uploaded: a compressed format or no format at all.
    for (int format : {8, 9, 10}) {
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_FALSE(
            texture->initWithData(pixels.data(), static_cast<CCTexture2DPixelFormat>(format), 4, 4, CCSize(4, 4)))
            << format;
        // Only value 10 also has no name string.
        if (format == 10) {
            EXPECT_EQ(nullptr, texture->stringForFormat());
        }
        texture->release();
    }
}

// Each value is cut down by shifting, never rounded. From (255, 128, 64, 144), RGB565 keeps 31, 32
// and 8, and RGBA4444 keeps 15, 8, 4 and 9. The bytes are in little-endian order, low byte first.
TEST_F(Texture2DTest, ImagePixelsConvertByTruncation) {
    const unsigned char pixel[4] = {255, 128, 64, 144};
    struct Case {
        CCTexture2DPixelFormat format;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {kCCTexture2DPixelFormat_RGB565, {uint8_t((32 << 5 | 8) & 0xFF), uint8_t((31 << 11 | 32 << 5) >> 8)}},
        {kCCTexture2DPixelFormat_RGBA4444, {uint8_t(4 << 4 | 9), uint8_t(15 << 4 | 8)}},
        {kCCTexture2DPixelFormat_RGB5A1, {uint8_t((16 << 6 | 8 << 1 | 1) & 0xFF), uint8_t((31 << 11 | 16 << 6) >> 8)}},
        {kCCTexture2DPixelFormat_A8, {144}},
        {kCCTexture2DPixelFormat_RGB888, {255, 128, 64}},
    };
    for (const Case& c : cases) {
        // The converted buffer belongs to the caller and is freed with delete[].
        unsigned char* out = ccConvertImagePixels(pixel, 1, true, c.format);
        ASSERT_NE(nullptr, out) << c.format;
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(out, out + c.bytes.size())) << c.format;
        delete[] out;
    }
    // RGBA8888 and AI88 produce no converted buffer at all.
    EXPECT_EQ(nullptr, ccConvertImagePixels(pixel, 1, true, kCCTexture2DPixelFormat_RGBA8888));
    EXPECT_EQ(nullptr, ccConvertImagePixels(pixel, 1, true, kCCTexture2DPixelFormat_AI88));
}

// The class-wide default alpha format decides how a CCImage is uploaded. The colour read back
// shows the precision lost. In 4 bits, 200 >> 4 = 12, which GL expands to 12 * 17 = 204 (0xCC). In
// 5 bits, 200 >> 3 = 25, which expands to about 25 * 255 / 31 ≈ 206 (0xCE).
TEST_F(Texture2DTest, ImageDrawnWithTheDefaultAlphaFormat) {
    struct Case {
        CCTexture2DPixelFormat format;
        unsigned int drawn;
    };
    // (200, 100, 50) through each format, expanded back to 8 bits by GL.
    const Case cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, 0xC86432FF},
        {kCCTexture2DPixelFormat_RGBA4444, 0xCC6633FF},
        {kCCTexture2DPixelFormat_RGB5A1, 0xCE6331FF},
    };
    for (const Case& c : cases) {
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        CCImage* image = Image(4, 4, 200, 100, 50, 255);
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithImage(image));
        EXPECT_EQ(c.format, texture->getPixelFormat());
        // The 4 x 4 texture covers pixels 8 to 11, so (9, 9) lies inside and (12, 12) is the black
        // clear colour just outside.
        texture->drawAtPoint(CCPoint(8, 8));
        EXPECT_EQ(c.drawn, PixelAt(9, 9)) << c.format;
        EXPECT_EQ(0x000000FFu, PixelAt(12, 12)) << c.format;
        texture->release();
        image->release();
    }
    // The default is class-wide and outlives this test, so it is put back for the tests after it.
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
}

// The rect covers x 10 to 29 and y 20 to 29, so the 2-pixel row is stretched to 20 x 10. (31, 25)
// and (12, 31) lie outside it.
TEST_F(Texture2DTest, DrawInRectStretchesTheContent) {
    // Left column red, right column green, 2 x 1.
    std::string rgba = rztest::RGBA(1, 255, 0, 0, 255) + rztest::RGBA(1, 0, 255, 0, 255);
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 2, 1, CCSize(2, 1)));
    // Nearest filtering keeps each half a pure colour; linear filtering would blend red and green
    // across the middle.
    texture->setAliasTexParameters();
    texture->drawInRect(CCRect(10, 20, 20, 10));
    EXPECT_EQ(0xFF0000FFu, PixelAt(12, 25));
    EXPECT_EQ(0x00FF00FFu, PixelAt(28, 25));
    EXPECT_EQ(0x000000FFu, PixelAt(31, 25));
    EXPECT_EQ(0x000000FFu, PixelAt(12, 31));
    texture->release();
}

// The min filter the alias and anti-alias calls choose depends on whether mipmaps exist: the plain
// filter without them, the MIPMAP_NEAREST variant once generateMipmap has run.
TEST_F(Texture2DTest, SamplingParametersFollowTheMipmaps) {
    CCImage* image = Image(4, 4, 1, 2, 3, 255);
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(GL_LINEAR, Parameter(texture, GL_TEXTURE_MIN_FILTER));
    texture->setAliasTexParameters();
    EXPECT_EQ(GL_NEAREST, Parameter(texture, GL_TEXTURE_MIN_FILTER));
    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    texture->setAliasTexParameters();
    EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, Parameter(texture, GL_TEXTURE_MIN_FILTER));
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, Parameter(texture, GL_TEXTURE_MIN_FILTER));
    // The fourth field is wrap T, which the read-back below checks.
    ccTexParams params = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT};
    texture->setTexParameters(&params);
    EXPECT_EQ(GL_MIRRORED_REPEAT, Parameter(texture, GL_TEXTURE_WRAP_T));
    texture->release();
    image->release();
}

// The limit comes from the configuration and must be positive and below 65535. A width equal to
// the limit is accepted; one pixel more is refused.
TEST_F(Texture2DTest, ImagesBeyondTheMaximumSizeAreRefused) {
    const int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(max, 0);
    ASSERT_LT(max, 65535);
    for (int width : {max, max + 1}) {
        CCImage* image = Image(width, 1, 9, 9, 9, 255);
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_EQ(width <= max, texture->initWithImage(image)) << width;
        texture->release();
        image->release();
    }
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    texture->release();
}

// One 2x2 PVR file is written under two paths. The copy under data/bg/ loads without premultiplied
// alpha whatever the class flag says. The copy under ui/ follows the flag.
TEST_F(Texture2DTest, PVRPremultipliedAlphaFollowsTheClassFlagAndTheBackgroundRule) {
    rztest::TempDir dir;
    std::string file = rztest::PVRv2(0x12, 2, 2, rztest::RGBA(4, 10, 20, 30, 255));
    std::string plain = dir.write("ui/a.pvr", file);
    std::string background = dir.write("data/bg/b.pvr", file);
    for (bool flag : {true, false}) {
        CCTexture2D::PVRImagesHavePremultipliedAlpha(flag);
        CCTexture2D* a = new CCTexture2D();
        CCTexture2D* b = new CCTexture2D();
        ASSERT_TRUE(a->initWithPVRFile(plain.c_str()));
        ASSERT_TRUE(b->initWithPVRFile(background.c_str()));
        EXPECT_EQ(flag, a->hasPremultipliedAlpha());
        EXPECT_FALSE(b->hasPremultipliedAlpha());
        // The same file prepared on the loader's path follows the flag alone.
        CCImage* image = new CCImage();
        // Through the image loader, even the data/bg/ copy follows the flag alone and still gets a
        // GL name.
        CCImage::setPVRLoader(&CCTexturePVR::prepareForLoader);
        ASSERT_TRUE(image->initWithImageFileThreadSafe(background.c_str()));
        CCTexture2D* c = new CCTexture2D();
        ASSERT_TRUE(c->initWithImage(image));
        EXPECT_EQ(flag, c->hasPremultipliedAlpha());
        EXPECT_NE(0u, c->getName());
        for (CCTexture2D* t : {a, b, c}) t->release();
        image->release();
    }
    // The flag is class-wide; later tests expect it back at true.
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
}

// Each case writes both keys into the shared configuration and rereads the class defaults. The
// cases run in order, so each one starts from the format the previous case left.
TEST_F(Texture2DTest, ClassSettingsFromTheConfiguration) {
    struct Case {
        const char* value;
        CCTexture2DPixelFormat format;
    };
    const Case cases[] = {{"rgba4444", kCCTexture2DPixelFormat_RGBA4444},
                          {"other", kCCTexture2DPixelFormat_RGBA4444},
                          {"rgba5551", kCCTexture2DPixelFormat_RGB5A1},
                          {"rgba8888", kCCTexture2DPixelFormat_RGBA8888}};
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    for (const Case& c : cases) {
        conf->setObject("engine.texture.pixel_format_for_png", CCString::create(c.value));
        conf->setObject("engine.texture.pvrv2_has_alpha_premultiplied", CCBool::create(false));
        CCTexture2D::readConfigurationDefaults();
        EXPECT_EQ(c.format, CCTexture2D::defaultAlphaPixelFormat()) << c.value;
        EXPECT_FALSE(CCTexture2D::PVRImagesHavePremultipliedAlpha());
    }
    // readConfigurationDefaults set the flag to false; it is restored here.
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
}

// The test is skipped rather than failed on a context without the BGRA extension.
TEST_F(Texture2DTest, BGRAPVRIsDrawnInItsColoursWhereTheContextTakesBGRA) {
    if (!CCConfiguration::sharedConfiguration()->hasGLExtension(kBGRAExtension)) {
        GTEST_SKIP() << "the context takes no BGRA pixels";
    }
    rztest::TempDir dir;
    // Bytes B, G, R, A: red.
    std::string path = dir.write("bgra.pvr", rztest::PVRv2(0x1A, 2, 2, rztest::RGBA(4, 0, 0, 255, 255)));
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    texture->drawAtPoint(CCPoint(8, 8));
    // Red read back shows the bytes were taken in B, G, R, A order.
    EXPECT_EQ(0xFF0000FFu, PixelAt(9, 9));
    texture->release();
}

// Glyphs are drawn over black with premultiplied blending, so white glyph pixels add to full
// channels. A vertical alignment value of 3 is refused, while a horizontal value of 7 is still
// accepted.
TEST_F(Texture2DTest, TextIsRenderedWhiteAndBadAlignmentsAreRefused) {
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithString("HH", "fonts/YaHei.ttf", 24));
    EXPECT_GT(texture->getContentSizeInPixels().width, 8);
    glEnable(GL_BLEND);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    texture->drawAtPoint(CCPoint(2, 2));
    glDisable(GL_BLEND);
    CCGLFrame frame = Frame();
    unsigned int brightest = 0;
    for (unsigned char channel : frame.rgba) brightest = std::max<unsigned int>(brightest, channel);
    EXPECT_EQ(255u, brightest);
    texture->release();

    _ccFontDefinition definition;
    definition.m_fontName = "fonts/YaHei.ttf";
    definition.m_fontSize = 12;
    definition.m_vertAlignment = static_cast<CCVerticalTextAlignment>(3);
    texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithString("x", &definition));
    definition.m_vertAlignment = kCCVerticalTextAlignmentBottom;
    definition.m_alignment = static_cast<CCTextAlignment>(7);
    EXPECT_TRUE(texture->initWithString("x", &definition));
    texture->release();
}
