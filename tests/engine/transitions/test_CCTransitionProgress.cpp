// Progress transitions drawn for real: the captured scene upright and where each
// kind keeps it halfway, the radial sweeps' directions, the plain kind without a
// node, and every capturing kind handing over at once when no render texture can
// be made for the window.
#include <functional>

#include "TransitionFixtures.h"
#include "transitions/CCTransitionFade.h"
#include "transitions/CCTransitionProgress.h"

using namespace e2d;

namespace rztest {

namespace {

// The quadrants' colours as the frame shows them.
constexpr unsigned int kBL = 0xFF0000FF, kBR = 0x00FF00FF, kTL = 0x0000FFFF, kTR = 0xFFFF00FF;
constexpr unsigned int kPlain = 0xFF00FFFF;  // the other scene

class ProgressTransitionTest : public TransitionTest {
protected:
    // A scene of the four colour quadrants; autoreleased.
    static CCScene* QuadrantScene() {
        CCScene* scene = CCScene::create();
        scene->addChild(Quadrants());
        return scene;
    }
    static CCScene* PlainScene() { return RecordingScene::create(ccColor4B{255, 0, 255, 255}); }
};

// Points probed: one in each quadrant, away from the edges and the centre.
struct Probe {
    int x, y;
    unsigned int colour;
};

struct ProgressCase {
    const char* name;
    std::function<CCTransitionScene*(float, CCScene*)> make;
    bool capturesIn;             // the in scene has the quadrants
    std::vector<Probe> halfway;  // what the frame shows at 50 %
};

template <class T>
std::function<CCTransitionScene*(float, CCScene*)> Maker() {
    return [](float t, CCScene* s) -> CCTransitionScene* { return T::create(t, s); };
}

TEST_F(ProgressTransitionTest, EachKindShowsTheRightPartOfTheCapturedSceneHalfway) {
    const ProgressCase cases[] = {
        // The pie is swept away from the top: counter-clockwise keeps the right half.
        {"RadialCCW", Maker<CCTransitionProgressRadialCCW>(), false,
         {{48, 48, kTR}, {48, 16, kBR}, {16, 16, kPlain}, {16, 48, kPlain}}},
        {"RadialCW", Maker<CCTransitionProgressRadialCW>(), false,
         {{48, 48, kPlain}, {48, 16, kPlain}, {16, 16, kBL}, {16, 48, kTL}}},
        {"Horizontal", Maker<CCTransitionProgressHorizontal>(), false,
         {{48, 48, kTR}, {48, 16, kBR}, {16, 16, kPlain}, {16, 48, kPlain}}},
        {"Vertical", Maker<CCTransitionProgressVertical>(), false,
         {{48, 48, kPlain}, {48, 16, kBR}, {16, 16, kBL}, {16, 48, kPlain}}},
        {"OutIn", Maker<CCTransitionProgressOutIn>(), false,
         {{36, 36, kTR}, {28, 28, kBL}, {4, 4, kPlain}, {60, 60, kPlain}}},
        {"InOut", Maker<CCTransitionProgressInOut>(), true,
         {{36, 36, kTR}, {28, 28, kBL}, {4, 4, kPlain}, {60, 60, kPlain}}},
    };
    for (const ProgressCase& c : cases) {
        CCScene* out = c.capturesIn ? PlainScene() : QuadrantScene();
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(out);
            m_pClock->advance(kStep);
        } else {
            RunFirst(out);
        }
        CCScene* in = c.capturesIn ? QuadrantScene() : PlainScene();  // after the frame that drains the pool
        CCTransitionScene* transition = c.make(kDuration, in);
        transition->retain();
        Enter(transition);
        CCNode* node = transition->getChildByTag(kCCSceneRadial);
        ASSERT_NE(nullptr, node) << c.name;
        EXPECT_EQ(2, node->getZOrder()) << c.name;
        // The first frame shows the out scene whole, captured or not.
        std::vector<unsigned char> frame = Frame();
        EXPECT_EQ(c.capturesIn ? kPlain : kTR, Pixel(frame, 48, 48)) << c.name << " first frame";
        EXPECT_EQ(c.capturesIn ? kPlain : kBL, Pixel(frame, 16, 16)) << c.name << " first frame";
        EXPECT_EQ(c.capturesIn, out->isVisible()) << c.name;

        StepTo(kDuration / 2);
        frame = Frame();
        for (const Probe& p : c.halfway) {
            EXPECT_EQ(p.colour, Pixel(frame, p.x, p.y)) << c.name << std::hex << " at " << std::dec << p.x << ","
                                                         << p.y;
        }
        ASSERT_GT(StepUntilRunning(in), 0) << c.name;
        EXPECT_EQ(nullptr, transition->getChildByTag(kCCSceneRadial)) << c.name;
        transition->release();
    }
}

TEST_F(ProgressTransitionTest, ThePlainKindAnimatesNoNodeAndHandsOverAfterItsDuration) {
    RunFirst(QuadrantScene());
    CCScene* in = PlainScene();
    CCTransitionScene* transition = CCTransitionProgress::create(kDuration, in);
    transition->retain();
    Enter(transition);
    EXPECT_EQ(nullptr, transition->getChildByTag(kCCSceneRadial));
    EXPECT_TRUE(in->isVisible());
    EXPECT_EQ(kPlain, Pixel(Frame(), 48, 48));
    const int frames = StepUntilRunning(in);
    EXPECT_GE(frames * kStep, kDuration - 1e-3);
    EXPECT_TRUE(TouchesOn());
    transition->release();
}

TEST_F(ProgressTransitionTest, WithoutARenderTextureCapturingKindsHandOverAtOnce) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const ProgressCase kinds[] = {
        {"RadialCCW", Maker<CCTransitionProgressRadialCCW>(), false, {}},
        {"InOut", Maker<CCTransitionProgressInOut>(), true, {}},
        {"Progress", Maker<CCTransitionProgress>(), false, {}},
        {"CrossFade", Maker<CCTransitionCrossFade>(), false, {}},
    };
    RunFirst(PlainScene());
    // A window taller than the largest texture.
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(float(kWidth), float(maxSize) + 64, kResolutionExactFit);
    for (const ProgressCase& c : kinds) {
        CCScene* in = QuadrantScene();
        Enter(c.make(kDuration, in));
        EXPECT_FALSE(TouchesOn()) << c.name;
        // The hand-over pass, then the frame that runs the in scene.
        EXPECT_EQ(2, StepUntilRunning(in, 5)) << c.name;
        EXPECT_TRUE(TouchesOn()) << c.name;
        EXPECT_TRUE(in->isVisible()) << c.name;
    }
}

}  // namespace

}  // namespace rztest
