// The sprite-create delegate over the resource packages and the sprite map: mapped
// names come from their sheet (loaded on first use only), resource files and
// unmapped names are left to the engine, and the delegate goes with its owner.
#include "../../engine/gl/GLTestContext.h"
#include "KFDBSystem.h"
#include "TableDbFixture.h"
#include "TempDir.h"
#include "engine/CEngineDelegate.h"
#include "engine/CSpriteCreateImpl.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace {

// The bytes of a w x h PNG of one colour.
std::string PngBytes(int w, int h) {
    // Builds a w x h RGBA image of one colour, saves it as PNG in a temporary directory and
    // returns the file's bytes, so the packages hold real images. For example, PngBytes(16, 16)
    // starts from 256 pixels of 4 bytes each.
    rztest::TempDir dir;
    std::string rgba;
    // Every pixel is the same four bytes, with alpha at 0xFF.
    for (int i = 0; i < w * h; ++i) rgba += std::string{'\x10', '\x20', '\x30', '\xFF'};
    e2d::CCImage image;
    image.initWithRawData(&rgba[0], static_cast<int>(rgba.size()), w, h, 8);
    image.saveToFile((dir / "x.png").c_str(), false);
    return rztest::TempDir::read(dir / "x.png");
}

// Two 8x16 frames side by side on chars.png: hero_idle at x 0 and hero_run at x 8. There is no
// ghost frame, although the sprite map sends ghost to this sheet.
const char kSheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>frames</key><dict>"
    "<key>hero_idle</key><dict><key>frame</key><string>{{0,0},{8,16}}</string></dict>"
    "<key>hero_run</key><dict><key>frame</key><string>{{8,0},{8,16}}</string></dict>"
    "</dict><key>metadata</key><dict><key>format</key><string>1</string>"
    "<key>textureFileName</key><string>chars.png</string></dict></dict></plist>\n";

class SpriteCreateTest : public rztest::GLTest {
protected:
    void SetUp() override {
        rztest::GLTest::SetUp();
        // When the GL test base skips for lack of a context, nothing else is set up.
        if (IsSkipped()) return;
        e2d::CCConfiguration::sharedConfiguration()->readGLCapabilities();
        // ui/coin.png is mapped to ui/other.plist, which is never added to the bundle. This shows
        // that a resource path is not served through the map.
        m_bundle.Table("SpriteMap", rztest::SpriteMapTable({{"hero_idle", "ui/chars.plist"},
                                                            {"hero_run", "ui/chars.plist"},
                                                            {"ghost", "ui/chars.plist"},
                                                            {"ui/coin.png", "ui/other.plist"}}));
        m_bundle.Script("EnvConfig.lua", "-- built-in tables only\n");
        m_bundle.Script("GameConfig.lua", "-- nothing more\n");
        m_bundle.File("ui/chars.plist", kSheet);
        m_bundle.File("ui/chars.png", PngBytes(16, 16));
        m_bundle.File("ui/coin.png", PngBytes(4, 4));
        m_bundle.Mount();
        ASSERT_TRUE(IEnvConfig::CreateInstance(m_bundle.ResPath().c_str()));
        ASSERT_TRUE(CEngineDelegate::CreateSingleton());
        m_pCache = e2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    }
    void TearDown() override {
        // Guarded so TearDown does not release a singleton that a test or a failed SetUp left
        // absent.
        if (CEngineDelegate::GetSingletonPtr()) CEngineDelegate::ReleaseSingleton();
        IEnvConfig::ReleaseInstance();
        // The caches are purged so that sheets, frames and textures from one test cannot make the
        // next test's load checks pass.
        e2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        e2d::CCTextureCache::purgeSharedTextureCache();
        e2d::CCFileUtils::purgeFileUtils();
        rztest::GLTest::TearDown();
    }
    rztest::DbBundle m_bundle;
    e2d::CCSpriteFrameCache* m_pCache = nullptr;
};

TEST_F(SpriteCreateTest, MappedNamesComeFromTheirSheetLoadedOnce) {
    // CreateSingleton installs the CSpriteCreateImpl instance as the engine's sprite-create
    // delegate.
    EXPECT_EQ(&CSpriteCreateImpl::Instance(), e2d::CCSprite::getSpriteCreateDelegate());
    e2d::CCSprite* idle = e2d::CCSprite::create("hero_idle");
    ASSERT_NE(nullptr, idle);
    // The rect comes from the hero_idle frame. The texture is chars.png, resolved beside the plist
    // in ui/, and the sheet is then recorded as loaded.
    EXPECT_TRUE(idle->getTextureRect().equals(e2d::CCRect(0, 0, 8, 16)));
    EXPECT_EQ(e2d::CCTextureCache::sharedTextureCache()->textureForKey("ui/chars.png"), idle->getTexture());
    EXPECT_TRUE(m_pCache->isSheetLoaded("ui/chars.plist"));
    // Forget the load record only: a cached frame is taken without reading the sheet.
    m_pCache->removeSpriteFrameByName("no such frame");
    e2d::CCSprite* run = e2d::CCSprite::create("hero_run");
    ASSERT_NE(nullptr, run);
    EXPECT_TRUE(run->getTextureRect().equals(e2d::CCRect(8, 0, 8, 16)));
    EXPECT_FALSE(m_pCache->isSheetLoaded("ui/chars.plist"));
}

TEST_F(SpriteCreateTest, ResourcesAndUnmappedNamesAreLeftToTheEngine) {
    struct Case {
        const char* name;
        bool delegateAnswers;
    } cases[] = {{"ui/coin.png", false}, {"nobody", false}, {"ghost", false}, {nullptr, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(nullptr, CSpriteCreateImpl::Instance().createSprite(c.name)) << (c.name ? c.name : "null");
    }
    // The mapping of ui/coin.png is never followed, so ui/other.plist is not marked as loaded.
    EXPECT_FALSE(m_pCache->isSheetLoaded("ui/other.plist"));
    // The resource is the engine's own image.
    e2d::CCSprite* coin = e2d::CCSprite::create("ui/coin.png");
    ASSERT_NE(nullptr, coin);
    // The 4x4 size matches the PNG in the package, so the engine loaded the image file itself.
    EXPECT_TRUE(coin->getContentSize().equals(e2d::CCSize(4, 4)));
    EXPECT_FALSE(m_pCache->isSheetLoaded("ui/other.plist"));
    // A mapped name the sheet lacks: the sheet was read, no frame came of it.
    EXPECT_TRUE(m_pCache->isSheetLoaded("ui/chars.plist"));
    EXPECT_EQ(nullptr, m_pCache->spriteFrameByName("ghost"));
}

TEST_F(SpriteCreateTest, ReleasingTheEngineDelegateRemovesIt) {
    // Releasing the engine delegate clears the sprite-create delegate, and recreating it installs
    // the same instance again.
    CEngineDelegate::ReleaseSingleton();
    EXPECT_EQ(nullptr, e2d::CCSprite::getSpriteCreateDelegate());
    ASSERT_TRUE(CEngineDelegate::CreateSingleton());
    EXPECT_EQ(&CSpriteCreateImpl::Instance(), e2d::CCSprite::getSpriteCreateDelegate());
}

}  // namespace
