// The kinds' recipes: where moves and slides start and how far the out scene
// goes, the flips' way round by orientation, the tile and page grids, the fade
// layer's tag, colour and forced alpha, and the cross-fade's blend read back.
#include <cmath>

#include "TransitionFixtures.h"
#include "effects/CCGrid.h"
#include "layers/CCLayerColor.h"
#include "misc/CCRenderTexture.h"
#include "sprites/CCSprite.h"
#include "transitions/CCTransitionFade.h"
#include "transitions/CCTransitionFlip.h"
#include "transitions/CCTransitionMoveIn.h"
#include "transitions/CCTransitionPageTurn.h"
#include "transitions/CCTransitionSlideIn.h"
#include "transitions/CCTransitionTiles.h"

using namespace e2d;

namespace rztest {

namespace {

// One row per move or slide kind: its factory, where the in scene must stand right after entering,
// whether the out scene travels with it, and whether the in scene is drawn on top.
struct MoveCase {
    const char* name;
    CCTransitionScene* (*make)(float, CCScene*);
    // Slides start half a pixel short of a full window. For example, with a width w the SlideInL
    // row expects x = -(w - 0.5), while MoveInL expects exactly -w.
    CCPoint inStart;
    bool outMoves;
    bool inOnTop;
};

// Adapts each kind's two-argument create to the one function-pointer type, so a single table can
// hold every kind.
template <class T>
CCTransitionScene* Make(float t, CCScene* s) {
    return T::create(t, s);
}

TEST_F(TransitionTest, MovesAndSlidesStartBesideTheWindow) {
    const float w = kWidth, h = kHeight;
    const MoveCase cases[] = {
        {"MoveInL", Make<CCTransitionMoveInL>, {-w, 0}, false, true},
        {"MoveInR", Make<CCTransitionMoveInR>, {w, 0}, false, true},
        {"MoveInT", Make<CCTransitionMoveInT>, {0, h}, false, true},
        {"MoveInB", Make<CCTransitionMoveInB>, {0, -h}, false, true},
        {"SlideInL", Make<CCTransitionSlideInL>, {-(w - 0.5f), 0}, true, false},
        {"SlideInR", Make<CCTransitionSlideInR>, {w - 0.5f, 0}, true, true},
        {"SlideInT", Make<CCTransitionSlideInT>, {0, h - 0.5f}, true, false},
        {"SlideInB", Make<CCTransitionSlideInB>, {0, -(h - 0.5f)}, true, true},
    };
    // Only the first case starts from this red scene; each later case takes the previous case's
    // blue in scene as its out scene.
    RunFirst(RecordingScene::create(kRed));
    for (const MoveCase& c : cases) {
        CCScene* in = RecordingScene::create(kBlue);
        // Read before Enter, because once the transition is entered the running scene is the
        // transition itself.
        CCScene* out = m_pDirector->getRunningScene();
        CCTransitionScene* transition = c.make(kDuration, in);
        // Checked before Enter, so this is a property of the kind, not of a frame: the left and
        // top slides draw the out scene over the in scene.
        EXPECT_EQ(c.inOnTop, transition->isInSceneOnTop()) << c.name;
        Enter(transition);
        // Exact equality: the start position must already be set by entering, before any step has
        // run.
        EXPECT_EQ(c.inStart.x, in->getPositionX()) << c.name;
        EXPECT_EQ(c.inStart.y, in->getPositionY()) << c.name;

        StepTo(kDuration / 2);
        const CCPoint inAt = in->getPosition(), outAt = out->getPosition();
        // The summed distance from the start, in x and y, must exceed one unit, so the in scene
        // has really moved by halfway.
        EXPECT_GT(std::fabs(inAt.x - c.inStart.x) + std::fabs(inAt.y - c.inStart.y), 1) << c.name << " in moved";
        if (c.outMoves) {
            // Both scenes move together, the in scene's start apart.
            EXPECT_NEAR(c.inStart.x, inAt.x - outAt.x, 1e-3) << c.name;
            EXPECT_NEAR(c.inStart.y, inAt.y - outAt.y, 1e-3) << c.name;
        } else {
            // Move kinds leave the out scene at the origin while the in scene covers it.
            EXPECT_EQ(0, outAt.x) << c.name;
            EXPECT_EQ(0, outAt.y) << c.name;
        }
        // Asserted because a failed hand-over would leave the wrong running scene for every later
        // case.
        ASSERT_GT(StepUntilRunning(in), 0) << c.name;
        // Both kinds of move must end with the in scene exactly at the origin.
        EXPECT_EQ(0, in->getPositionX()) << c.name;
        EXPECT_EQ(0, in->getPositionY()) << c.name;
    }
}

// The expected signs of the out and in cameras' eye in x and y, with 0 for an axis the flip does
// not turn about.
struct FlipCase {
    const char* name;
    CCTransitionScene* (*make)(float, CCScene*, tOrientation);
    int orientation;
    int outSignX, outSignY;  // the out camera's eye after the first step
    int inSignX, inSignY;    // the in camera's eye as its half begins
};

template <class T>
CCTransitionScene* MakeOriented(float t, CCScene* s, tOrientation o) {
    return T::create(t, s, o);
}

// The sign of one eye coordinate, counting what is a millionth of the eye's
// distance as 0 (the eye orbits at FLT_EPSILON).
int Sign(float v, float x, float y, float z) {
    // The limit scales with the eye's distance. For example, with eye (0.5, 1e-8, 1) the distance
    // is about 1.118 and the limit about 1.1e-6, so x gives 1 and y gives 0.
    const float limit = 1e-6f * std::sqrt(x * x + y * y + z * z);
    return v > limit ? 1 : v < -limit ? -1 : 0;
}

TEST_F(TransitionTest, FlipsTurnTheWayTheirOrientationSays) {
    // The third row passes the raw code 3 and expects exactly the left-over signs; the FlipAngular
    // row expects both axes to turn.
    const FlipCase cases[] = {
        {"FlipX right-over", MakeOriented<CCTransitionFlipX>, kCCTransitionOrientationRightOver, 1, 0, -1, 0},
        {"FlipX left-over", MakeOriented<CCTransitionFlipX>, kCCTransitionOrientationLeftOver, -1, 0, 1, 0},
        {"FlipX code 3 as left-over", MakeOriented<CCTransitionFlipX>, 3, -1, 0, 1, 0},
        {"FlipY up-over", MakeOriented<CCTransitionFlipY>, kCCTransitionOrientationUpOver, 0, 1, 0, -1},
        {"FlipY down-over", MakeOriented<CCTransitionFlipY>, kCCTransitionOrientationDownOver, 0, -1, 0, 1},
        {"FlipAngular right-over", MakeOriented<CCTransitionFlipAngular>, kCCTransitionOrientationRightOver, 1, 1,
         -1, 1},
        {"ZoomFlipX right-over", MakeOriented<CCTransitionZoomFlipX>, kCCTransitionOrientationRightOver, 1, 0, -1, 0},
        {"ZoomFlipY down-over", MakeOriented<CCTransitionZoomFlipY>, kCCTransitionOrientationDownOver, 0, -1, 0, 1},
    };
    RunFirst(RecordingScene::create(kRed));
    for (const FlipCase& c : cases) {
        CCScene* in = RecordingScene::create(kBlue);
        CCScene* out = m_pDirector->getRunningScene();
        Enter(c.make(kDuration, in, tOrientation(c.orientation)));
        // Each flip keeps the in scene hidden through its first half.
        EXPECT_FALSE(in->isVisible()) << c.name;
        // After one step the out camera has begun to turn, so the signs of its eye are already
        // set.
        StepTo(kStep);
        float x = 0, y = 0, z = 0;
        out->getCamera()->getEyeXYZ(&x, &y, &z);
        EXPECT_EQ(c.outSignX, Sign(x, x, y, z)) << c.name << " out eye x " << x;
        EXPECT_EQ(c.outSignY, Sign(y, x, y, z)) << c.name << " out eye y " << y;

        // Two steps past halfway, so the in half has surely begun and the in scene is shown.
        StepTo(kDuration / 2 + 2 * kStep);
        EXPECT_TRUE(in->isVisible()) << c.name;
        in->getCamera()->getEyeXYZ(&x, &y, &z);
        EXPECT_EQ(c.inSignX, Sign(x, x, y, z)) << c.name << " in eye x " << x;
        EXPECT_EQ(c.inSignY, Sign(y, x, y, z)) << c.name << " in eye y " << y;
        ASSERT_GT(StepUntilRunning(in), 0) << c.name;
    }
}

// Read straight after Enter: the angular zoom flip sets the in scene to half scale and hides it
// before any step.
TEST_F(TransitionTest, ZoomFlipsStartTheInSceneAtHalfSize) {
    RunFirst(RecordingScene::create(kRed));
    CCScene* in = RecordingScene::create(kBlue);
    Enter(CCTransitionZoomFlipAngular::create(kDuration, in, kCCTransitionOrientationLeftOver));
    EXPECT_EQ(0.5f, in->getScale());
    EXPECT_FALSE(in->isVisible());
}

// The first three rows match 12 × width / height (640×960 gives 8, 960×640 gives 18, 64×64 gives
// 12). A zero height or a tiny ratio expects 1 column, and a 100000×1 window expects 256.
TEST_F(TransitionTest, TileGridIsTwelveRowsAndTheWindowsAspectInColumns) {
    const struct {
        CCSize window, grid;
    } cases[] = {
        {{640, 960}, {8, 12}},  {{960, 640}, {18, 12}}, {{64, 64}, {12, 12}},
        {{100, 0}, {1, 12}},    {{1, 5000}, {1, 12}},   {{100000, 1}, {256, 12}},
    };
    for (const auto& c : cases) {
        const CCSize grid = ccTransitionTileGrid(c.window);
        EXPECT_EQ(c.grid.width, grid.width) << c.window.width << " x " << c.window.height;
        EXPECT_EQ(c.grid.height, grid.height) << c.window.width << " x " << c.window.height;
    }
}

TEST_F(TransitionTest, TileKindsRunTheirGridOnTheOutSceneBelowNothing) {
    const struct {
        const char* name;
        CCTransitionScene* (*make)(float, CCScene*);
    } cases[] = {
        {"TurnOffTiles", Make<CCTransitionTurnOffTiles>}, {"FadeTR", Make<CCTransitionFadeTR>},
        {"FadeBL", Make<CCTransitionFadeBL>},             {"FadeUp", Make<CCTransitionFadeUp>},
        {"FadeDown", Make<CCTransitionFadeDown>},
    };
    RunFirst(RecordingScene::create(kRed));
    for (const auto& c : cases) {
        CCScene* in = RecordingScene::create(kBlue);
        CCScene* out = m_pDirector->getRunningScene();
        CCTransitionScene* transition = c.make(kDuration, in);
        // Tile kinds draw the out scene over the in scene, so the in scene is never on top.
        EXPECT_FALSE(transition->isInSceneOnTop()) << c.name;
        Enter(transition);
        StepTo(kStep);
        // One step is needed before the grid exists on the out scene.
        ASSERT_NE(nullptr, out->getGrid()) << c.name;
        // The fixture's window is square, which gives a 12 × 12 grid by the rule tested above.
        EXPECT_TRUE(CCSize(12, 12).equals(out->getGrid()->getGridSize())) << c.name;
        out->retain();
        ASSERT_GT(StepUntilRunning(in), 0) << c.name;
        // After the hand-over the out scene may keep a grid, but it must not be active.
        EXPECT_FALSE(out->getGrid() && out->getGrid()->isActive()) << c.name;
        out->release();
    }
}

TEST_F(TransitionTest, PageTurnCurlsTheOutPageOrLaysTheInPageDown) {
    RunFirst(RecordingScene::create(kRed));
    for (const bool back : {false, true}) {
        CCScene* in = RecordingScene::create(kBlue);
        CCScene* out = m_pDirector->getRunningScene();
        CCTransitionPageTurn* turn = CCTransitionPageTurn::create(kDuration, in, back);
        // The back flag drives both isBack and the in scene being on top.
        EXPECT_EQ(back, turn->isBack());
        EXPECT_EQ(back, turn->isInSceneOnTop());
        Enter(turn);
        // A forward turn shows the in scene at once; a back turn hides it until the first step.
        EXPECT_EQ(!back, in->isVisible()) << back;
        StepTo(kStep);
        EXPECT_TRUE(in->isVisible()) << back;
        // The grid sits on the page that moves: the in scene for a back turn, the out scene
        // otherwise.
        CCScene* page = back ? in : out;
        ASSERT_NE(nullptr, page->getGrid()) << back;
        // A square window counts as tall: 12 columns, 16 rows.
        EXPECT_TRUE(CCSize(12, 16).equals(page->getGrid()->getGridSize())) << back;
        ASSERT_GT(StepUntilRunning(in), 0) << back;
    }
}

TEST_F(TransitionTest, FadeGoesThroughItsColourWithTheLayerTaggedAndAlphaForcedToZero) {
    RunFirst(RecordingScene::create(kRed));
    CCScene* in = RecordingScene::create(kBlue);
    CCScene* out = m_pDirector->getRunningScene();
    CCTransitionFade* fade = CCTransitionFade::create(kDuration, in, ccc3(255, 255, 255));
    // Retained so that its children can still be queried after the director lets it go at the
    // hand-over.
    fade->retain();
    // The alpha is stored as 0 even though the colour passed in has no alpha of its own.
    EXPECT_EQ(0, fade->getColor().a);
    // The overload without a colour leaves red at 0.
    EXPECT_EQ(0, CCTransitionFade::create(kDuration, RecordingScene::create(kBlue))->getColor().r);
    Enter(fade);
    CCLayerColor* layer = dynamic_cast<CCLayerColor*>(fade->getChildByTag(kSceneFade));
    ASSERT_NE(nullptr, layer);
    // The layer sits at z order 2 and starts fully transparent.
    EXPECT_EQ(2, layer->getZOrder());
    EXPECT_EQ(0, layer->getOpacity());
    EXPECT_EQ(255, layer->getColor().r);
    EXPECT_FALSE(in->isVisible());
    EXPECT_EQ(0xFF0000FFu, Pixel(Frame(), 32, 32));  // the out scene, uncovered

    // One step past halfway, so the swap has already happened.
    StepTo(kDuration / 2 + kStep);
    // The scenes swap under a white window.
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());
    const unsigned int middle = Pixel(Frame(), 32, 32);
    // Both the red and the green channels must be at least 0xE0, so the frame is near white rather
    // than the red out scene.
    EXPECT_GE(middle >> 24, 0xE0u) << std::hex << middle;
    EXPECT_GE(middle >> 16 & 0xFF, 0xE0u) << std::hex << middle;

    ASSERT_GT(StepUntilRunning(in), 0);
    // The fade removes its tagged layer by the end, and the frame then shows the blue in scene
    // alone.
    EXPECT_EQ(nullptr, fade->getChildByTag(kSceneFade));
    EXPECT_EQ(0x0000FFFFu, Pixel(Frame(), 32, 32));
    fade->release();
}

TEST_F(TransitionTest, CrossFadeBlendsTheTwoImagesAndDrawsNoSceneItself) {
    RunFirst(RecordingScene::create(kRed));
    CCScene* in = RecordingScene::create(kBlue);
    CCTransitionCrossFade* fade = CCTransitionCrossFade::create(kDuration, in);
    fade->retain();
    Enter(fade);
    CCNode* layer = fade->getChildByTag(kSceneFade);
    ASSERT_NE(nullptr, layer);
    // The tagged node holds exactly two children, one for each scene's image.
    ASSERT_EQ(2u, layer->getChildrenCount());
    EXPECT_EQ(0xFF0000FFu, Pixel(Frame(), 32, 32));

    StepTo(kDuration / 2);
    const unsigned int middle = Pixel(Frame(), 32, 32);
    // Halfway, red and blue are each within 24 of 128, so the red out image and the blue in image
    // are blended roughly evenly.
    EXPECT_NEAR(128, int(middle >> 24), 24) << std::hex << middle;
    EXPECT_NEAR(128, int(middle >> 8 & 0xFF), 24) << std::hex << middle;

    ASSERT_GT(StepUntilRunning(in), 0);
    // The cross-fade layer is removed at the hand-over.
    EXPECT_EQ(nullptr, fade->getChildByTag(kSceneFade));
    fade->release();
}

}  // namespace

}  // namespace rztest
