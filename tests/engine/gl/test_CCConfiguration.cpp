// CCConfiguration: fixed settings, the GL probe and the typed getters.
#include "GLTestContext.h"
#include "base/CCString.h"
#include "base/CCValue.h"

using namespace e2d;
using rztest::GLTest;

TEST_F(GLTest, ConfigurationBeforeAndAfterTheProbe) {
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    EXPECT_FALSE(config->hasGLExtension("GL_OES_rgb8_rgba8"));
    EXPECT_EQ(0, config->getMaxTextureSize());
    // Before the probe, only the fixed settings answer; GL values such as the texture size are
    // still 0 or absent.
    EXPECT_TRUE(config->boolValueForKey("engine.texture.pvrv2_has_alpha_premultiplied", false));
    EXPECT_STREQ("2.2.3", config->stringValueForKey("engine.version", nullptr));
    // The GL key does not exist yet, so the default 42 comes back.
    EXPECT_EQ(42.0, config->numberValueForKey("gl.max_texture_size", 42.0));

    // Counting starts here so that only the probe's calls and the test's own query are counted.
    glcount::reset();
    config->readGLCapabilities();
    GLint maxTexture = 0;
    // This query is counted too, which is why one is subtracted below.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    EXPECT_EQ(maxTexture, config->getMaxTextureSize());
    EXPECT_EQ(static_cast<double>(maxTexture), config->numberValueForKey("gl.max_texture_size", -1));
    EXPECT_TRUE(config->hasGLExtension("GL_OES_rgb8_rgba8"));
    EXPECT_TRUE(config->boolValueForKey("gl.supports_NPOT", false));
    EXPECT_FALSE(config->supportsETC());
    // VAO support must follow the extension exactly, whether or not it is present.
    EXPECT_EQ(ccGLHasExtension("GL_OES_vertex_array_object"), config->supportsShareableVAO());
    EXPECT_STRNE("", config->stringValueForKey("gl.renderer", ""));
    if (!ccGLHasExtension("GL_APPLE_framebuffer_multisample")) {
        // Only the texture size and the unit count are asked: the sample enum is not sent.
        EXPECT_EQ(2u, glcount::calls("glGetIntegerv") - 1 /* the test's own query */);
        EXPECT_EQ(0, config->getMaxSamplesAllowed());
    }
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(GLTest, ConfigurationTypedGetters) {
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    config->setObject("t.bool", CCBool::create(true));
    config->setObject("t.int", CCInteger::create(30));
    config->setObject("t.double", CCDouble::create(0.5));
    config->setObject("t.text", CCString::create("false"));
    config->setObject("t.number", CCString::create("12.5"));
    struct Case {
        const char* key;
        const char* text;  // stringValueForKey with default "d"
        bool flag;         // boolValueForKey with default true
        double number;     // numberValueForKey with default -1
    };
    // Non-string objects give the text default "d". The string "false" reads as flag false and
    // number 0, and "12.5" reads as number 12.5. A missing key gives all three defaults.
    const Case cases[] = {
        {"t.bool", "d", true, -1},     {"t.int", "d", true, 30},         {"t.double", "d", true, 0.5},
        {"t.text", "false", false, 0}, {"t.number", "12.5", true, 12.5}, {"t.missing", "d", true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, config->stringValueForKey(c.key, "d")) << c.key;
        EXPECT_EQ(c.flag, config->boolValueForKey(c.key, true)) << c.key;
        EXPECT_EQ(c.number, config->numberValueForKey(c.key, -1)) << c.key;
    }
    // Purging drops every object set above; the next shared configuration is a new one without
    // "t.bool".
    CCConfiguration::purgeSharedConfiguration();
    EXPECT_EQ(nullptr, CCConfiguration::sharedConfiguration()->getObject("t.bool"));
}
