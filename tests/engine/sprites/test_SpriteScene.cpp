// End to end through the director: a scene of sprites from a sheet (batched,
// rotated and trimmed frames, a self-rendered one) drawn by the main loop and
// read back; the statistics labels; the purge of cached frames.
#include <cstdlib>
#include <cstring>

#include "SpriteFixtures.h"
#include "director/CCDirector.h"
#include "labels/CCLabelAtlas.h"
#include "nodes/CCScene.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using rztest::Frame12;
using rztest::Key;
using rztest::Sheet;

namespace {

// Runs the real director with a stepped frame clock, so each step() gives one frame of the main
// loop whose pixels can then be read back.
class SpriteSceneTest : public rztest::SpriteGLTest {
protected:
    void StartDirector(int width, int height) {
        // The view is reopened only when the size differs from the fixture's default kWidth x
        // kHeight.
        if (width != kWidth || height != kHeight) OpenView(width, height);
        m_pClock = new CCSteppedFrameClock();
        // The clock is made shared before the director is fetched and given the view.
        CCFrameClock::setSharedFrameClock(m_pClock);
        // Exact fit with the design size equal to the view size, so scene positions land on the
        // pixel coordinates the tests read.
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(float(width), float(height), kResolutionExactFit);
        m_pDirector = CCDirector::sharedDirector();
        m_pDirector->setOpenGLView(CCEGLView::sharedOpenGLView());
        UseResourceDelegate();
        // The sheet: red, green, blue and white stripes of 8 x 16 pixels.
        StripesPNG("hero.png", 8, 16, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF});
        // red is 8 x 8 at x 0 and green is 8 x 16 at x 8. blue is 16 x 8 at x 16, stored rotated.
        // white is an 8 x 8 cut from a 16 x 8 source, shifted 4 to the right.
        Write("hero.plist", Sheet(2,
                                  Frame12("red", "{{0,0},{8,8}}") + Frame12("green", "{{8,0},{8,16}}") +
                                      Frame12("blue", "{{16,0},{16,8}}", Key("rotated", "true")) +
                                      rztest::Dict("white", Key("frame", "{{24,0},{8,8}}") + Key("offset", "{4,0}") +
                                                                Key("sourceSize", "{16,8}")),
                                  "hero.png"));
    }
    // The guard keeps a director from being created only to be purged. The view is detached before
    // the purge, and the shared clock is cleared after it.
    void TearDown() override {
        if (CCDirector::hasSharedDirector()) {
            CCDirector::sharedDirector()->setOpenGLView(nullptr);
            CCDirector::sharedDirector()->purgeDirector();
        }
        CCFrameClock::setSharedFrameClock(nullptr);
        rztest::SpriteGLTest::TearDown();
    }
    // red, green and blue share one batch node on hero.png, with green at z -1. white is added to
    // the scene directly, so it draws on its own.
    CCScene* SheetScene() {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("hero.plist");
        CCScene* scene = CCScene::create();
        CCSpriteBatchNode* batch = CCSpriteBatchNode::create("hero.png");
        CCSprite* red = CCSprite::createWithSpriteFrameName("red");
        red->setScale(2);
        red->setPosition(CCPoint(10, 50));
        batch->addChild(red);
        CCSprite* green = CCSprite::createWithSpriteFrameName("green");
        green->setPosition(CCPoint(30, 50));
        batch->addChild(green, -1);
        CCSprite* blue = CCSprite::createWithSpriteFrameName("blue");
        blue->setPosition(CCPoint(30, 20));
        batch->addChild(blue);
        scene->addChild(batch);
        CCSprite* white = CCSprite::createWithSpriteFrameName("white");
        white->setPosition(CCPoint(50, 20));
        scene->addChild(white);
        return scene;
    }
    // Pixels of the box that are not black.
    unsigned Lit(int x0, int y0, int x1, int y1) {
        // Black reads 0x000000FF, which is 0 after the shift by 8, so only pixels with colour
        // count. The box is half-open: x0 to x1 - 1 and y0 to y1 - 1.
        unsigned lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) lit += (PixelAt(x, y) >> 8) != 0;
        }
        return lit;
    }

    CCSteppedFrameClock* m_pClock = nullptr;
    CCDirector* m_pDirector = nullptr;
};

// At scale 2, red covers 16 x 16 around (10,50), which takes in (3,43). Green's 16 height around y
// 50 takes in y 57. Blue is drawn 16 wide by 8 high around (30,20): x 22..38 and y 16..24, so
// (30,26) is black. White's 16 x 8 source is centred on x 50 and the 8 lit pixels fill its right
// half, so x 54 is white and x 46 is black.
TEST_F(SpriteSceneTest, SheetSpritesDrawWhereTheirFramesSay) {
    StartDirector(kWidth, kHeight);
    m_pDirector->runWithScene(SheetScene());
    m_pClock->step();
    struct Case {
        int x, y;
        unsigned rgba;
        const char* what;
    } cases[] = {
        {10, 50, 0xFF0000FF, "red, scaled"},
        {3, 43, 0xFF0000FF, "red, corner"},
        {30, 50, 0x00FF00FF, "green"},
        {30, 57, 0x00FF00FF, "green, tall"},
        {23, 20, 0x0000FFFF, "blue, rotated wide"},
        {37, 17, 0x0000FFFF, "blue, other end"},
        {30, 26, 0x000000FF, "blue is 8 high"},
        {54, 20, 0xFFFFFFFF, "white, trimmed right half"},
        {46, 20, 0x000000FF, "trimmed left half"},
        {60, 60, 0x000000FF, "background"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rgba, PixelAt(c.x, c.y)) << c.what;
    // A batch of three and a lone sprite: two draw calls a frame.
    glcount::reset();
    m_pClock->step();
    EXPECT_EQ(2u, glcount::calls("glDrawElements") + glcount::calls("glDrawArrays"));
}

// The labels exist with zeroed text before any scene runs. The scene is moved to (60,200) so none
// of its sprites fall in the box at (0,0)-(60,70). Any lit pixel there must then come from the
// statistics.
TEST_F(SpriteSceneTest, StatisticsShowRateTimeAndDrawCalls) {
    StartDirector(128, 320);
    CCScene* scene = SheetScene();
    scene->setPosition(CCPoint(60, 200));
    ASSERT_NE(nullptr, m_pDirector->getFPSLabel());
    EXPECT_STREQ("00.0", m_pDirector->getFPSLabel()->getString());
    EXPECT_STREQ("0.000", m_pDirector->getSPFLabel()->getString());
    EXPECT_STREQ("000", m_pDirector->getDrawsLabel()->getString());
    // A frame 320 pixels high shows them at scale 1, stacked 17 apart.
    const CCLabelAtlas* labels[] = {m_pDirector->getFPSLabel(), m_pDirector->getSPFLabel(),
                                    m_pDirector->getDrawsLabel()};
    for (int i = 0; i < 3; ++i) {
        CCLabelAtlas* label = const_cast<CCLabelAtlas*>(labels[i]);
        EXPECT_FLOAT_EQ(1, label->getScale());
        EXPECT_TRUE(label->getPosition().equals(CCPoint(0, 17.0f * i))) << i;
    }
    m_pDirector->runWithScene(scene);
    m_pClock->step();
    EXPECT_EQ(0u, Lit(0, 0, 60, 70)) << "statistics off";
    m_pDirector->setDisplayStats(true);
    // Forty frames from the stepped clock bring the rate to about 60. The draw count is padded to
    // four characters and the time per frame is five.
    for (int i = 0; i < 40; ++i) m_pClock->step();
    EXPECT_NEAR(60.0, std::atof(m_pDirector->getFPSLabel()->getString()), 0.5);
    EXPECT_STREQ("   2", m_pDirector->getDrawsLabel()->getString());
    EXPECT_EQ(5u, std::string(m_pDirector->getSPFLabel()->getString()).size());
    EXPECT_GT(Lit(0, 0, 60, 70), 20u) << "statistics on";
    // The design-resolution change rebuilds the labels at the new scale.
    CCLabelAtlas* before = m_pDirector->getFPSLabel();
    // Retained so the old label stays alive and its pointer cannot be reused for the new one while
    // they are compared.
    before->retain();
    m_pDirector->setContentScaleFactor(2);
    EXPECT_NE(before, m_pDirector->getFPSLabel());
    before->release();
    // Set back to 1 because the director is shared with later tests.
    m_pDirector->setContentScaleFactor(1);
}

// A 640-high view doubles the labels: scale 2, stacked 34 = 17 x 2 apart.
TEST_F(SpriteSceneTest, StatisticsScaleWithTheFrameHeight) {
    StartDirector(64, 640);
    const CCLabelAtlas* labels[] = {m_pDirector->getFPSLabel(), m_pDirector->getSPFLabel(),
                                    m_pDirector->getDrawsLabel()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, labels[i]);
        CCLabelAtlas* label = const_cast<CCLabelAtlas*>(labels[i]);
        EXPECT_FLOAT_EQ(2, label->getScale());
        EXPECT_TRUE(label->getPosition().equals(CCPoint(0, 34.0f * i))) << i;
        // Cells of the glyph image are taken in pixels: 12 x 32 each.
        EXPECT_FLOAT_EQ(12.0f * std::strlen(label->getString()), label->getContentSize().width);
        EXPECT_FLOAT_EQ(32, label->getContentSize().height);
    }
}

// purgeCachedData empties the frame cache and clears the sheet's loaded mark, so the next load
// reads all 4 frames again.
TEST_F(SpriteSceneTest, PurgeDropsFramesAndSheetsAreReadAgain) {
    StartDirector(kWidth, kHeight);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("hero.plist");
    ASSERT_EQ(4u, frames->getFrameCount());
    m_pDirector->purgeCachedData();
    EXPECT_EQ(0u, frames->getFrameCount());
    EXPECT_FALSE(frames->isSheetLoaded("hero.plist"));
    frames->addSpriteFramesWithFile("hero.plist");
    EXPECT_EQ(4u, frames->getFrameCount());
    // The director's end purges both caches.
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::create(), "a");
    // The view is detached before purging, in the same order the fixture's teardown uses.
    m_pDirector->setOpenGLView(nullptr);
    m_pDirector->purgeDirector();
    EXPECT_EQ(0u, CCSpriteFrameCache::sharedSpriteFrameCache()->getFrameCount());
    EXPECT_EQ(nullptr, CCAnimationCache::sharedAnimationCache()->animationByName("a"));
}

}  // namespace
