// The nine-slice sprite: how the insets cut the image and stretch the parts
// (read back from the parts and from the drawn frame), rotated frames, the inset
// setters, colour carried across rebuilds and the failure reports.
#include <cmath>

#include "EngineLogCapture.h"
#include "GuiFixtures.h"
#include "gui/CCScale9Sprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// Part tags inside the batch node.
enum { kCentre = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// A distinct opaque colour for each cell of a three-by-three grid.
uint32_t CellColour(int row, int col) {
    // Each entry packs one colour as red, green, blue and alpha bytes from the high byte down,
    // which is how GridPNG splits it. The table is row-major, with row 0 as the top of the
    // picture.
    static const uint32_t colours[3][3] = {{0xFF0000FF, 0x00FF00FF, 0x0000FFFF},
                                           {0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF},
                                           {0xFFFFFFFF, 0x800000FF, 0x008000FF}};
    // There is no bounds check, so row and col must each be 0, 1 or 2.
    return colours[row][col];
}

class Scale9Test : public rztest::GuiTest {
protected:
    // A w x h PNG cut in a three-by-three grid of colours (row 0 on top).
    void GridPNG(const std::string& name, int w, int h, bool tall) {
        std::string px;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Integer division maps each pixel to its cell. For h = 30, y from 0 to 9 gives
                // row 0, 10 to 19 gives row 1 and 20 to 29 gives row 2; PNG rows run top down, so
                // row 0 is on top.
                uint32_t c = CellColour(3 * y / h, 3 * x / w);
                // For the tall image the first value is overwritten. The column within the image
                // picks the row counted from the bottom, and the image row picks the column. For
                // 30 x 90 this puts the picture's left column on top and its bottom row on the
                // left.
                if (tall) c = CellColour(2 - 3 * x / w, 3 * y / h);
                px += rztest::RGBA(1, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            }
        }
        rztest::WritePNG(m_dir, name, w, h, px);
    }
    // The part is found by tag among the batch node's children and cast unchecked; callers assert
    // it is not null before use.
    static CCSprite* Part(CCScale9Sprite* s, int tag) {
        return static_cast<CCSprite*>(s->getBatchNode()->getChildByTag(tag));
    }
};

TEST_F(Scale9Test, PartsFromInsetsAndContentSize) {
    GridPNG("grid.png", 90, 30, false);
    // These are the middle column and row scales for the second case. Width: (200 - 10 left - 10
    // right) / 70 centre, where the right inset is 90 - 10 - 70. Height: (60 - 5 - 5) / 20, where
    // the bottom inset is 30 - 5 - 20.
    const float h = 180.0f / 70, v = 50.0f / 20;
    struct Want {
        int tag;
        float w, hgt, x, y, sx, sy;
    };
    // In the third case the zero-width centre gets scale 0. The right column then takes the
    // remaining 90 - 10 = 80 pixels and starts at x = 10, right after the left column. Its
    // top-right part sits at y = 5 + 20 * v = 55.
    struct Case {
        const char* what;
        CCRect insets;
        CCSize size;
        std::vector<Want> parts;
    } cases[] = {
        {"zero insets: thirds at scale 1",
         CCRectZero,
         CCSize(90, 30),
         {{kBottomLeft, 30, 10, 0, 0, 1, 1},
          {kBottom, 30, 10, 30, 0, 1, 1},
          {kBottomRight, 30, 10, 60, 0, 1, 1},
          {kLeft, 30, 10, 0, 10, 1, 1},
          {kCentre, 30, 10, 30, 10, 1, 1},
          {kRight, 30, 10, 60, 10, 1, 1},
          {kTopLeft, 30, 10, 0, 20, 1, 1},
          {kTop, 30, 10, 30, 20, 1, 1},
          {kTopRight, 30, 10, 60, 20, 1, 1}}},
        {"insets stretched to 200 x 60",
         CCRect(10, 5, 70, 20),
         CCSize(200, 60),
         {{kBottomLeft, 10, 5, 0, 0, 1, 1},
          {kBottom, 70, 5, 10, 0, h, 1},
          {kBottomRight, 10, 5, 10 + 70 * h, 0, 1, 1},
          {kLeft, 10, 20, 0, 5, 1, v},
          {kCentre, 70, 20, 10, 5, h, v},
          {kRight, 10, 20, 10 + 70 * h, 5, 1, v},
          {kTopLeft, 10, 5, 0, 5 + 20 * v, 1, 1},
          {kTop, 70, 5, 10, 5 + 20 * v, h, 1},
          {kTopRight, 10, 5, 190, 55, 1, 1}}},
        {"a centre without width scales to nothing",
         CCRect(10, 5, 0, 20),
         CCSize(200, 60),
         {{kCentre, 0, 20, 10, 5, 0, v}, {kRight, 80, 20, 10, 5, 1, v}, {kTopRight, 80, 5, 10, 55, 1, 1}}},
    };
    for (const Case& c : cases) {
        // A zero rect here takes the whole texture, as the check on the original size confirms.
        CCScale9Sprite* sprite = CCScale9Sprite::create("grid.png", CCRectZero, c.insets);
        ASSERT_NE(nullptr, sprite) << c.what;
        EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(90, 30))) << c.what;
        sprite->setContentSize(c.size);
        // The parts are read after one visit, so the expectations cover their state as drawn.
        sprite->visit();
        for (const Want& p : c.parts) {
            CCSprite* part = Part(sprite, p.tag);
            ASSERT_NE(nullptr, part) << c.what << " tag " << p.tag;
            EXPECT_FLOAT_EQ(p.w, part->getContentSize().width) << c.what << " tag " << p.tag;
            EXPECT_FLOAT_EQ(p.hgt, part->getContentSize().height) << c.what << " tag " << p.tag;
            // Positions built from multiples of h are compared within a tolerance, not exactly.
            EXPECT_NEAR(p.x, part->getPosition().x, 1e-3) << c.what << " tag " << p.tag;
            EXPECT_NEAR(p.y, part->getPosition().y, 1e-3) << c.what << " tag " << p.tag;
            EXPECT_NEAR(p.sx, part->getScaleX(), 1e-5) << c.what << " tag " << p.tag;
            EXPECT_NEAR(p.sy, part->getScaleY(), 1e-5) << c.what << " tag " << p.tag;
        }
    }
}

TEST_F(Scale9Test, DrawnPartsTileTheImageAlsoFromARotatedFrame) {
    UseResourceDelegate();
    GridPNG("grid.png", 90, 30, false);
    // The same picture stored a quarter turn clockwise in a sheet.
    GridPNG("tall.png", 30, 90, true);
    // The frame's size is given unrotated, as 90 x 30, while its pixels in the sheet occupy 30 x
    // 90.
    Write("tall.plist", rztest::Sheet(2, rztest::Dict("rot", rztest::Key("frame", "{{0,0},{90,30}}") + rztest::Key("offset", "{0,0}") +
                                                                      rztest::Key("sourceSize", "{90,30}") +
                                                                      rztest::Key("rotated", "true")),
                                      "tall.png"));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("tall.plist");

    CCScale9Sprite* plain = CCScale9Sprite::create("grid.png");
    CCScale9Sprite* rotated = CCScale9Sprite::createWithSpriteFrameName("rot");
    CCSprite* reference = CCSprite::createWithSpriteFrameName("rot");
    ASSERT_TRUE(plain && rotated && reference);
    EXPECT_TRUE(rotated->isSpriteFrameRotated());
    // Drawn at half size: parts of 15 x 5 pixels, one above the other.
    CCNode* nodes[] = {plain, rotated, reference};
    // Each node draws at 45 x 15. The nodes are stacked 20 pixels apart, so their samples differ
    // only by a y offset of 20 or 40.
    for (int i = 0; i < 3; ++i) {
        nodes[i]->setAnchorPoint(CCPointZero);
        nodes[i]->setScale(0.5f);
        nodes[i]->setPosition(CCPoint(4, 4 + 20 * i));
    }
    Run({plain, rotated, reference});
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The sample point is the middle of a 15 x 5 cell, with y flipped because row 0 is on
            // top and y grows upward. Row 0, column 0 samples (11, 16) and row 2, column 2 samples
            // (41, 6).
            const int x = 4 + 15 * col + 7, y = 4 + 5 * (2 - row) + 2;
            EXPECT_EQ(CellColour(row, col), PixelAt(x, y)) << "plain " << row << "," << col;
            EXPECT_EQ(CellColour(row, col), PixelAt(x, y + 20)) << "rotated " << row << "," << col;
            EXPECT_EQ(CellColour(row, col), PixelAt(x, y + 40)) << "sprite " << row << "," << col;
        }
    }
}

TEST_F(Scale9Test, InsetSettersAndSizes) {
    GridPNG("grid.png", 90, 30, false);
    CCScale9Sprite* sprite = CCScale9Sprite::create("grid.png");
    // The preferred size becomes the content size at once.
    sprite->setPreferredSize(CCSize(120, 40));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(120, 40)));
    sprite->setInsetLeft(10);
    sprite->setInsetTop(5);
    sprite->setInsetRight(20);
    sprite->setInsetBottom(5);
    // The cap rect's width is 90 - 10 - 20 = 60 and its height is 30 - 5 - 5 = 20, taken from the
    // original 90 x 30 size.
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(10, 5, 60, 20)));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(120, 40))) << "insets keep the content size";
    for (auto setter : {&CCScale9Sprite::setInsetLeft, &CCScale9Sprite::setInsetTop, &CCScale9Sprite::setInsetRight,
                        &CCScale9Sprite::setInsetBottom}) {
        (sprite->*setter)(0);
    }
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRectZero));
    // With every inset zero, the stored cap insets read back as zero. The internal insets fall
    // back to the middle third of the 90 x 30 image.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(30, 10, 30, 10)));
}

TEST_F(Scale9Test, ColourForgottenWhenEmptyCarriedWhenRebuilt) {
    GridPNG("grid.png", 90, 30, false);
    // Created without an image, the sprite has no parts yet.
    CCScale9Sprite* empty = CCScale9Sprite::create();
    empty->setColor(ccc3(255, 0, 0));
    empty->setOpacity(10);
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(
        CCTextureCache::sharedTextureCache()->addImage((m_dir / "grid.png").c_str()), CCRect(0, 0, 90, 30));
    // Giving the empty sprite its first frame resets it to white and full opacity. The colour and
    // opacity set earlier are not kept.
    empty->setSpriteFrame(frame);
    EXPECT_TRUE(ccc3BEqual(ccWHITE, empty->getColor()));
    EXPECT_TRUE(ccc3BEqual(ccWHITE, Part(empty, kCentre)->getColor()));
    EXPECT_EQ(255, Part(empty, kCentre)->getOpacity());

    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame);
    sprite->setColor(ccc3(0, 0, 255));
    sprite->setOpacity(100);
    // Setting the cap insets rebuilds the parts, and every rebuilt part takes the sprite's colour
    // and opacity.
    sprite->setCapInsets(CCRect(10, 5, 70, 20));
    // The tags run from 0 to 8, covering all nine parts.
    for (int tag = kCentre; tag <= kBottomLeft; ++tag) {
        EXPECT_TRUE(ccc3BEqual(ccc3(0, 0, 255), Part(sprite, tag)->getColor())) << tag;
        EXPECT_EQ(100, Part(sprite, tag)->getOpacity()) << tag;
    }
    // A cascading parent's opacity becomes the sprite's own.
    CCLayerRGBA* parent = CCLayerRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(sprite);
    // The parent cascades its opacity, so the sprite's own opacity reads 128 afterwards.
    parent->setOpacity(128);
    EXPECT_EQ(128, sprite->getOpacity());
}

TEST_F(Scale9Test, FailuresReportedOnTheirChannels) {
    {
        rztest::LogHookCapture hook;
        rztest::StdoutCapture out;
        // A null file name is reported once through the log hook, and nothing reaches stdout.
        EXPECT_EQ(nullptr, CCScale9Sprite::create(static_cast<const char*>(nullptr)));
        EXPECT_EQ(std::vector<std::string>{"CCScale9Sprite::create file is NULL"}, hook.lines());
        EXPECT_EQ("", out.Take());
    }
    {
        rztest::LogHookCapture hook;
        rztest::StdoutCapture out;
        EXPECT_EQ(nullptr, CCScale9Sprite::createWithSpriteFrameName("missing"));
        EXPECT_EQ(nullptr, CCScale9Sprite::createWithSpriteFrameName("missing", CCRect(1, 1, 1, 1)));
        EXPECT_EQ(nullptr, CCScale9Sprite::createWithSpriteFrame(nullptr));
        // Across the three failed creations the expected stdout holds exactly one line, and the
        // log hook stays silent.
        EXPECT_EQ(std::vector<std::string>{"Engine: Could not allocate CCScale9Sprite()"}, out.TakeLines());
        EXPECT_TRUE(hook.lines().empty());
    }
    CCScale9Sprite* empty = CCScale9Sprite::create();
    // Without a batch node the update reports failure.
    EXPECT_FALSE(empty->updateWithBatchNode(nullptr, CCRectZero, false, CCRectZero));
    // A null frame, and insets set while there is no image, both leave the sprite without a batch
    // node.
    empty->setSpriteFrame(nullptr);
    empty->setCapInsets(CCRect(1, 1, 1, 1));
    EXPECT_EQ(nullptr, empty->getBatchNode());
}

}  // namespace
