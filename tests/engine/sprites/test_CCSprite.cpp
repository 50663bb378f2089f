// Sprites: texture coordinates of upright and rotated rects with every flip, an
// upright rect set with its coordinates given as the full path sets it, the trim offset, colour premultiplied by truncation, the white texture, the
// create delegate, frames by animation name, and a self-rendered draw read back.
#include "../../common/EngineLogCapture.h"
#include "SpriteFixtures.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

using namespace e2d;

namespace {

class SpriteTest : public rztest::SpriteGLTest {};

// Expected coordinates in texture pixels; they are divided by the texture size when compared.
struct UV {
    float u, v;
};

TEST_F(SpriteTest, TextureCoordinatesForEveryRotationAndFlip) {
    CCTexture2D* t = Solid(256, 128, 255, 255, 255);
    // Upright rect (10, 20, 30, 40): left 10, right 40, top 20, bottom 60 (pixels);
    // rotated: right 50 and bottom 50.
    struct Case {
        // Rotated, the 30 x 40 rect lies on its side, 40 wide and 30 high in the texture.
        bool rotated, flipX, flipY;
        UV bl, br, tl, tr;
    } cases[] = {
        {false, false, false, {10, 60}, {40, 60}, {10, 20}, {40, 20}},
        {false, true, false, {40, 60}, {10, 60}, {40, 20}, {10, 20}},
        {false, false, true, {10, 20}, {40, 20}, {10, 60}, {40, 60}},
        {false, true, true, {40, 20}, {10, 20}, {40, 60}, {10, 60}},
        {true, false, false, {10, 20}, {10, 50}, {50, 20}, {50, 50}},
        {true, true, false, {10, 50}, {10, 20}, {50, 50}, {50, 20}},
        {true, false, true, {50, 20}, {50, 50}, {10, 20}, {10, 50}},
        {true, true, true, {50, 50}, {50, 20}, {10, 50}, {10, 20}},
    };
    // Flipping in x swaps bl with br and tl with tr, flipping in y swaps bottom with top; in the
    // rotated rows the corners turn a quarter, so unflipped bl sits at the rect's top-left pixel
    // (10, 20).
    for (const Case& c : cases) {
        CCSprite* s = CCSprite::createWithTexture(t);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        // The flips are set first, then the rect, with the untrimmed size equal to the rect's
        // size.
        s->setTextureRect(CCRect(10, 20, 30, 40), c.rotated, CCSize(30, 40));
        const ccV3F_C4B_T2F_Quad q = s->getQuad();
        const std::pair<ccTex2F, UV> corners[] = {
            {q.bl.texCoords, c.bl}, {q.br.texCoords, c.br}, {q.tl.texCoords, c.tl}, {q.tr.texCoords, c.tr}};
        for (const auto& corner : corners) {
            // Texture coordinates are fractions of the 256 x 128 texture, so 10 pixels becomes 10
            // / 256.
            EXPECT_FLOAT_EQ(corner.second.u / 256, corner.first.u)
                << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY;
            EXPECT_FLOAT_EQ(corner.second.v / 128, corner.first.v)
                << "rotated " << c.rotated << " flipX " << c.flipX << " flipY " << c.flipY;
        }
    }
}

// Each coordinate is the edge in pixels divided by the texture's side, to the
// bit, for textures of any size, rects off the pixel grid and a content scale
// factor changed between two rects.
TEST_F(SpriteTest, TextureCoordinatesAreTheEdgesOverTheTextureSize) {
    struct Case {
        unsigned w, h;
        float scale;
        bool rotated;
    } cases[] = {
        {256, 128, 1, false}, {256, 128, 1.5f, true}, {100, 60, 1, false}, {100, 60, 3, true},
        {1, 1024, 0.75f, false}, {96, 64, 2, true}, {2048, 3, 1.25f, false},
    };
    // The rect is off the pixel grid, so the exact EXPECT_EQ checks below hold only if the sprite
    // does the same float operations in the same order.
    const CCRect rect(0.3f, 10.7f, 21.9f, 0.1f);
    CCDirector* director = CCDirector::sharedDirector();
    for (const Case& c : cases) {
        CCSprite* s = CCSprite::createWithTexture(Solid(c.w, c.h, 255, 255, 255));
        // The scale factor is in force only while the rect is set and is put back at once, so the
        // quad keeps what was computed at that scale.
        director->setContentScaleFactor(c.scale);
        s->setTextureRect(rect, c.rotated, rect.size);
        director->setContentScaleFactor(1);
        // Pixels are points times the scale: for 256 x 128 at 1.5 rotated, x = 0.45 and h = 0.15,
        // so right = (0.45 + 0.15) / 256; rotation swaps which side, w or h, runs along u.
        const float x = rect.origin.x * c.scale, y = rect.origin.y * c.scale;
        const float w = rect.size.width * c.scale, h = rect.size.height * c.scale;
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        const float left = x / W, right = (x + (c.rotated ? h : w)) / W;
        const float top = y / H, bottom = (y + (c.rotated ? w : h)) / H;
        const ccV3F_C4B_T2F_Quad q = s->getQuad();
        const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.scale);
        // EXPECT_EQ, not a float tolerance: the sprite must produce these exact values.
        EXPECT_EQ(left, q.bl.texCoords.u) << at;
        EXPECT_EQ(c.rotated ? left : right, q.br.texCoords.u) << at;
        EXPECT_EQ(c.rotated ? right : left, q.tl.texCoords.u) << at;
        EXPECT_EQ(right, q.tr.texCoords.u) << at;
        EXPECT_EQ(c.rotated ? top : bottom, q.bl.texCoords.v) << at;
        EXPECT_EQ(bottom, q.br.texCoords.v) << at;
        EXPECT_EQ(top, q.tl.texCoords.v) << at;
        EXPECT_EQ(c.rotated ? bottom : top, q.tr.texCoords.v) << at;
    }
}

// An upright rect with its coordinates given leaves a sprite as setTextureRect
// does: self-rendered or batched, flipped, trimmed by a frame, after a rotated
// rect, at another scale factor, for the same rect again and a rect set back; with
// coordinates made for another texture (or none) the whole path runs.
TEST_F(SpriteTest, AnUprightRectWithItsCoordinatesGivenSetsWhatTheFullPathSets) {
    // Each case builds two sprites alike; full takes each rect through setTextureRect, given
    // through setUprightTextureRect with precomputed coordinates, and everything observable must
    // match.
    CCTexture2D* t = Solid(100, 60, 255, 255, 255);
    CCTexture2D* other = Solid(64, 64, 255, 255, 255);
    // A rotated, trimmed frame with offset (2, -1) in an original size of 30 x 16, used by the
    // fromFrame cases to check that an upright rect turns the rotation off.
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(t, CCRect(3, 4, 20, 10), true, CCPoint(2, -1), CCSize(30, 16));
    enum Coords { kOwn, kOther, kNone };
    struct Case {
        const char* name;
        bool batched, flipX, flipY, fromFrame;
        float scale;
        Coords coords;
    } cases[] = {
        {"self-rendered", false, false, false, false, 1, kOwn},
        {"batched", true, false, false, false, 1, kOwn},
        {"flipped", false, true, true, false, 1, kOwn},
        {"batched, flipped in x", true, true, false, false, 1, kOwn},
        {"trimmed, rotated frame first", false, false, true, true, 1, kOwn},
        {"batched, trimmed", true, false, false, true, 1, kOwn},
        {"scale 2", true, false, false, false, 2, kOwn},
        {"scale 1.5, flipped", false, true, false, false, 1.5f, kOwn},
        {"coordinates of another texture", true, false, false, false, 1, kOther},
        {"no coordinates", false, true, false, false, 1, kNone},
    };
    // The first rect set twice checks an unchanged rect, the off-grid one checks exact arithmetic,
    // and the return to (10, 20, 30, 12) checks a rect set back.
    const CCRect rects[] = {CCRect(10, 20, 30, 12), CCRect(10, 20, 30, 12), CCRect(0.3f, 10.7f, 21.9f, 0.1f),
                            CCRect(10, 20, 30, 12), CCRect(40, 0, 8, 12)};
    CCDirector* director = CCDirector::sharedDirector();
    for (const Case& c : cases) {
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(t);
        CCSprite* sprites[2];
        for (CCSprite*& s : sprites) {
            s = c.fromFrame ? CCSprite::createWithSpriteFrame(frame) : CCSprite::createWithTexture(t);
            if (c.batched) batch->addChild(s);
            s->setFlipX(c.flipX);
            s->setFlipY(c.flipY);
        }
        CCSprite* const full = sprites[0];
        CCSprite* const given = sprites[1];
        // The scale stays set for the whole case and is passed to uprightTexCoords as well.
        director->setContentScaleFactor(c.scale);
        for (const CCRect& rect : rects) {
            // Dirty flags are cleared before each set, so isDirty reports only what that set did:
            // batched sprites end dirty, self-rendered ones do not.
            full->setDirty(false);
            given->setDirty(false);
            full->setTextureRect(rect, false, rect.size);
            // kOther computes coordinates for the 64 x 64 texture and names it, and kNone passes
            // no texture; in both the given coordinates are not tied to t, and the quad must still
            // match the full path.
            const CCTexture2D* coordsTexture = c.coords == kOwn ? t : c.coords == kOther ? other : nullptr;
            const ccUprightTexCoords coords = CCSprite::uprightTexCoords(rect, c.coords == kOther ? other : t, c.scale);
            given->setUprightTextureRect(rect, coords, coordsTexture);
            const std::string at = std::string(c.name) + ", rect at " + std::to_string(rect.origin.x);
            const ccV3F_C4B_T2F_Quad qFull = full->getQuad(), qGiven = given->getQuad();
            // The quads are compared byte for byte: vertices, colours and texture coordinates
            // together.
            EXPECT_EQ(0, std::memcmp(&qFull, &qGiven, sizeof qFull)) << at;
            EXPECT_EQ(full->isTextureRectRotated(), given->isTextureRectRotated()) << at;
            EXPECT_FALSE(given->isTextureRectRotated()) << at;
            EXPECT_TRUE(full->getTextureRect().equals(given->getTextureRect())) << at;
            EXPECT_TRUE(full->getOffsetPosition().equals(given->getOffsetPosition())) << at;
            EXPECT_TRUE(full->getContentSize().equals(given->getContentSize())) << at;
            EXPECT_TRUE(full->getAnchorPointInPoints().equals(given->getAnchorPointInPoints())) << at;
            EXPECT_EQ(full->isDirty(), given->isDirty()) << at;
            EXPECT_EQ(c.batched, given->isDirty()) << at;
        }
        // Reset so the next case, and later tests, start at scale 1.
        director->setContentScaleFactor(1);
    }
}

TEST_F(SpriteTest, TrimOffsetPlacesTheQuadAndFlipsMirrorIt) {
    CCTexture2D* t = Solid(128, 128, 255, 255, 255);
    // An 80 x 60 rect trimmed from 100 x 100, with offset (5, 0).
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 80, 60), false, CCPoint(5, 0), CCSize(100, 100));
    CCSprite* s = CCSprite::createWithSpriteFrame(frame);
    // Offset position is the centred margin plus the offset: ((100 - 80) / 2 + 5, (100 - 60) / 2 +
    // 0) = (15, 20); the quad spans x 15 to 95 and y 20 to 80.
    EXPECT_TRUE(s->getOffsetPosition().equals(CCPoint(15, 20)));
    EXPECT_TRUE(s->getContentSize().equals(CCSize(100, 100)));
    EXPECT_FLOAT_EQ(15, s->getQuad().bl.vertices.x);
    EXPECT_FLOAT_EQ(95, s->getQuad().tr.vertices.x);
    EXPECT_FLOAT_EQ(80, s->getQuad().tr.vertices.y);
    // Flipping in x negates the offset's x: 10 - 5 = 5.
    s->setFlipX(true);
    EXPECT_TRUE(s->getOffsetPosition().equals(CCPoint(5, 20)));
    EXPECT_TRUE(s->isFrameDisplayed(frame));
    // displayFrame gives back the unflipped frame data: the original rect, offset (5, 0) and the
    // 100 x 100 size.
    CCSpriteFrame* shown = s->displayFrame();
    EXPECT_TRUE(shown->getRectInPixels().equals(CCRect(0, 0, 80, 60)));
    EXPECT_TRUE(shown->getOffsetInPixels().equals(CCPoint(5, 0)));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(CCSize(100, 100)));
    // A null frame leaves the displayed frame unchanged.
    s->setDisplayFrame(nullptr);
    EXPECT_TRUE(s->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, ColourIsPremultipliedByTruncation) {
    struct Case {
        bool modify;
        ccColor3B colour;
        unsigned char opacity;
        ccColor4B expected;
    } cases[] = {
        {true, {255, 255, 255}, 128, {128, 128, 128, 128}}, {false, {255, 255, 255}, 128, {255, 255, 255, 128}},
        {true, {200, 100, 50}, 100, {78, 39, 19, 100}},     {true, {255, 7, 1}, 255, {255, 7, 1, 255}},
        {true, {255, 255, 255}, 0, {0, 0, 0, 0}},
    };
    // Premultiplying scales each channel by opacity / 255 and truncates: 200 x 100 / 255 = 78.4
    // gives 78, and 50 x 100 / 255 = 19.6 gives 19, not 20; without opacity-modify the colour
    // stays and only alpha changes.
    for (const Case& c : cases) {
        CCSprite* s = CCSprite::createWithTexture(Solid(2, 2, 255, 255, 255));
        s->setOpacityModifyRGB(c.modify);
        s->setColor(c.colour);
        s->setOpacity(c.opacity);
        const ccColor4B got = s->getQuad().tl.colors;
        EXPECT_EQ(c.expected.r, got.r) << int(c.colour.r) << " at " << int(c.opacity);
        EXPECT_EQ(c.expected.g, got.g) << int(c.colour.g) << " at " << int(c.opacity);
        EXPECT_EQ(c.expected.b, got.b) << int(c.colour.b) << " at " << int(c.opacity);
        EXPECT_EQ(c.expected.a, got.a);
        // All corners share one colour, so br must equal tl byte for byte.
        const ccColor4B br = s->getQuad().br.colors;
        EXPECT_EQ(0, std::memcmp(&got, &br, sizeof got));
    }
}

TEST_F(SpriteTest, NullTextureShowsTheWhiteTexture) {
    // A sprite without a texture gets the 2 x 2 white one kept in the texture cache under that
    // key.
    CCSprite* s = CCSprite::create();
    ASSERT_NE(nullptr, s->getTexture());
    EXPECT_EQ(s->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"));
    EXPECT_EQ(2u, s->getTexture()->getPixelsWide());
    // The blend function follows the texture's premultiplied-alpha flag.
    const ccBlendFunc expected =
        s->getTexture()->hasPremultipliedAlpha() ? kCCBlendFuncPremultiplied : kCCBlendFuncStraight;
    EXPECT_EQ(expected.src, s->getBlendFunc().src);
    EXPECT_EQ(expected.dst, s->getBlendFunc().dst);
    CCTexture2D* t = Solid(4, 4, 1, 1, 1);
    s->setTexture(t);
    // Setting a null texture after a real one goes back to the white one.
    s->setTexture(nullptr);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"), s->getTexture());
}

// Counts the full-path questions, which search the disk without a delegate.
class CountingResources : public rztest::ResourceDelegate {
public:
    using ResourceDelegate::ResourceDelegate;
    // Counts fullPathForFilename calls, then answers as the base does.
    const char* fullPathForFilename(const char* name) override {
        ++asked;
        return ResourceDelegate::fullPathForFilename(name);
    }
    int asked = 0;
};

// Every sprite made without a texture asks for the white one: its key names no file,
// so only storing it goes through the file utilities, not each look-up.
TEST_F(SpriteTest, WhiteTextureLookUpDoesNotResolveItsKey) {
    // The delegate is installed and the cache emptied, so the first sprite has to make and store
    // the white texture.
    CountingResources resources(m_dir);
    CCFileUtils::sharedFileUtils()->setDelegate(&resources);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    cache->removeAllTextures();
    CCTexture2D* white = CCSprite::create()->getTexture();
    // Storing resolves the key, so at least one question is asked.
    EXPECT_LT(0, resources.asked) << "stored under its resolved key";
    resources.asked = 0;
    // Three more sprites find the stored texture without any question.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(white, CCSprite::create()->getTexture());
    EXPECT_EQ(0, resources.asked);
    // Dropped from the cache, it is made and stored again.
    cache->removeAllTextures();
    // After the cache is emptied a new texture object is made and stored under the same key.
    CCTexture2D* again = CCSprite::create()->getTexture();
    EXPECT_NE(white, again);
    EXPECT_EQ(again, cache->textureForKey("cc_2x2_white_image"));
}

// Records every name asked, each followed by ";", and returns whatever answer holds.
class FixedDelegate : public CCSpriteCreateDelegate {
public:
    CCSprite* createSprite(const char* name) override {
        names += std::string(name) + ";";
        return answer;
    }
    CCSprite* answer = nullptr;
    std::string names;
};

TEST_F(SpriteTest, CreateAsksTheDelegateFirst) {
    // One 2-pixel stripe 2 high: a 2 x 2 green PNG, whose path is returned.
    std::string png = StripesPNG("file.png", 2, 2, {0x00FF00FF});
    FixedDelegate delegate;
    CCSprite::setSpriteCreateDelegate(&delegate);
    delegate.answer = CCSprite::create();
    // The delegate's sprite is handed back as is: its retain count is the same afterwards.
    const unsigned int count = delegate.answer->retainCount();
    EXPECT_EQ(delegate.answer, CCSprite::create("frame.png"));
    EXPECT_EQ(count, delegate.answer->retainCount());
    delegate.answer = nullptr;
    // With a null answer, create falls back to loading the file itself.
    CCSprite* fromFile = CCSprite::create(png.c_str());
    ASSERT_NE(nullptr, fromFile);
    EXPECT_TRUE(fromFile->getContentSize().equals(CCSize(2, 2)));
    EXPECT_EQ(nullptr, CCSprite::createWithSpriteFrameName("frame.png"));
    // Only the two create calls asked the delegate; createWithSpriteFrameName did not, and gave
    // null because no frame has that name.
    EXPECT_EQ("frame.png;" + png + ";", delegate.names);
}

TEST_F(SpriteTest, FrameByAnimationNameIgnoresUnknownNamesAndIndices) {
    CCTexture2D* t = Solid(16, 16, 255, 255, 255);
    CCArray* frames = CCArray::create();
    // Frames 0 and 1 of walk; index 1 is the rect (4, 0, 8, 8).
    frames->addObject(CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 4, 4)));
    frames->addObject(CCSpriteFrame::createWithTexture(t, CCRect(4, 0, 8, 8)));
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::createWithSpriteFrames(frames, 0.1f), "walk");
    CCSprite* s = CCSprite::createWithTexture(t);
    s->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_TRUE(s->getTextureRect().equals(CCRect(4, 0, 8, 8)));
    // Index 2 past the end, -1, an unknown name and a null name each log one line and change
    // nothing, so four lines are taken and the rect is still frame 1's.
    rztest::StdoutCapture out;
    s->setDisplayFrameWithAnimationName("walk", 2);
    s->setDisplayFrameWithAnimationName("walk", -1);
    s->setDisplayFrameWithAnimationName("run", 0);
    s->setDisplayFrameWithAnimationName(nullptr, 0);
    EXPECT_EQ(4u, out.TakeLines().size());
    EXPECT_TRUE(s->getTextureRect().equals(CCRect(4, 0, 8, 8)));
}

TEST_F(SpriteTest, SelfRenderedSpritesDrawOneCallEachAtTheirPlace) {
    CCSprite* red = CCSprite::createWithTexture(Solid(8, 8, 255, 0, 0));
    CCSprite* green = CCSprite::createWithTexture(Solid(8, 8, 0, 255, 0));
    red->setPosition(CCPoint(10, 10));
    green->setPosition(CCPoint(40, 30));
    green->setScale(2);
    // Both counters are zeroed right before the two visits, so they count only these draws.
    g_uNumberOfDraws = 0;
    glcount::reset();
    red->visit();
    green->visit();
    EXPECT_EQ(2u, g_uNumberOfDraws);
    // Self-rendered sprites draw with one glDrawArrays each, with nothing batched.
    EXPECT_EQ(2u, glcount::calls("glDrawArrays"));
    // Red is 8 x 8 centred on (10, 10), covering 6 to 14, so (7, 7) and (13, 13) are red and (15,
    // 10) is the opaque black background.
    EXPECT_EQ(0xFF0000FFu, PixelAt(7, 7));
    EXPECT_EQ(0xFF0000FFu, PixelAt(13, 13));
    EXPECT_EQ(0x000000FFu, PixelAt(15, 10));
    // Green, scaled 2, is 16 x 16 centred on (40, 30), covering 32 to 48 and 22 to 38, so (49, 30)
    // is outside.
    EXPECT_EQ(0x00FF00FFu, PixelAt(33, 23));
    EXPECT_EQ(0x00FF00FFu, PixelAt(47, 37));
    EXPECT_EQ(0x000000FFu, PixelAt(49, 30));
}

}  // namespace
