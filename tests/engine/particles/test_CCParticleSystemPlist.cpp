// Particle property lists: key conversions, the image beside the file or
// embedded in it, and files that must fail.
#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "ParticleFixtures.h"
#include "particles/CCParticleSystemQuad.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using e2d::CCParticleSystemQuad;

namespace {

// Load writes DesignerPlist's text for these keys under the given name and creates a system from
// that path; a failed load yields null.
class ParticlePlistTest : public rztest::ParticleGLTest {
protected:
    CCParticleSystemQuad* Load(const std::string& name, const std::map<std::string, std::string>& keys) {
        Write(name, rztest::DesignerPlist(keys));
        return CCParticleSystemQuad::create(name.c_str());
    }
};

// Starting from DesignerKeys, gravity mode must use the gravity keys and ignore maxRadius, so the
// start radius stays 0.
TEST_F(ParticlePlistTest, KeysAreConverted) {
    auto keys = rztest::DesignerKeys();
    keys["gravityx"] = "3";
    keys["gravityy"] = "-7";
    keys["maxRadius"] = "50";  // ignored in gravity mode
    CCParticleSystemQuad* ps = Load("a.plist", keys);
    ASSERT_NE(nullptr, ps);
    EXPECT_EQ(20u, ps->getTotalParticles());
    EXPECT_FLOAT_EQ(10, ps->getEmissionRate());  // total / life
    EXPECT_FLOAT_EQ(32, ps->getPosition().x);    // the node moves ...
    EXPECT_FLOAT_EQ(0, ps->getSourcePosition().x);  // ... not the source
    EXPECT_FLOAT_EQ(4, ps->getPosVar().y);
    EXPECT_FLOAT_EQ(-7, ps->getGravity().y);
    EXPECT_FLOAT_EQ(0, ps->getStartRadius());
    EXPECT_EQ(770u, ps->getBlendFunc().src);
    // With no texture key the system is expected to have no texture at all.
    EXPECT_EQ(nullptr, ps->getTexture());

    // Switching to emitterType 1 reads maxRadius as the start radius (50) and minRadius as the end
    // radius (5), and the gravity keys are ignored.
    keys["emitterType"] = "1";
    keys["minRadius"] = "5";
    ps = Load("b.plist", keys);
    ASSERT_NE(nullptr, ps);
    EXPECT_FLOAT_EQ(50, ps->getStartRadius());
    EXPECT_FLOAT_EQ(5, ps->getEndRadius());
    EXPECT_FLOAT_EQ(0, ps->getGravity().y);  // ignored in radius mode
}

TEST_F(ParticlePlistTest, RotationIsDirFlag) {
    // Only "true" and "1" are expected to set the flag; "false", "0" and an empty value leave it
    // off.
    const std::pair<const char*, bool> cases[] = {{"false", false}, {"0", false}, {"", false}, {"true", true}, {"1", true}};
    for (const auto& c : cases) {
        auto keys = rztest::DesignerKeys();
        keys["rotationIsDir"] = c.first;
        CCParticleSystemQuad* ps = Load("flag.plist", keys);
        ASSERT_NE(nullptr, ps);
        EXPECT_EQ(c.second, ps->getRotationIsDir()) << "\"" << c.first << "\"";
    }
}

// The widths 2, 4 and 8 tell the three images apart.
TEST_F(ParticlePlistTest, TextureNameIsResolvedInTheFileDirectory) {
    StripesPNG("fire.png", 2, 2, {0xFF0000FF});
    StripesPNG("effects/fire.png", 4, 4, {0x00FF00FF});
    StripesPNG("images/fire.png", 8, 8, {0x0000FFFF});
    struct Case {
        const char* plist;
        const char* name;
        unsigned wide;  // tells which file was loaded
    };
    // The plist's directory is used with only the last part of the name. For effects/boom.plist,
    // both fire.png and images/fire.png give effects/fire.png (4 wide); for boom.plist,
    // images/fire.png gives the top-level fire.png (2 wide).
    const Case cases[] = {
        {"effects/boom.plist", "fire.png", 4},       {"effects/boom.plist", "images/fire.png", 4},
        {"images/boom.plist", "images/fire.png", 8}, {"boom.plist", "images/fire.png", 2},
        {"boom.plist", "fire.png", 2},
    };
    for (const Case& c : cases) {
        auto keys = rztest::DesignerKeys();
        keys["textureFileName"] = c.name;
        CCParticleSystemQuad* ps = Load(c.plist, keys);
        ASSERT_NE(nullptr, ps);
        ASSERT_NE(nullptr, ps->getTexture()) << c.plist << " " << c.name;
        EXPECT_EQ(c.wide, ps->getTexture()->getPixelsWide()) << c.plist << " " << c.name;
    }
}

// The embedded image must decode to an 8-pixel-wide texture, and the system must then draw lit
// pixels in a single draw.
TEST_F(ParticlePlistTest, EmbeddedImageLoadsAndDraws) {
    auto keys = rztest::DesignerKeys();
    keys["textureImageData"] = EmbeddedPNG(8, 8, 255, 128, 0);
    CCParticleSystemQuad* ps = Load("embedded.plist", keys);
    ASSERT_NE(nullptr, ps);
    ASSERT_NE(nullptr, ps->getTexture());
    EXPECT_EQ(8u, ps->getTexture()->getPixelsWide());
    ps->setPosition(e2d::CCPoint(32, 32));
    Step(ps, 10, 0.1f);
    ASSERT_GT(ps->getParticleCount(), 0u);
    ps->visit();
    EXPECT_GT(LitPixels(), 0);
    EXPECT_EQ(1u, e2d::g_uNumberOfDraws);
}

// When the named file is missing, the embedded 8-pixel image must be used rather than the
// placeholder.
TEST_F(ParticlePlistTest, EmbeddedImageServesAMissingFileAndStaysApartPerPlist) {
    auto keys = rztest::DesignerKeys();
    keys["textureFileName"] = "not-shipped.png";
    keys["textureImageData"] = EmbeddedPNG(8, 8, 255, 0, 0);
    CCParticleSystemQuad* named = Load("named.plist", keys);
    ASSERT_NE(nullptr, named);
    ASSERT_NE(nullptr, named->getTexture());
    EXPECT_EQ(8u, named->getTexture()->getPixelsWide());  // not the placeholder

    keys.erase("textureFileName");
    // Without a file name, two plists whose embedded images differ must not share a texture: one
    // is 8 wide, the other 16.
    CCParticleSystemQuad* first = Load("first.plist", keys);
    keys["textureImageData"] = EmbeddedPNG(16, 16, 0, 255, 0);
    CCParticleSystemQuad* second = Load("second.plist", keys);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(8u, first->getTexture()->getPixelsWide());
    EXPECT_EQ(16u, second->getTexture()->getPixelsWide());
}

// A missing named file with no embedded data must still give a non-null placeholder texture and
// exactly one log line.
TEST_F(ParticlePlistTest, NamedMissingFileWithoutImageGetsThePlaceholder) {
    rztest::LogHookCapture log;
    auto keys = rztest::DesignerKeys();
    keys["textureFileName"] = "gone.png";
    CCParticleSystemQuad* ps = Load("gone.plist", keys);
    ASSERT_NE(nullptr, ps);
    EXPECT_NE(nullptr, ps->getTexture());
    EXPECT_EQ(1u, log.lines().size());
}

TEST_F(ParticlePlistTest, BadFilesFail) {
    // Each value here must make loading fail: an unknown emitter type, a negative or oversized
    // maxParticles, text that is not base64, base64 that is not gzip, gzip that is not an image,
    // and a truncated image.
    const std::pair<const char*, std::string> badKeys[] = {
        {"emitterType", "2"},
        {"maxParticles", "-5"},
        {"maxParticles", "999999999"},
        {"textureImageData", "!!!!"},
        {"textureImageData", rztest::Base64("not a gzip stream")},
        {"textureImageData", rztest::Base64(rztest::Gzip("not an image"))},
        {"textureImageData", rztest::Base64(rztest::Gzip(SolidPNG(4, 4, 1, 2, 3)).substr(0, 40))},
    };
    for (const auto& bad : badKeys) {
        auto keys = rztest::DesignerKeys();
        keys[bad.first] = bad.second;
        EXPECT_EQ(nullptr, Load("bad.plist", keys)) << bad.first << " = " << bad.second.substr(0, 20);
    }
    {
        // A separate load captures stdout to check that the negative maxParticles is reported with
        // its value.
        rztest::StdoutCapture out;
        auto keys = rztest::DesignerKeys();
        keys["maxParticles"] = "-5";
        EXPECT_EQ(nullptr, Load("negative.plist", keys));
        const std::string log = out.Take();
        EXPECT_NE(std::string::npos, log.find("maxParticles -5 is negative")) << log;
    }
    // A file that does not exist and a plist cut in half must also yield null.
    EXPECT_EQ(nullptr, CCParticleSystemQuad::create("no-such.plist"));
    const std::string whole = rztest::DesignerPlist(rztest::DesignerKeys());
    Write("cut.plist", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::create("cut.plist"));
}

}  // namespace
