// Sprite frames: points and pixels tied by the content scale factor, the texture
// by file name asked of the cache on every call, and copies.
#include "SpriteFixtures.h"
#include "director/CCDirector.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

using namespace e2d;

namespace {

class SpriteFrameTest : public rztest::SpriteGLTest {
protected:
    void TearDown() override {
        // Restored before the base teardown runs, so the next test starts at scale 1 whatever this
        // one set on the shared director.
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        rztest::SpriteGLTest::TearDown();
    }
};

// Compares with CCRect::equals and, on a mismatch, prints the label with the actual origin and
// size, so a failed case shows which rect went wrong and its numbers.
void ExpectRect(const CCRect& expected, const CCRect& actual, const char* what) {
    EXPECT_TRUE(expected.equals(actual)) << what << ": " << actual.origin.x << "," << actual.origin.y << ","
                                         << actual.size.width << "," << actual.size.height;
}

// At scale factor 2, the two-argument form takes its rect in points and doubles it for pixels:
// (0,0,10,20) becomes (0,0,20,40). The original size follows the rect, and the offset starts at
// zero.
TEST_F(SpriteFrameTest, PointsAndPixelsFollowTheScaleFactor) {
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCTexture2D* t = Solid(8, 8, 1, 2, 3);
    CCSpriteFrame* points = CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 10, 20));
    ExpectRect(CCRect(0, 0, 20, 40), points->getRectInPixels(), "points form, pixels");
    ExpectRect(CCRect(0, 0, 10, 20), points->getRect(), "points form, points");
    EXPECT_TRUE(points->getOriginalSizeInPixels().equals(CCSize(20, 40)));
    EXPECT_TRUE(points->getOriginalSize().equals(CCSize(10, 20)));
    EXPECT_TRUE(points->getOffset().equals(CCPointZero));
    EXPECT_FALSE(points->isRotated());
    EXPECT_EQ(t, points->getTexture());

    // The longer form takes the rect, offset and original size in pixels, and the bool sets
    // rotation. Each value is halved for points: (4,6,20,40) becomes (2,3,10,20), (2,-2) becomes
    // (1,-1), and 30 x 50 becomes 15 x 25.
    CCSpriteFrame* pixels =
        CCSpriteFrame::createWithTexture(t, CCRect(4, 6, 20, 40), true, CCPoint(2, -2), CCSize(30, 50));
    ExpectRect(CCRect(2, 3, 10, 20), pixels->getRect(), "pixels form, points");
    ExpectRect(CCRect(4, 6, 20, 40), pixels->getRectInPixels(), "pixels form, pixels");
    EXPECT_TRUE(pixels->getOffset().equals(CCPoint(1, -1)));
    EXPECT_TRUE(pixels->getOriginalSize().equals(CCSize(15, 25)));
    EXPECT_TRUE(pixels->isRotated());

    // Setting the original size in points leaves its pixel value at 30 x 50. Setting the offset in
    // points does update the pixel offset: (3,4) x 2 = (6,8).
    pixels->setOriginalSize(CCSize(8, 8));
    EXPECT_TRUE(pixels->getOriginalSizeInPixels().equals(CCSize(30, 50)));
    pixels->setOffset(CCPoint(3, 4));
    EXPECT_TRUE(pixels->getOffsetInPixels().equals(CCPoint(6, 8)));
    // Going the other way, pixels are halved for points: (2,2,4,4) reads back as (1,1,2,2).
    pixels->setRectInPixels(CCRect(2, 2, 4, 4));
    ExpectRect(CCRect(1, 1, 2, 2), pixels->getRect(), "setRectInPixels");

    // A copy made at another scale keeps the pixels and recomputes the points.
    CCDirector::sharedDirector()->setContentScaleFactor(4);
    // The copy is released at the end while the other frames are not, so copy() returns a
    // reference the caller owns.
    CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(pixels->copy());
    ExpectRect(CCRect(2, 2, 4, 4), copy->getRectInPixels(), "copy, pixels");
    // The points come from the kept pixels and the new factor: 2 / 4 = 0.5 and 4 / 4 = 1.
    ExpectRect(CCRect(0.5f, 0.5f, 1, 1), copy->getRect(), "copy, points");
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(t, copy->getTexture());
    copy->release();
}

// A frame made from a file name has no texture of its own; getTexture asks the texture cache by
// that name on each call.
TEST_F(SpriteFrameTest, TextureByFileNameIsAskedOfTheCacheEveryTime) {
    std::string png = StripesPNG("one.png", 4, 4, {0xFF0000FF});
    CCSpriteFrame* byName = CCSpriteFrame::create(png.c_str(), CCRect(0, 0, 4, 4));
    EXPECT_EQ(png, byName->getTextureFilename());
    CCTexture2D* first = byName->getTexture();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, CCTextureCache::sharedTextureCache()->textureForKey(png.c_str()));
    // After the entry is dropped, the next getTexture must reload through the cache. The test
    // checks only that it matches the cache's new entry, not that the pointer differs from the
    // first one.
    CCTextureCache::sharedTextureCache()->removeTextureForKey(png.c_str());
    CCTexture2D* second = byName->getTexture();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, CCTextureCache::sharedTextureCache()->textureForKey(png.c_str()));

    // With neither a texture nor a file name, getTexture yields null.
    CCSpriteFrame* none = CCSpriteFrame::createWithTexture(nullptr, CCRect(0, 0, 1, 1));
    EXPECT_EQ(nullptr, none->getTexture());
    // The copy keeps the file name, so it resolves its texture the same way.
    CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(byName->copy());
    EXPECT_EQ(png, copy->getTextureFilename());
    copy->release();
}

}  // namespace
