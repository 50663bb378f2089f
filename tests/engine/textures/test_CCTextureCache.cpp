// The texture cache on the offscreen GL view: every kind of file through
// addImage drawn and read back, the placeholder of a missing file, keys and
// removal, and asynchronous loads completed by scheduler ticks.
#include <thread>

#include "EngineLogCapture.h"
#include "TextureFixtures.h"
#include "WaitUntil.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace e2d;

namespace {

// Two quadrants per row: red and green over blue and white (top row first).
std::string QuadrantPixels() {
    std::string rgba;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (y < 2) rgba += x < 2 ? rztest::RGBA(1, 255, 0, 0, 255) : rztest::RGBA(1, 0, 255, 0, 255);
            else rgba += x < 2 ? rztest::RGBA(1, 0, 0, 255, 255) : rztest::RGBA(1, 255, 255, 255, 255);
        }
    }
    return rgba;
}

// A receiver of asynchronous loads: what arrived, on which thread.
class Receiver : public CCObject {
public:
    void loaded(CCObject* texture) {
        textures.push_back(static_cast<CCTexture2D*>(texture));
        names.push_back(texture != nullptr ? static_cast<CCTexture2D*>(texture)->getName() : 0);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<CCTexture2D*> textures;
    std::vector<GLuint> names;  // GL names as they arrived
    std::vector<std::thread::id> threads;
};

class TextureCacheTest : public rztest::TextureGLTest {
protected:
    void TearDown() override {
        if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->purgeDirector();
        rztest::TextureGLTest::TearDown();
    }
    CCTextureCache* Cache() { return CCTextureCache::sharedTextureCache(); }
    // Ticks the scheduler until no asynchronous load is pending.
    bool TickUntilDone() {
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        return rztest::WaitUntil([&] {
            scheduler->update(1.0f / 60);
            return Cache()->getPendingAsyncCount() == 0;
        });
    }
    // A PNG one pixel wider than the largest texture.
    std::string WideImage() {
        int width = CCConfiguration::sharedConfiguration()->getMaxTextureSize() + 1;
        return rztest::WritePNG(m_dir, "wide.png", width, 1, rztest::RGBA(static_cast<uint32_t>(width), 1, 2, 3, 255));
    }
    void Draw(CCTexture2D* texture) {
        glClear(GL_COLOR_BUFFER_BIT);
        texture->drawAtPoint(CCPoint(8, 8));
    }
    rztest::TempDir m_dir;
};

const unsigned int kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF;

}  // namespace

TEST_F(TextureCacheTest, EveryKindOfFileIsDrawnWithItsColours) {
    std::string png = rztest::WritePNG(m_dir, "four.png", 4, 4, QuadrantPixels());
    CCTexture2D* texture = Cache()->addImage(png.c_str());
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());  // decoded PNGs are premultiplied
    Draw(texture);
    EXPECT_EQ(kRed, PixelAt(9, 11));
    EXPECT_EQ(kGreen, PixelAt(11, 11));
    EXPECT_EQ(kBlue, PixelAt(9, 9));
    EXPECT_EQ(kWhite, PixelAt(11, 9));

    // PVR version 2, RGBA8888 with three levels of their own colours: a smaller
    // rectangle samples the level of its size.
    std::string levels =
        rztest::RGBA(16, 255, 0, 0, 255) + rztest::RGBA(4, 0, 255, 0, 255) + rztest::RGBA(1, 0, 0, 255, 255);
    std::string pvr = m_dir.write("mips.pvr", rztest::PVRv2(0x12, 4, 4, levels));
    texture = Cache()->addImage(pvr.c_str());
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->hasMipmaps());
    Draw(texture);
    texture->drawInRect(CCRect(20, 20, 2, 2));
    texture->drawInRect(CCRect(30, 30, 1, 1));
    EXPECT_EQ(kRed, PixelAt(10, 10));
    EXPECT_EQ(kGreen, PixelAt(21, 21));
    EXPECT_EQ(kBlue, PixelAt(30, 30));

    // PVR version 3, RGB565, in a ".gz" container: pure red.
    const uint8_t bits[4] = {5, 6, 5, 0};
    std::string red565 = std::string("\x00\xF8", 2);
    std::string gz = m_dir.write("red.pvr.gz", rztest::Gzip(rztest::PVRv3(rztest::PVRv3Format("rgb\0", bits), 2, 2, 1,
                                                                          red565 + red565 + red565 + red565)));
    texture = Cache()->addImage(gz.c_str());
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(kCCTexture2DPixelFormat_RGB565, texture->getPixelFormat());
    Draw(texture);
    EXPECT_EQ(kRed, PixelAt(9, 9));

    // PKM: one individual-mode block of base (136, 68, 34), every pixel + 2.
    std::string block("\x88\x44\x22\x00\x00\x00\x00\x00", 8);
    std::string pkm = m_dir.write("one.pkm", rztest::PKM(4, 4, block));
    texture = Cache()->addImage(pkm.c_str());
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(4u, texture->getPixelsWide());
    Draw(texture);
    EXPECT_EQ(0x8A4624FFu, PixelAt(10, 10));

    EXPECT_EQ(4u, Cache()->getTextureCount());
}

TEST_F(TextureCacheTest, MissingFileGivesOnePlaceholderAndOneReport) {
    rztest::LogHookCapture hook;
    const std::string missing = m_dir / "missing.png";
    CCTexture2D* first = Cache()->addImage(missing.c_str());
    CCTexture2D* second = Cache()->addImage(missing.c_str());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // The placeholder is a texture of its own: a GL name and the size of its blank text.
    EXPECT_NE(0u, first->getName());
    EXPECT_GT(first->getPixelsWide(), 0u);
    EXPECT_GT(first->getPixelsHigh(), 0u);
    EXPECT_GT(first->getContentSize().width, 0.0f);
    ASSERT_EQ(1u, hook.lines().size());
    EXPECT_EQ("CCTextureCache::addImage ERROR[" + missing + "]", hook.lines()[0]);
    // A failed PVR or ETC1 file through its own entry: null, nothing cached.
    EXPECT_EQ(nullptr, Cache()->addPVRImage((m_dir / "missing.pvr").c_str()));
    EXPECT_EQ(nullptr, Cache()->addETCImage((m_dir / "missing.pkm").c_str()));
    EXPECT_EQ(1u, Cache()->getTextureCount());
    EXPECT_EQ(nullptr, Cache()->addImage(nullptr));

    // Decoded but beyond the largest texture: both reports, then the placeholder.
    std::string wide = WideImage();
    CCTexture2D* placeholder = Cache()->addImage(wide.c_str());
    ASSERT_EQ(3u, hook.lines().size());
    EXPECT_EQ("engine: Couldn't create texture for file:" + wide + " in CCTextureCache", hook.lines()[1]);
    EXPECT_EQ("CCTextureCache::addImage ERROR[" + wide + "]", hook.lines()[2]);
    EXPECT_EQ(placeholder, Cache()->textureForKey(wide.c_str()));
}

TEST_F(TextureCacheTest, KeysAndRemoval) {
    std::string png = rztest::WritePNG(m_dir, "k.png", 4, 4, QuadrantPixels());
    CCTexture2D* texture = Cache()->addImage(png.c_str());
    EXPECT_EQ(texture, Cache()->textureForKey(png.c_str()));

    // addImage of a PVR path caches under the full path; addPVRImage under the path as passed.
    std::string pvr = m_dir.write("p.pvr", rztest::PVRv2(0x12, 1, 1, rztest::RGBA(1, 1, 1, 1, 255)));
    CCTexture2D* viaAddImage = Cache()->addImage(pvr.c_str());
    ASSERT_NE(nullptr, viaAddImage);
    EXPECT_EQ(viaAddImage, Cache()->addPVRImage(pvr.c_str()));

    // removeUnusedTextures keeps what someone else holds (the PVR entry's
    // autoreleased reference goes with the pool).
    CCPoolManager::sharedPoolManager()->pop();
    texture->retain();
    Cache()->removeUnusedTextures();
    EXPECT_EQ(texture, Cache()->textureForKey(png.c_str()));
    EXPECT_EQ(nullptr, Cache()->textureForKey(pvr.c_str()));
    texture->release();
    Cache()->removeTexture(texture);
    EXPECT_EQ(0u, Cache()->getTextureCount());

    CCImage* image = new CCImage();
    std::string rgba = rztest::RGBA(4, 9, 9, 9, 255);
    image->initWithRawData(&rgba[0], 16, 2, 2, 8);
    CCTexture2D* keyed = Cache()->addUIImage(image, "ui-key");
    EXPECT_EQ(keyed, Cache()->addUIImage(image, "ui-key"));
    CCTexture2D* unkeyed = Cache()->addUIImage(image, nullptr);
    EXPECT_NE(keyed, unkeyed);
    EXPECT_EQ(1u, unkeyed->retainCount());
    unkeyed->release();
    Cache()->removeTextureForKey("ui-key");
    EXPECT_EQ(nullptr, Cache()->textureForKey("ui-key"));
    // An image without pixels gives a texture that is not kept: the next image
    // under the key is.
    CCImage* empty = new CCImage();
    EXPECT_NE(nullptr, Cache()->addUIImage(empty, "ui-key"));
    EXPECT_EQ(nullptr, Cache()->textureForKey("ui-key"));
    CCTexture2D* later = Cache()->addUIImage(image, "ui-key");
    EXPECT_EQ(later, Cache()->textureForKey("ui-key"));
    EXPECT_NE(0u, later->getName());
    empty->release();
    image->release();
}

// The texture found by its exact key is remembered for the next look-up, and each
// change of the cache is seen by the look-up after it.
TEST_F(TextureCacheTest, ExactKeyLookUpSeesEveryChange) {
    CCImage* image = new CCImage();
    std::string rgba = rztest::RGBA(4, 9, 9, 9, 255);
    image->initWithRawData(&rgba[0], 16, 2, 2, 8);
    struct Change {
        const char* what;
        void (*apply)(CCTextureCache*, CCTexture2D*);
    };
    const Change changes[] = {
        {"removeTextureForKey", [](CCTextureCache* c, CCTexture2D*) { c->removeTextureForKey("exact-key"); }},
        {"removeTexture", [](CCTextureCache* c, CCTexture2D* t) { c->removeTexture(t); }},
        {"removeAllTextures", [](CCTextureCache* c, CCTexture2D*) { c->removeAllTextures(); }},
        {"removeUnusedTextures", [](CCTextureCache* c, CCTexture2D*) { c->removeUnusedTextures(); }},
    };
    for (const Change& change : changes) {
        // Only the cache holds the texture once the pool it was made in is gone.
        CCPoolManager::sharedPoolManager()->push();
        CCTexture2D* texture = Cache()->addUIImage(image, "exact-key");
        CCPoolManager::sharedPoolManager()->pop();
        ASSERT_EQ(texture, Cache()->textureForExactKey("exact-key")) << change.what;
        ASSERT_EQ(texture, Cache()->textureForExactKey(std::string("exact-key"))) << change.what;
        change.apply(Cache(), texture);
        EXPECT_EQ(nullptr, Cache()->textureForExactKey("exact-key")) << change.what;
        // A texture stored under the key again is the one found.
        CCTexture2D* again = Cache()->addUIImage(image, "exact-key");
        EXPECT_EQ(again, Cache()->textureForExactKey("exact-key")) << change.what;
        EXPECT_EQ(nullptr, Cache()->textureForExactKey("other-key")) << change.what;
        EXPECT_EQ(again, Cache()->textureForExactKey("exact-key")) << change.what;
        Cache()->removeAllTextures();
    }
    image->release();
}

TEST_F(TextureCacheTest, DumpWritesOneLinePerTextureAndATotal) {
    std::string png = rztest::WritePNG(m_dir, "d.png", 4, 4, QuadrantPixels());
    CCTexture2D* texture = Cache()->addImage(png.c_str());
    rztest::StdoutCapture out;
    Cache()->dumpCachedTextureInfo();
    std::vector<std::string> lines = out.TakeLines();
    ASSERT_EQ(2u, lines.size());
    char expected[512];
    snprintf(expected, sizeof(expected), "Engine: engine: \"%s\" rc=1 id=%u 4 x 4 @ 32 bpp => 0 KB", png.c_str(),
             texture->getName());
    EXPECT_EQ(expected, lines[0]);
    EXPECT_EQ("Engine: engine: CCTextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)", lines[1]);
}

TEST_F(TextureCacheTest, AsynchronousLoadsCompleteOnTheMainThread) {
    Receiver* receiver = new Receiver();
    std::vector<std::string> paths;
    for (const char* name : {"a.png", "b.png", "c.png"})
        paths.push_back(rztest::WritePNG(m_dir, name, 4, 4, QuadrantPixels()));
    for (const std::string& path : paths) {
        Cache()->addImageAsync(path.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    }
    EXPECT_EQ(3, Cache()->getPendingAsyncCount());
    EXPECT_EQ(4u, receiver->retainCount());
    ASSERT_TRUE(TickUntilDone());
    ASSERT_EQ(3u, receiver->textures.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::this_thread::get_id(), receiver->threads[i]);
        EXPECT_NE(nullptr, Cache()->textureForKey(paths[i].c_str()));
    }
    EXPECT_EQ(1u, receiver->retainCount());
    Draw(receiver->textures[0]);
    EXPECT_EQ(kRed, PixelAt(9, 11));

    // A PVR file: prepared by the loader thread, uploaded by the completion.
    std::string pvr =
        m_dir.write("async.pvr.ccz", rztest::Ccz(rztest::PVRv2(0x12, 2, 2, rztest::RGBA(4, 0, 255, 0, 255))));
    Cache()->addImageAsync(pvr.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    ASSERT_TRUE(TickUntilDone());
    ASSERT_EQ(4u, receiver->textures.size());
    EXPECT_NE(0u, receiver->textures[3]->getName());
    Draw(receiver->textures[3]);
    EXPECT_EQ(kGreen, PixelAt(9, 9));

    // Cached: called at once, nothing pending, nothing retained.
    Cache()->addImageAsync(paths[1].c_str(), receiver, callfuncO_selector(Receiver::loaded));
    EXPECT_EQ(5u, receiver->textures.size());
    EXPECT_EQ(0, Cache()->getPendingAsyncCount());
    EXPECT_EQ(1u, receiver->retainCount());
    receiver->release();
}

TEST_F(TextureCacheTest, DroppedRequestsReleaseTheirTargetWithoutACallback) {
    Receiver* receiver = new Receiver();
    std::string upper = rztest::WritePNG(m_dir, "upper.PNG", 4, 4, QuadrantPixels());
    Cache()->addImageAsync(upper.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    Cache()->addImageAsync((m_dir / "missing.png").c_str(), receiver, callfuncO_selector(Receiver::loaded));
    m_dir.write("broken.png", "not a png");
    Cache()->addImageAsync((m_dir / "broken.png").c_str(), receiver, callfuncO_selector(Receiver::loaded));
    ASSERT_TRUE(TickUntilDone());
    EXPECT_TRUE(receiver->textures.empty());
    EXPECT_EQ(1u, receiver->retainCount());
    EXPECT_EQ(0u, Cache()->getTextureCount());
    // The same upper-case file is loaded by addImage.
    EXPECT_NE(nullptr, Cache()->addImage(upper.c_str()));
    receiver->release();
}

TEST_F(TextureCacheTest, DecodedImageNoTextureCanHoldStillCallsBackAndCachesNothing) {
    Receiver* receiver = new Receiver();
    const std::string wide = WideImage();
    Cache()->addImageAsync(wide.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    ASSERT_TRUE(TickUntilDone());
    // The waiting script hears of it: a texture object without a GL texture.
    ASSERT_EQ(1u, receiver->textures.size());
    EXPECT_NE(nullptr, receiver->textures[0]);
    EXPECT_EQ(0u, receiver->names[0]);
    EXPECT_EQ(nullptr, Cache()->textureForKey(wide.c_str()));
    EXPECT_EQ(0u, Cache()->getTextureCount());
    EXPECT_EQ(1u, receiver->retainCount());
    receiver->release();
}

TEST_F(TextureCacheTest, PurgeDropsEverythingAndALaterLoadWorks) {
    Cache()->purgeAsyncLoading();  // before any load: nothing to do
    Receiver* receiver = new Receiver();
    std::vector<std::string> paths;
    for (const char* name : {"p1.png", "p2.png", "p3.png"})
        paths.push_back(rztest::WritePNG(m_dir, name, 4, 4, QuadrantPixels()));
    for (const std::string& path : paths) {
        Cache()->addImageAsync(path.c_str(), receiver, callfuncO_selector(Receiver::loaded));
    }
    Cache()->purgeAsyncLoading();
    EXPECT_EQ(0, Cache()->getPendingAsyncCount());
    EXPECT_EQ(1u, receiver->retainCount());
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < 3; ++i) scheduler->update(1.0f / 60);
    EXPECT_TRUE(receiver->textures.empty());

    Cache()->addImageAsync(paths[2].c_str(), receiver, callfuncO_selector(Receiver::loaded));
    ASSERT_TRUE(TickUntilDone());
    ASSERT_EQ(1u, receiver->textures.size());
    EXPECT_EQ(receiver->textures[0], Cache()->textureForKey(paths[2].c_str()));
    // The cache ends with requests still queued: its end joins the loader and frees them.
    Cache()->addImageAsync(paths[0].c_str(), receiver, callfuncO_selector(Receiver::loaded));
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(1u, receiver->retainCount());
    receiver->release();
}

TEST_F(TextureCacheTest, OneCallbackCompletesWithinTheFrameBudgetAndAtLeastOne) {
    std::vector<std::string> paths;
    Receiver* receiver = new Receiver();
    for (int i = 0; i < 6; ++i) {
        paths.push_back(rztest::WritePNG(m_dir, "t" + std::to_string(i) + ".png", 4, 4, QuadrantPixels()));
        Cache()->addImageAsync(paths.back().c_str(), receiver, callfuncO_selector(Receiver::loaded));
    }
    // A zero budget completes one result per call; a generous one the rest.
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Cache()->addImageAsyncCallBack(0);
        return receiver->textures.size() == 1;
    }));
    EXPECT_EQ(5, Cache()->getPendingAsyncCount());
    ASSERT_TRUE(rztest::WaitUntil([&] {
        Cache()->addImageAsyncCallBack(3600);
        return receiver->textures.size() == 6;
    }));
    EXPECT_EQ(0, Cache()->getPendingAsyncCount());
    receiver->release();
}

TEST_F(TextureCacheTest, DirectorPurgeDropsTexturesNobodyHolds) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(view);
    std::string held = rztest::WritePNG(m_dir, "held.png", 4, 4, QuadrantPixels());
    std::string loose = rztest::WritePNG(m_dir, "loose.png", 4, 4, QuadrantPixels());
    CCTexture2D* texture = Cache()->addImage(held.c_str());
    texture->retain();
    Cache()->addImage(loose.c_str());
    CCDirector::sharedDirector()->purgeCachedData();
    EXPECT_EQ(texture, Cache()->textureForKey(held.c_str()));
    EXPECT_EQ(nullptr, Cache()->textureForKey(loose.c_str()));
    texture->release();
    // The director's end ends the cache with it.
    CCDirector::sharedDirector()->setOpenGLView(nullptr);
    CCDirector::sharedDirector()->purgeDirector();
    EXPECT_EQ(0u, Cache()->getTextureCount());
}
